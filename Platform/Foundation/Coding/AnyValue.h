#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyList.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Runtime/Number.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Foundation {

// One value of the kinds the platform's user defaults and property lists hold, each kept exactly as
// it was made: a 64-bit integer, a single- or double-precision float, a Boolean, a string, data, a
// date, an array or a dictionary keyed by string. 5, 5.0f, 5.0 and true are four different values.
class AnyValue {
public:
    using Array = std::vector<AnyValue>;
    using Dictionary = std::map<std::string, AnyValue, std::less<>>;
    // In the order of the alternatives below.
    enum class Kind { integer, float_, double_, boolean, string, data, date, array, dictionary };

    // NOLINTBEGIN(google-explicit-constructor): a value is written as what it holds, so settings
    // and lists read as literals (`AnyValue::Array { 5, 5.0, "five" }`).
    // Every integer type except bool becomes an integer.
    template<std::integral Integer>
    requires(!std::same_as<Integer, bool>) AnyValue(Integer value)
        : m_value(static_cast<std::int64_t>(value))
    { }
    AnyValue(float value)
        : m_value(value)
    { }
    AnyValue(double value)
        : m_value(value)
    { }
    // Only a real bool: no pointer slips in as a Boolean.
    template<std::same_as<bool> Boolean>
    AnyValue(Boolean value)
        : m_value(static_cast<bool>(value))
    { }
    AnyValue(std::string value)
        : m_value(std::move(value))
    { }
    AnyValue(std::string_view value)
        : m_value(std::string(value))
    { }
    AnyValue(const char* value)
        : m_value(std::string(value))
    { }
    AnyValue(Data value)
        : m_value(std::move(value))
    { }
    AnyValue(Date value)
        : m_value(value)
    { }
    AnyValue(Array value)
        : m_value(std::move(value))
    { }
    AnyValue(Dictionary value)
        : m_value(std::move(value))
    { }
    // A list of values (bytes are data, not a list).
    template<class T>
    requires(!std::same_as<T,
                 AnyValue> && !std::same_as<T, std::uint8_t> && std::constructible_from<AnyValue, const T&>)
        AnyValue(const std::vector<T>& values)
        : m_value(Array(values.begin(), values.end()))
    { }
    template<class T>
    requires std::constructible_from<AnyValue, const T&> AnyValue(const std::map<std::string, T>& values)
        : m_value(Dictionary(values.begin(), values.end()))
    { }
    // NOLINTEND(google-explicit-constructor)

    Kind kind() const noexcept { return static_cast<Kind>(m_value.index()); }

    // The stored value when it is exactly a T (std::int64_t, float, double, bool, std::string, Data,
    // Date, Array or Dictionary); null otherwise.
    template<class T> const T* get() const noexcept { return std::get_if<T>(&m_value); }

    // The conditional cast: a T when the value is one, none otherwise. T is a stored type, AnyValue,
    // or a list or string-keyed map of those, which the value is when it is an array or dictionary
    // whose every element is such a T. Numbers are not converted into one another.
    template<class T> std::optional<T> as() const;

    // An integer, float, double or Boolean as a boxed number; none for the other kinds.
    std::optional<Number> number() const;

    // The property-list form: floats and doubles are reals.
    PropertyList propertyList() const;
    // A value of the tree's kinds (a real is a double); none when it holds a UID anywhere.
    static std::optional<AnyValue> fromPropertyList(const PropertyList& propertyList);

    // The same kind and equal contents (a NaN equals nothing).
    bool operator==(const AnyValue& other) const { return m_value == other.m_value; }

    // A short name of the kind ("integer", "float", ...), for messages.
    static std::string_view kindName(Kind kind);

private:
    template<class T> struct Cast;

    std::variant<std::int64_t, float, double, bool, std::string, Data, Date, Array, Dictionary> m_value;
};

template<class T> struct AnyValue::Cast {
    static_assert(
        std::is_same_v<T,
            std::
                int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Data> || std::is_same_v<T, Date> || std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>,
        "AnyValue holds std::int64_t, float, double, bool, std::string, Data, Date, arrays and dictionaries");
    static std::optional<T> cast(const AnyValue& value)
    {
        if (auto* stored = value.get<T>())
            return *stored;
        return std::nullopt;
    }
};

template<> struct AnyValue::Cast<AnyValue> {
    static std::optional<AnyValue> cast(const AnyValue& value) { return value; }
};

template<class T> struct AnyValue::Cast<std::vector<T>> {
    static std::optional<std::vector<T>> cast(const AnyValue& value)
    {
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            if (auto* data = value.get<Data>())
                return *data;
            return std::nullopt;
        } else {
            auto* array = value.get<Array>();
            if (!array)
                return std::nullopt;
            std::vector<T> result;
            result.reserve(array->size());
            for (const auto& element : *array) {
                auto cast = Cast<T>::cast(element);
                if (!cast)
                    return std::nullopt;
                result.push_back(std::move(*cast));
            }
            return result;
        }
    }
};

template<class T> struct AnyValue::Cast<std::map<std::string, T>> {
    static std::optional<std::map<std::string, T>> cast(const AnyValue& value)
    {
        auto* dictionary = value.get<Dictionary>();
        if (!dictionary)
            return std::nullopt;
        std::map<std::string, T> result;
        for (const auto& [key, element] : *dictionary) {
            auto cast = Cast<T>::cast(element);
            if (!cast)
                return std::nullopt;
            result.emplace(key, std::move(*cast));
        }
        return result;
    }
};

template<class T> std::optional<T> AnyValue::as() const
{
    return Cast<T>::cast(*this);
}

} // namespace Foundation
