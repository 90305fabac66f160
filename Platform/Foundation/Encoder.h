#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/EncodingError.h"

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
// Booleans, integers, floating point, strings, dates, optionals, vectors and string-keyed maps
// are encodable as they come.
template<class T, class = void> struct Encodable {
    static void encode(Encoder& encoder, const T& value) { value.encode(encoder); }
};

// One position in a document being encoded: it becomes a single value, an object (members by key)
// or an array (appended elements).
class Encoder {
public:
    const std::vector<std::string>& codingPath() const noexcept { return m_codingPath; }

    void encodeNil();
    void encodeBool(bool value);
    void encodeInt64(std::int64_t value);
    void encodeUInt64(std::uint64_t value);
    // Throws EncodingError for NaN and infinities, which JSON cannot hold.
    void encodeDouble(double value);
    void encodeString(const std::string& value);
    // The date's own form: seconds since 2001-01-01 00:00:00 UTC.
    void encodeDate(Date value);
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
    // Positions are kept as steps from the root, so they stay valid while arrays grow.
    void* node() const;

    std::shared_ptr<Document> m_document;
    std::vector<Step> m_steps;
    std::vector<std::string> m_codingPath;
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
