#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Dates/Date.h"

#include <functional>
#include <string>
#include <vector>

namespace Foundation {

// Decodes values from JSON documents (RFC 8259, UTF-8). Data is read from standard Base64 text.
class JSONDecoder {
public:
    // How dates are read.
    class DateDecodingStrategy {
    public:
        enum class Kind { deferredToDate, secondsSince1970, millisecondsSince1970, iso8601, custom };
        using Custom = std::function<Date(const Decoder&)>;

        // The date's own form: seconds since 2001-01-01 00:00:00 UTC.
        static DateDecodingStrategy deferredToDate() { return DateDecodingStrategy(Kind::deferredToDate); }
        static DateDecodingStrategy secondsSince1970()
        {
            return DateDecodingStrategy(Kind::secondsSince1970);
        }
        static DateDecodingStrategy millisecondsSince1970()
        {
            return DateDecodingStrategy(Kind::millisecondsSince1970);
        }
        // Texts such as "2024-02-29T13:45:00Z" or "2024-02-29T15:45:00+02:00".
        static DateDecodingStrategy iso8601() { return DateDecodingStrategy(Kind::iso8601); }
        static DateDecodingStrategy custom(Custom decode)
        {
            return DateDecodingStrategy(Kind::custom, std::move(decode));
        }

        Kind kind() const noexcept { return m_kind; }
        const Custom& customDecode() const noexcept { return m_custom; }

    private:
        explicit DateDecodingStrategy(Kind kind, Custom custom = {})
            : m_kind(kind)
            , m_custom(std::move(custom))
        { }
        Kind m_kind;
        Custom m_custom;
    };

    // How the document's keys are matched to the keys a type asks for.
    class KeyDecodingStrategy {
    public:
        enum class Kind { useDefaultKeys, convertFromSnakeCase, custom };
        // Gets the coding path whose last entry is the document's key; gives the key to match.
        using Custom = std::function<std::string(const std::vector<std::string>& codingPath)>;

        static KeyDecodingStrategy useDefaultKeys() { return KeyDecodingStrategy(Kind::useDefaultKeys); }
        // "snake_case_keys" are matched as "snakeCaseKeys"; leading and trailing "_" stay.
        static KeyDecodingStrategy convertFromSnakeCase()
        {
            return KeyDecodingStrategy(Kind::convertFromSnakeCase);
        }
        static KeyDecodingStrategy custom(Custom convert)
        {
            return KeyDecodingStrategy(Kind::custom, std::move(convert));
        }

        Kind kind() const noexcept { return m_kind; }
        const Custom& customConvert() const noexcept { return m_custom; }

        // The key as convertFromSnakeCase matches it.
        static std::string snakeCaseConverted(std::string_view key);

    private:
        explicit KeyDecodingStrategy(Kind kind, Custom custom = {})
            : m_kind(kind)
            , m_custom(std::move(custom))
        { }
        Kind m_kind;
        Custom m_custom;
    };

    DateDecodingStrategy dateDecodingStrategy = DateDecodingStrategy::deferredToDate();
    KeyDecodingStrategy keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys();
    // Handed to the types being decoded (Decoder::userInfo), as it is when decoding starts.
    CodingUserInfo userInfo;

    // Throws DecodingError (dataCorrupted for bytes that are not a JSON document, empty bytes too).
    template<class T> T decode(const Data& data) const { return root(data).template decode<T>(); }

private:
    Decoder root(const Data& data) const;
};

} // namespace Foundation
