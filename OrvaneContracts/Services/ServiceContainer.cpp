#include "OrvaneContracts/Services/ServiceContainer.h"

#include "Platform/Swift/FatalError.h"

#include <stdexcept>
#include <string>

namespace OrvaneContracts {

namespace {

[[noreturn]] void stopAfterFailedLookup(const std::string& description)
{
    Swift::fatalError(description + ": file OrvaneContracts/ServiceContainer, line 106");
}

} // namespace

std::shared_ptr<void> ServiceContainer::getErased(
    const ServiceType& type, ServiceIdentifier::KeyPath identifier)
{
    try {
        return safeGetErased(type, identifier);
    } catch (const std::exception& error) {
        stopAfterFailedLookup(error.what());
        // Boundary: get() is where any failed lookup becomes the fatal stop, whatever was thrown.
    } catch (...) {
        stopAfterFailedLookup("Unknown error");
    }
}

} // namespace OrvaneContracts
