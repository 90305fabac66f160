#pragma once

#include <exception>
#include <string>
#include <variant>

namespace OrvaneContracts {

// Why a typed remote-config lookup gave no value.
class KeyedRemoteConfigError : public std::exception {
public:
    struct MissingValue {
        std::string key;
    };
    struct DecodingFailed {
        std::string key;
        std::string typeName; // the type that was to be decoded
        std::exception_ptr underlying; // the decoder's error
    };
    using Case = std::variant<MissingValue, DecodingFailed>;

    static KeyedRemoteConfigError missingValue(std::string key);
    static KeyedRemoteConfigError decodingFailed(
        std::string key, std::string typeName, std::exception_ptr underlying);

    const Case& value() const noexcept { return m_case; }
    const std::string& key() const noexcept;
    const char* what() const noexcept override { return m_description.c_str(); }

private:
    KeyedRemoteConfigError(Case value, std::string description);
    Case m_case;
    std::string m_description;
};

} // namespace OrvaneContracts
