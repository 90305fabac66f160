#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/DecodingError.h"
#include "Platform/Foundation/Dates/Date.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Foundation {

class Decoder;

// How a type is decoded: specialise this, or give the type `static T decode(const Decoder&)`.
// Booleans, integers, floating point, strings, data, dates, optionals, vectors and string-keyed maps
// are decodable as they come.
template<class T, class = void> struct Decodable {
    static T decode(const Decoder& decoder) { return T::decode(decoder); }
};

// One position in a document being decoded: a single value, an object (keyed access) or an array
// (indexed access). Every failure is a DecodingError naming the coding path. The same decoder serves
// the JSON and the property-list coders; what differs is said at each operation.
class Decoder {
public:
    const std::vector<std::string>& codingPath() const noexcept { return m_codingPath; }
    // The user info of the coder that made this decoder, as it was when decoding started.
    const CodingUserInfo& userInfo() const noexcept;

    // Single values.
    // JSON: null. Property list: the text "$null".
    bool decodeNil() const;
    bool decodeBool() const;
    std::int64_t decodeInt64() const;
    std::uint64_t decodeUInt64() const;
    double decodeDouble() const;
    std::string decodeString() const;
    // JSON: through the decoder's date strategy. Property list: a date.
    Date decodeDate() const;
    // JSON: standard Base64 text. Property list: data.
    Data decodeData() const;
    template<class T> T decode() const { return Decodable<T>::decode(*this); }

    // Objects. Keys are matched after the decoder's key strategy has converted the document's keys.
    bool contains(std::string_view key) const;
    std::vector<std::string> allKeys() const;
    Decoder member(std::string_view key) const;
    template<class T> T decode(std::string_view key) const { return member(key).template decode<T>(); }
    // None when the key is missing or null.
    template<class T> std::optional<T> decodeIfPresent(std::string_view key) const
    {
        if (!contains(key))
            return std::nullopt;
        Decoder value = member(key);
        if (value.decodeNil())
            return std::nullopt;
        return value.template decode<T>();
    }

    // Arrays.
    std::size_t count() const;
    Decoder element(std::size_t index) const;

    [[noreturn]] void fail(DecodingError::Kind kind, std::string debugDescription) const;

    struct Document;
    Decoder(std::shared_ptr<const Document> document, const void* node, std::vector<std::string> codingPath);

private:
    std::shared_ptr<const Document> m_document;
    const void* m_node; // a detail::CodingValue of the document (CodingTree.h)
    std::vector<std::string> m_codingPath;
};

template<> struct Decodable<bool> {
    static bool decode(const Decoder& decoder) { return decoder.decodeBool(); }
};

template<class T> struct Decodable<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T decode(const Decoder& decoder)
    {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t value = decoder.decodeInt64();
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                decoder.fail(DecodingError::Kind::dataCorrupted,
                    "Parsed JSON number <" + std::to_string(value) + "> does not fit.");
            return static_cast<T>(value);
        } else {
            std::uint64_t value = decoder.decodeUInt64();
            if (value > std::numeric_limits<T>::max())
                decoder.fail(DecodingError::Kind::dataCorrupted,
                    "Parsed JSON number <" + std::to_string(value) + "> does not fit.");
            return static_cast<T>(value);
        }
    }
};

template<class T> struct Decodable<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T decode(const Decoder& decoder) { return static_cast<T>(decoder.decodeDouble()); }
};

template<> struct Decodable<std::string> {
    static std::string decode(const Decoder& decoder) { return decoder.decodeString(); }
};

template<> struct Decodable<Date> {
    static Date decode(const Decoder& decoder) { return decoder.decodeDate(); }
};

// Bytes are data, not a list of numbers.
template<> struct Decodable<Data> {
    static Data decode(const Decoder& decoder) { return decoder.decodeData(); }
};

template<class T> struct Decodable<std::optional<T>> {
    static std::optional<T> decode(const Decoder& decoder)
    {
        if (decoder.decodeNil())
            return std::nullopt;
        return decoder.template decode<T>();
    }
};

template<class T> struct Decodable<std::vector<T>> {
    static std::vector<T> decode(const Decoder& decoder)
    {
        std::vector<T> values;
        std::size_t count = decoder.count();
        values.reserve(count);
        for (std::size_t index = 0; index < count; ++index)
            values.push_back(decoder.element(index).template decode<T>());
        return values;
    }
};

template<class T> struct Decodable<std::map<std::string, T>> {
    static std::map<std::string, T> decode(const Decoder& decoder)
    {
        std::map<std::string, T> values;
        for (auto& key : decoder.allKeys())
            values.emplace(key, decoder.template decode<T>(key));
        return values;
    }
};

} // namespace Foundation
