#pragma once

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Runtime/Number.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Foundation {

// A value a keyed archive holds: nil, a string, a number (an integer, a real or a boolean, each kept
// as such), a decimal number, data, a date, an array, a dictionary keyed by strings, or an object of
// an archivable class (one object however often it is referred to).
class ArchiveValue {
public:
    using Array = std::vector<ArchiveValue>;
    using Dictionary = std::map<std::string, ArchiveValue, std::less<>>;
    enum class Kind { nil, string, number, decimalNumber, data, date, array, dictionary, object };

    ArchiveValue() = default;
    // NOLINTBEGIN(google-explicit-constructor): an archive's values are written as what they hold
    // (literals, lists, dictionaries, objects), as the platform's archives are.
    ArchiveValue(std::nullptr_t) { }
    ArchiveValue(std::string value)
        : m_value(std::move(value))
    { }
    ArchiveValue(std::string_view value)
        : m_value(std::string(value))
    { }
    ArchiveValue(const char* value)
        : m_value(std::string(value))
    { }
    template<std::integral T>
    requires(!std::same_as<T, bool>) ArchiveValue(T value)
        : m_value(static_cast<std::int64_t>(value))
    { }
    template<std::floating_point T>
    ArchiveValue(T value)
        : m_value(static_cast<double>(value))
    { }
    // Only a real bool: no pointer slips in as a boolean.
    template<std::same_as<bool> T>
    ArchiveValue(T value)
        : m_value(static_cast<bool>(value))
    { }
    ArchiveValue(DecimalNumber value)
        : m_value(value)
    { }
    ArchiveValue(Data value)
        : m_value(std::move(value))
    { }
    ArchiveValue(Date value)
        : m_value(value)
    { }
    ArchiveValue(Array value)
        : m_value(std::move(value))
    { }
    ArchiveValue(Dictionary value)
        : m_value(std::move(value))
    { }
    template<std::derived_from<Coding> T> ArchiveValue(std::shared_ptr<T> object)
    {
        if (object)
            m_value = std::shared_ptr<Coding>(std::move(object));
    }
    // NOLINTEND(google-explicit-constructor)

    Kind kind() const;
    bool isNil() const { return std::holds_alternative<std::monostate>(m_value); }

    // Typed views: null (or none) when the value is of another kind.
    const std::string* string() const { return std::get_if<std::string>(&m_value); }
    // Any number, as a number object.
    std::optional<Number> number() const;
    // A number of one kind.
    std::optional<std::int64_t> integer() const { return optional<std::int64_t>(); }
    std::optional<double> real() const { return optional<double>(); }
    std::optional<bool> boolean() const { return optional<bool>(); }
    std::optional<DecimalNumber> decimalNumber() const { return optional<DecimalNumber>(); }
    const Data* data() const { return std::get_if<Data>(&m_value); }
    std::optional<Date> date() const { return optional<Date>(); }
    const Array* array() const { return std::get_if<Array>(&m_value); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&m_value); }
    std::shared_ptr<Coding> object() const;
    // The object when it is a T (a dynamic cast, so an interface T works too).
    template<typename T> std::shared_ptr<T> objectOfClass() const
    {
        return std::dynamic_pointer_cast<T>(object());
    }

    // What the value is, for error texts: "a string", "an object of class 'X'", ...
    std::string description() const;

private:
    template<typename T> std::optional<T> optional() const
    {
        if (auto* value = std::get_if<T>(&m_value))
            return *value;
        return std::nullopt;
    }

    std::variant<std::monostate, std::string, std::int64_t, double, bool, DecimalNumber, Data, Date, Array,
        Dictionary, std::shared_ptr<Coding>>
        m_value;
};

} // namespace Foundation
