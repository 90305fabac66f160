#include "OrvaneContracts/Services/ServiceContainer.h"

#include "Platform/Swift/FatalError.h"

#include <stdexcept>
#include <string>

namespace OrvaneContracts {

void ServiceContainer::stopAfterFailedLookup(std::exception_ptr failure)
{
    std::string description;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        description = error.what();
    } catch (...) {
        description = "Unknown error";
    }
    Swift::fatalError(description + ": file OrvaneContracts/ServiceContainer, line 106");
}

} // namespace OrvaneContracts
