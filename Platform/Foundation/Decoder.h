/*
 * Decodes C++ values from a property-list tree by descending through it. decodeValue picks the way
 * for a type: primitives are read and range-checked directly, vectors element by element, and
 * other types by their CodingTraits, which ask the Decoder for a container and decode their fields
 * from it. Each step down makes a child Decoder with a longer coding path, so an error deep inside
 * names its full place. Decoders and containers hold plain pointers into the tree, which must stay
 * alive and unchanged while they are in use.
 */
#pragma once

#include "Platform/Foundation/CocoaError.h"
#include "Platform/Foundation/Codable.h"
#include "Platform/Foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

// Declared ahead because Decoder's methods return them by value; the full definitions need Decoder
// in turn.
class KeyedDecodingContainer;
class UnkeyedDecodingContainer;
class SingleValueDecodingContainer;

// Where one value is decoded from, over a property-list tree. Reading a value of another type than
// asked for is an error of code coderReadCorrupt; a missing key or element, of code
// coderValueNotFound. Both name the coding path.
class Decoder {
public:
    // Keeps the address of the value, so a temporary passed here would leave the pointer dangling.
    Decoder(const PropertyList& value, std::vector<std::string> codingPath)
        : m_value(&value)
        , m_codingPath(std::move(codingPath))
    { }

    KeyedDecodingContainer container() const;
    // Each call gives a new container that starts at the first element; the Decoder itself keeps
    // no position.
    UnkeyedDecodingContainer unkeyedContainer() const;
    SingleValueDecodingContainer singleValueContainer() const;
    const std::vector<std::string>& codingPath() const { return m_codingPath; }

private:
    const PropertyList* m_value;
    std::vector<std::string> m_codingPath;
};

// Decodes a T from `decoder`: primitives as themselves, vectors from arrays, anything else through
// CodingTraits.
template<typename T> T decodeValue(Decoder& decoder);

// The primitive reads: the number kinds are checked as the platform's property-list decoder checks
// them (an integer must fit the type; an integral real reads as an integer; a boolean is only a
// boolean).
namespace CodingPrimitives {
// The type of the result argument selects the overload. Other integer widths go through the
// template below, which reads 64 bits and then narrows.
void decode(const PropertyList& value, bool& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, std::int64_t& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, std::uint64_t& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, double& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, float& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, std::string& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, Data& result, const std::vector<std::string>& path);
void decode(const PropertyList& value, Date& result, const std::vector<std::string>& path);
[[noreturn]] void failRange(
    const PropertyList& value, std::string_view typeName, const std::vector<std::string>& path);

// The platform's name of an integer type, for error texts.
template<std::integral T> constexpr std::string_view integerTypeName()
{
    // Chosen by size and signedness, not by the type's own name: a 2-byte unsigned type has index
    // 1 and gives "UInt16", and two distinct 8-byte signed types both give "Int64".
    constexpr std::string_view signedNames[] = { "Int8", "Int16", "Int32", "Int64" };
    constexpr std::string_view unsignedNames[] = { "UInt8", "UInt16", "UInt32", "UInt64" };
    constexpr int index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
    return std::is_signed_v<T> ? signedNames[index] : unsignedNames[index];
}

// Types with an overload of their own are read by it. What remains is treated as an integer, read
// at full width and tested against the limits of T before the cast, which would otherwise drop the
// high bits unnoticed.
template<CodingPrimitive T> T decode(const PropertyList& value, const std::vector<std::string>& path)
{
    if constexpr (
        std::same_as<T,
            bool> || std::same_as<T, std::int64_t> || std::same_as<T, std::uint64_t> || std::same_as<T, double> || std::same_as<T, float> || std::same_as<T, std::string> || std::same_as<T, Data> || std::same_as<T, Date>) {
        T result {};
        decode(value, result, path);
        return result;
    } else if constexpr (std::is_signed_v<T>) {
        std::int64_t wide = 0;
        decode(value, wide, path);
        // For an 8-bit T the value 300 is above 127 and fails instead of becoming 44.
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max())
            failRange(value, integerTypeName<T>(), path);
        return static_cast<T>(wide);
    } else {
        std::uint64_t wide = 0;
        decode(value, wide, path);
        // This catches negative integers as well: -1 arrives here as 18446744073709551615, far
        // above the 255 of an 8-bit T.
        if (wide > std::numeric_limits<T>::max())
            failRange(value, integerTypeName<T>(), path);
        return static_cast<T>(wide);
    }
}
} // namespace CodingPrimitives

