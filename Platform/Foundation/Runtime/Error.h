#pragma once

#include <any>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// Extra facts that travel with an error or an exception, by key. Values are of any copyable type;
// texts are stored as std::string.
using UserInfo = std::map<std::string, std::any, std::less<>>;

// Well-known user-info keys.
inline constexpr std::string_view LocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr std::string_view LocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr std::string_view DebugDescriptionErrorKey = "NSDebugDescription";
inline constexpr std::string_view UnderlyingErrorKey = "NSUnderlyingError";

// The domain of the platform's own coding and file errors, and its code for corrupt input.
inline constexpr std::string_view CocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::int64_t CoderReadCorruptError = 4864;

// The text stored under `key`, when there is one and it is a text.
std::optional<std::string> stringValue(const UserInfo& userInfo, std::string_view key);

// An error value: a domain, a code within it and user info. Thrown as a C++ exception where an
// operation fails, so it carries its description as what().
class Error : public std::exception {
public:
    Error(std::string domain, std::int64_t code, UserInfo userInfo = {});
    // The common case: an error described by one text (under LocalizedDescriptionKey).
    static Error withDescription(std::string domain, std::int64_t code, std::string description);

    const std::string& domain() const { return m_domain; }
    std::int64_t code() const { return m_code; }
    const UserInfo& userInfo() const { return m_userInfo; }

    // The text under LocalizedDescriptionKey, else a generic text naming the domain and the code.
    const std::string& localizedDescription() const { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    std::string m_domain;
    std::int64_t m_code;
    UserInfo m_userInfo;
    std::string m_description;
};

} // namespace Foundation
