#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Dates/Date.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

// Encodes values as compact JSON documents (UTF-8), members in key order. A single value is a
// document of its own. Data is written as standard Base64 text.
class JSONEncoder {
public:
    // How dates are written.
    class DateEncodingStrategy {
    public:
        enum class Kind { deferredToDate, secondsSince1970, millisecondsSince1970, iso8601, custom };
        // Encodes the date through the given encoder; encoding nothing leaves null.
        using Custom = std::function<void(Date, Encoder&)>;

        // The date's own form: seconds since 2001-01-01 00:00:00 UTC.
        static DateEncodingStrategy deferredToDate() { return DateEncodingStrategy(Kind::deferredToDate); }
        static DateEncodingStrategy secondsSince1970()
        {
            return DateEncodingStrategy(Kind::secondsSince1970);
        }
        static DateEncodingStrategy millisecondsSince1970()
        {
            return DateEncodingStrategy(Kind::millisecondsSince1970);
        }
        // Texts such as "2024-02-29T13:45:00Z", in UTC, whole seconds.
        static DateEncodingStrategy iso8601() { return DateEncodingStrategy(Kind::iso8601); }
        static DateEncodingStrategy custom(Custom encode)
        {
            return DateEncodingStrategy(Kind::custom, std::move(encode));
        }

        Kind kind() const noexcept { return m_kind; }
        const Custom& customEncode() const noexcept { return m_custom; }

    private:
        explicit DateEncodingStrategy(Kind kind, Custom custom = {})
            : m_kind(kind)
            , m_custom(std::move(custom))
        { }
        Kind m_kind;
        Custom m_custom;
    };

    // How the keys a type encodes become the document's keys.
    class KeyEncodingStrategy {
    public:
        enum class Kind { useDefaultKeys, convertToSnakeCase, custom };
        // Gets the coding path whose last entry is the type's key; gives the document's key.
        using Custom = std::function<std::string(const std::vector<std::string>& codingPath)>;

        static KeyEncodingStrategy useDefaultKeys() { return KeyEncodingStrategy(Kind::useDefaultKeys); }
        // "camelCaseKeys" are written as "camel_case_keys", "myURLValue" as "my_url_value".
        static KeyEncodingStrategy convertToSnakeCase()
        {
            return KeyEncodingStrategy(Kind::convertToSnakeCase);
        }
        static KeyEncodingStrategy custom(Custom convert)
        {
            return KeyEncodingStrategy(Kind::custom, std::move(convert));
        }

        Kind kind() const noexcept { return m_kind; }
        const Custom& customConvert() const noexcept { return m_custom; }

        // The key as convertToSnakeCase writes it.
        static std::string snakeCaseConverted(std::string_view key);

    private:
        explicit KeyEncodingStrategy(Kind kind, Custom custom = {})
            : m_kind(kind)
            , m_custom(std::move(custom))
        { }
        Kind m_kind;
        Custom m_custom;
    };

    DateEncodingStrategy dateEncodingStrategy = DateEncodingStrategy::deferredToDate();
    KeyEncodingStrategy keyEncodingStrategy = KeyEncodingStrategy::useDefaultKeys();
    // Handed to the types being encoded (Encoder::userInfo).
    CodingUserInfo userInfo;

    // Throws EncodingError.
    template<class T> Data encode(const T& value) const
    {
        Encoder encoder = root();
        encoder.encode(value);
        return finish(encoder);
    }

private:
    Encoder root() const;
    Data finish(const Encoder& root) const;
};

} // namespace Foundation