class KeyedDecodingContainer {
public:
    bool contains(std::string_view key) const { return m_entries->find(key) != m_entries->end(); }
    std::vector<std::string> allKeys() const;

    template<typename T> T decode(std::string_view key) const
    {
        // The lookup throws for a missing key, so nothing below runs without a value.
        const PropertyList& value = entry(key);
        if constexpr (CodingPrimitive<T>) {
            return CodingPrimitives::decode<T>(value, path(key));
        } else {
            // The child carries the key in its path, so that errors from within T name the whole
            // way down.
            Decoder child(value, path(key));
            return decodeValue<T>(child);
        }
    }
    // None when the key is absent; a present value of another type is still an error.
    template<typename T> std::optional<T> decodeIfPresent(std::string_view key) const
    {
        // Tested first, because decode would throw for an absent key.
        if (!contains(key))
            return std::nullopt;
        return decode<T>(key);
    }
    KeyedDecodingContainer nestedContainer(std::string_view key) const;
    UnkeyedDecodingContainer nestedUnkeyedContainer(std::string_view key) const;

private:
    friend class Decoder;
    // Private, so that a container starts from Decoder::container(), which has made sure the value
    // is a dictionary.
    KeyedDecodingContainer(const PropertyList::Dictionary& entries, std::vector<std::string> codingPath)
        : m_entries(&entries)
        , m_codingPath(std::move(codingPath))
    { }
    const PropertyList& entry(std::string_view key) const;
    std::vector<std::string> path(std::string_view key) const;

    // Points to the dictionary inside the tree and is not owned; it is set from a reference and so
    // is never null.
    const PropertyList::Dictionary* m_entries;
    std::vector<std::string> m_codingPath;
};

class UnkeyedDecodingContainer {
public:
    std::size_t count() const { return m_elements->size(); }
    bool isAtEnd() const { return m_index >= m_elements->size(); }
    std::size_t currentIndex() const { return m_index; }

    // The next element; past the end is an error.
    template<typename T> T decode()
    {
        // next() has already moved on, so the element's own index is m_index - 1. The element
        // stays consumed even when decoding it throws; another call reads the one after it.
        const PropertyList& value = next();
        auto elementPath = path(m_index - 1);
        if constexpr (CodingPrimitive<T>) {
            return CodingPrimitives::decode<T>(value, elementPath);
        } else {
            Decoder child(value, std::move(elementPath));
            return decodeValue<T>(child);
        }
    }
    KeyedDecodingContainer nestedContainer();
    UnkeyedDecodingContainer nestedUnkeyedContainer();

private:
    friend class Decoder;
    friend class KeyedDecodingContainer;
    UnkeyedDecodingContainer(const PropertyList::Array& elements, std::vector<std::string> codingPath)
        : m_elements(&elements)
        , m_codingPath(std::move(codingPath))
    { }
    const PropertyList& next();
    std::vector<std::string> path(std::size_t index) const;

    const PropertyList::Array* m_elements;
    std::vector<std::string> m_codingPath;
    // The index of the element to read next, from 0 up to count(). A copy of the container has its
    // own position and advances separately.
    std::size_t m_index = 0;
};

class SingleValueDecodingContainer {
public:
    // Has no position, so the same value can be read again, even as another type.
    template<CodingPrimitive T> T decode() const
    {
        return CodingPrimitives::decode<T>(*m_value, m_codingPath);
    }

private:
    friend class Decoder;
    SingleValueDecodingContainer(const PropertyList& value, std::vector<std::string> codingPath)
        : m_value(&value)
        , m_codingPath(std::move(codingPath))
    { }

    const PropertyList* m_value;
    std::vector<std::string> m_codingPath;
};

// The primitive test comes first, so a type that is both a primitive and a vector is read as a
// primitive. Nested vectors recurse through the element's decode: in a vector of vectors, a bad
// first number of the second row is reported at "Index 1.Index 0".
template<typename T> T decodeValue(Decoder& decoder)
{
    if constexpr (CodingPrimitive<T>) {
        return decoder.singleValueContainer().template decode<T>();
    } else if constexpr (IsCodingVector<T>::value) {
        auto elements = decoder.unkeyedContainer();
        T result;
        result.reserve(elements.count());
        // Ends because each decode moves on by one element. The first element that fails throws,
        // and the partial result is dropped.
        while (!elements.isAtEnd())
            result.push_back(elements.template decode<typename T::value_type>());
        return result;
    } else {
        // T must have a CodingTraits with a decode function, or this does not compile.
        return CodingTraits<T>::decode(decoder);
    }
}

} // namespace Foundation
