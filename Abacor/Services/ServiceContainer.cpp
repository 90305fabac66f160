/*
 * Turns a failed lookup into a program stop, rethrowing the captured exception only to read its
 * text. An exception not derived from std::exception offers no text, so a fixed phrase stands in.
 */
#include "Abacor/Services/ServiceContainer.h"

#include "Platform/Swift/FatalError.h"

#include <stdexcept>
#include <string>

namespace Abacor {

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
    Swift::fatalError(description + ": file Abacor/ServiceContainer, line 117");
}

} // namespace Abacor
