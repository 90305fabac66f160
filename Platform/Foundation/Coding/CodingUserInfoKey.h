#pragma once

#include <any>
#include <compare>
#include <map>
#include <optional>
#include <string>

namespace Foundation {

// A key of a coder's user info: context that a caller hands to the types being coded.
class CodingUserInfoKey {
public:
    // Any text makes a key.
    static std::optional<CodingUserInfoKey> fromRawValue(std::string rawValue)
    {
        return CodingUserInfoKey(std::move(rawValue));
    }
    explicit CodingUserInfoKey(std::string rawValue)
        : m_rawValue(std::move(rawValue))
    { }

    const std::string& rawValue() const noexcept { return m_rawValue; }

    friend bool operator==(const CodingUserInfoKey&, const CodingUserInfoKey&) = default;
    friend auto operator<=>(const CodingUserInfoKey&, const CodingUserInfoKey&) = default;

private:
    std::string m_rawValue;
};

// A coder's user info: values of any type by key.
using CodingUserInfo = std::map<CodingUserInfoKey, std::any>;

} // namespace Foundation
