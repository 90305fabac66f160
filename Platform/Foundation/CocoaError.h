#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#if __has_include("Platform/Foundation/Error.h")
#include "Platform/Foundation/Error.h"
#else
// Until the shared error type is in the tree: the same interface, so callers and tests do not change.
#include <exception>
namespace Foundation {
inline constexpr std::string_view CocoaErrorDomain = "NSCocoaErrorDomain";
class Error : public std::exception {
public:
    static Error withDescription(std::string domain, std::int64_t code, std::string description)
    {
        Error error;
        error.m_domain = std::move(domain);
        error.m_code = code;
        error.m_description = std::move(description);
        return error;
    }
    const std::string& domain() const { return m_domain; }
    std::int64_t code() const { return m_code; }
    const std::string& localizedDescription() const { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::string m_domain;
    std::int64_t m_code = 0;
    std::string m_description;
};
} // namespace Foundation
#endif

namespace Foundation {

// The codes of the platform's Cocoa error domain that property lists, archives and coders report.
struct CocoaError {
    enum Code : std::int64_t {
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
