#pragma once

#include "Platform/Foundation/CocoaError.h"
#include "Platform/Foundation/Codable.h"
#include "Platform/Foundation/PropertyList.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

class KeyedEncodingContainer;
class UnkeyedEncodingContainer;
class SingleValueEncodingContainer;
struct EncodingNode;

// Where one value is coded: the value becomes a dictionary through container(), an array through
// unkeyedContainer(), or a primitive through singleValueContainer(). Values are coded into a
// property-list tree that a top-level coder then writes out.
class Encoder {
public:
    Encoder(EncodingNode* node, std::vector<std::string> codingPath)
        : m_node(node)
        , m_codingPath(std::move(codingPath))
    { }

    KeyedEncodingContainer container();
    UnkeyedEncodingContainer unkeyedContainer();
    SingleValueEncodingContainer singleValueContainer();
    // The keys (and array positions) from the top-level value to this one.
    const std::vector<std::string>& codingPath() const { return m_codingPath; }

private:
    EncodingNode* m_node;
    std::vector<std::string> m_codingPath;
};

// Codes `value` through `encoder`: primitives as themselves, vectors as arrays, anything else through
// CodingTraits.
template<typename T> void encodeValue(const T& value, Encoder& encoder);

class KeyedEncodingContainer {
public:
    template<typename T> void encode(const T& value, std::string_view key)
    {
        if constexpr (CodingPrimitive<T>) {
            set(key, PropertyList(value));
        } else {
            Encoder child = childEncoder(key);
            encodeValue(value, child);
        }
    }
    // Nothing is written for none.
    template<typename T> void encodeIfPresent(const std::optional<T>& value, std::string_view key)
    {
        if (value)
            encode(*value, key);
    }
    KeyedEncodingContainer nestedContainer(std::string_view key);
    UnkeyedEncodingContainer nestedUnkeyedContainer(std::string_view key);

private:
    friend class Encoder;
    KeyedEncodingContainer(EncodingNode* node, std::vector<std::string> codingPath)
        : m_node(node)
        , m_codingPath(std::move(codingPath))
    { }
    void set(std::string_view key, PropertyList value);
    Encoder childEncoder(std::string_view key);

    EncodingNode* m_node;
    std::vector<std::string> m_codingPath;
};

class UnkeyedEncodingContainer {
public:
    template<typename T> void encode(const T& value)
    {
        if constexpr (CodingPrimitive<T>) {
            append(PropertyList(value));
        } else {
            Encoder child = childEncoder();
            encodeValue(value, child);
        }
    }
    KeyedEncodingContainer nestedContainer();
    UnkeyedEncodingContainer nestedUnkeyedContainer();
    std::size_t count() const;

private:
    friend class Encoder;
    friend class KeyedEncodingContainer;
    UnkeyedEncodingContainer(EncodingNode* node, std::vector<std::string> codingPath)
        : m_node(node)
        , m_codingPath(std::move(codingPath))
    { }
    void append(PropertyList value);
    Encoder childEncoder();

    EncodingNode* m_node;
    std::vector<std::string> m_codingPath;
};

class SingleValueEncodingContainer {
public:
    template<CodingPrimitive T> void encode(const T& value) { set(PropertyList(value)); }

private:
    friend class Encoder;
    explicit SingleValueEncodingContainer(EncodingNode* node)
        : m_node(node)
    { }
    void set(PropertyList value);

    EncodingNode* m_node;
};

// The tree one top-level value is coded into.
class EncodingRoot {
public:
    EncodingRoot();
    ~EncodingRoot();
    EncodingRoot(const EncodingRoot&) = delete;
    EncodingRoot& operator=(const EncodingRoot&) = delete;

    Encoder encoder();
    // None when the value coded nothing at all.
    std::optional<PropertyList> propertyList() const;

private:
    std::unique_ptr<EncodingNode> m_node;
};

template<typename T> void encodeValue(const T& value, Encoder& encoder)
{
    if constexpr (CodingPrimitive<T>) {
        encoder.singleValueContainer().encode(value);
    } else if constexpr (IsCodingVector<T>::value) {
        auto elements = encoder.unkeyedContainer();
        for (const auto& element : value)
            elements.encode(element);
    } else {
        CodingTraits<T>::encode(value, encoder);
    }
}

} // namespace Foundation
