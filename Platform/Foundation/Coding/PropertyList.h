#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Number.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Foundation {

// A reference to an entry of a keyed archive's object table ("CF$UID" in XML); 32 bits in the file.
struct UID {
    std::uint64_t value = 0;
    constexpr auto operator<=>(const UID&) const = default;
};

// A property-list value: a dictionary, an array, a string, an integer, a real, a boolean, a date, data
// or a UID. A plain value tree; PropertyListSerialization reads and writes it.
//
// Integers are 64-bit signed, as the binary format stores them (an unsigned value above the signed
// range keeps its bits and reads back negative). Dictionaries are keyed by string and keep their
// keys sorted, so the same tree always writes the same bytes.
class PropertyList {
public:
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;
    using Array = std::vector<PropertyList>;
    // In the order of the alternatives below.
    enum class Kind { dictionary, array, string, integer, real, boolean, date, data, uid };

    // An empty dictionary.
    PropertyList() = default;
    // NOLINTBEGIN(google-explicit-constructor): a tree is written as the values it holds, so
    // `PropertyList::Dictionary { { "count", 2 }, { "name", "x" } }` reads as the file does.
    PropertyList(Dictionary value)
        : m_value(std::move(value))
    { }
    PropertyList(Array value)
        : m_value(std::move(value))
    { }
    PropertyList(std::string value)
        : m_value(std::move(value))
    { }
    PropertyList(std::string_view value)
        : m_value(std::string(value))
    { }
    PropertyList(const char* value)
        : m_value(std::string(value))
    { }
    template<std::integral Integer>
    requires(!std::same_as<Integer, bool>) PropertyList(Integer value)
        : m_value(static_cast<std::int64_t>(value))
    { }
    template<std::floating_point Real>
    PropertyList(Real value)
        : m_value(static_cast<double>(value))
    { }
    // Only a real bool: no pointer or number slips in as a boolean.
    template<std::same_as<bool> Boolean>
    PropertyList(Boolean value)
        : m_value(static_cast<bool>(value))
    { }
    PropertyList(Date value)
        : m_value(value)
    { }
    PropertyList(Data value)
        : m_value(std::move(value))
    { }
    PropertyList(UID value)
        : m_value(value)
    { }
    // NOLINTEND(google-explicit-constructor)

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isDictionary() const { return kind() == Kind::dictionary; }
    bool isArray() const { return kind() == Kind::array; }
    bool isString() const { return kind() == Kind::string; }
    bool isInteger() const { return kind() == Kind::integer; }
    bool isReal() const { return kind() == Kind::real; }
    bool isBoolean() const { return kind() == Kind::boolean; }
    bool isDate() const { return kind() == Kind::date; }
    bool isData() const { return kind() == Kind::data; }
    bool isUID() const { return kind() == Kind::uid; }
    // An integer, a real or a boolean.
    bool isNumber() const { return isInteger() || isReal() || isBoolean(); }

    // Typed views: null (or none) when the value is of another kind.
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&m_value); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&m_value); }
    const Array* array() const { return std::get_if<Array>(&m_value); }
    Array* array() { return std::get_if<Array>(&m_value); }
    const std::string* string() const { return std::get_if<std::string>(&m_value); }
    const Data* data() const { return std::get_if<Data>(&m_value); }
    std::optional<std::int64_t> integer() const { return optional<std::int64_t>(); }
    std::optional<double> real() const { return optional<double>(); }
    std::optional<bool> boolean() const { return optional<bool>(); }
    std::optional<Date> date() const { return optional<Date>(); }
    std::optional<UID> uid() const { return optional<UID>(); }
    // An integer, a real or a boolean as a number object.
    std::optional<Number> number() const;

    // The entry under `key` of a dictionary; null when absent or when this is no dictionary.
    const PropertyList* find(std::string_view key) const;

    // Same kind and equal contents (a real NaN equals nothing, as in the platform's comparison).
    bool operator==(const PropertyList& other) const;

    // A short name of the kind ("dictionary", "integer", ...), for error texts.
    static std::string_view kindName(Kind kind);

private:
    template<typename T> std::optional<T> optional() const
    {
        if (auto* value = std::get_if<T>(&m_value))
            return *value;
        return std::nullopt;
    }

    std::variant<Dictionary, Array, std::string, std::int64_t, double, bool, Date, Data, UID> m_value;
};

} // namespace Foundation
