#pragma once

#include "Platform/Foundation/Runtime/Error.h"

#include <cstdint>
#include <string>

namespace Foundation {

// The codes of the platform's Cocoa error domain that property lists, archives and coders report.
struct CocoaError {
    enum Code : std::int64_t {
        fileWriteUnknown = 512,
        propertyListReadCorrupt = 3840,
        propertyListWriteInvalid = 3852,
        coderReadCorrupt = 4864,
        coderValueNotFound = 4865,
        coderInvalidValue = 4866,
    };

    // An error of the Cocoa domain described by one text.
    static Error error(Code code, std::string description)
    {
        return Error::withDescription(std::string(CocoaErrorDomain), code, std::move(description));
    }
};

} // namespace Foundation
