#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/EncodingError.h"
#include "Platform/Foundation/Dates/Date.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Foundation {

class Encoder;

// How a type is encoded: specialise this, or give the type `void encode(Encoder&) const`.
// Booleans, integers, floating point, strings, data, dates, optionals, vectors and string-keyed maps
// are encodable as they come.
template<class T, class = void> struct Encodable {
    static void encode(Encoder& encoder, const T& value) { value.encode(encoder); }
};

// One position in a document being encoded: it becomes a single value, an object (members by key)
// or an array (appended elements). The same encoder serves the JSON and the property-list coders;
// what differs is said at each operation.
class Encoder {
public:
    const std::vector<std::string>& codingPath() const;
    // The user info of the coder that made this encoder.
    const CodingUserInfo& userInfo() const noexcept;

    // JSON: null. Property list (which has no null): the text "$null".
    void encodeNil();
    void encodeBool(bool value);
    void encodeInt64(std::int64_t value);
    // Property list: throws EncodingError above the signed 64-bit range, which it cannot hold.
    void encodeUInt64(std::uint64_t value);
    // JSON: throws EncodingError for NaN and infinities, which it cannot hold.
    void encodeDouble(double value);
    void encodeString(const std::string& value);
    // JSON: through the encoder's date strategy. Property list: a date.
    void encodeDate(Date value);
    // JSON: standard Base64 text. Property list: data.
    void encodeData(const Data& value);
    template<class T> void encode(const T& value) { Encodable<T>::encode(*this, value); }

    // Objects. beginObject makes the value an object even when no member follows.
    void beginObject();
    Encoder member(std::string_view key);
    template<class T> void encode(std::string_view key, const T& value) { member(key).encode(value); }
    // Writes nothing for none.
    template<class T> void encodeIfPresent(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            encode(key, *value);
    }

    // Arrays. beginArray makes the value an array even when no element follows.
    void beginArray();
    Encoder appended();

    struct Document;
    // A step from the document's root: a member key or an element index.
    using Step = std::variant<std::string, std::size_t>;
    Encoder(std::shared_ptr<Document> document, std::vector<Step> steps, std::vector<std::string> codingPath);

private:
    friend class JSONEncoder;
    friend class PropertyListEncoder;
    struct Position;
    Encoder(std::shared_ptr<Document> document, std::shared_ptr<const Position> position);
    // Gives a detail::CodingValue (CodingTree.h): this encoder's, or the one at `position` in
    // `document`.
    void* node() const;
    static void* nodeAt(Document& document, const Position* position);

    std::shared_ptr<Document> m_document;
    // A chain of steps from the root (null for the root), shared with the encoder this one was made
    // from: a member or an element costs one small allocation, and positions stay valid while
    // arrays grow.
    std::shared_ptr<const Position> m_position;
    // Spelled out from the chain when first asked for.
    mutable std::optional<std::vector<std::string>> m_codingPath;
};

template<> struct Encodable<bool> {
    static void encode(Encoder& encoder, bool value) { encoder.encodeBool(value); }
};

template<class T> struct Encodable<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void encode(Encoder& encoder, T value)
    {
        if constexpr (std::is_signed_v<T>)
            encoder.encodeInt64(value);
        else
            encoder.encodeUInt64(value);
    }
};

template<class T> struct Encodable<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void encode(Encoder& encoder, T value) { encoder.encodeDouble(static_cast<double>(value)); }
};

template<> struct Encodable<std::string> {
    static void encode(Encoder& encoder, const std::string& value) { encoder.encodeString(value); }
};

template<> struct Encodable<Date> {
    static void encode(Encoder& encoder, Date value) { encoder.encodeDate(value); }
};

// Bytes are data, not a list of numbers.
template<> struct Encodable<Data> {
    static void encode(Encoder& encoder, const Data& value) { encoder.encodeData(value); }
};

template<class T> struct Encodable<std::optional<T>> {
    static void encode(Encoder& encoder, const std::optional<T>& value)
    {
        if (value)
            encoder.encode(*value);
        else
            encoder.encodeNil();
    }
};

template<class T> struct Encodable<std::vector<T>> {
    static void encode(Encoder& encoder, const std::vector<T>& values)
    {
        encoder.beginArray();
        for (const auto& value : values)
            encoder.appended().encode(value);
    }
};

template<class T> struct Encodable<std::map<std::string, T>> {
    static void encode(Encoder& encoder, const std::map<std::string, T>& values)
    {
        encoder.beginObject();
        for (const auto& [key, value] : values)
            encoder.encode(key, value);
    }
};

} // namespace Foundation
