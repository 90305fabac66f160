/*
 * Classifies a decoded archive value and describes it for messages. The variant stores integers,
 * reals and Booleans as separate types, which kind() folds into one number kind; number() and
 * description() tell them apart again by asking the typed accessors.
 */
#include "Platform/Foundation/Coding/ArchiveValue.h"

#include <fmt/format.h>

namespace Foundation {

// Goes by type, not by variant index, so reordering the alternatives changes nothing. A new
// alternative needs its own branch, or the final else reports it as an object.
ArchiveValue::Kind ArchiveValue::kind() const
{
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Kind::nil;
            else if constexpr (std::is_same_v<T, std::string>)
                return Kind::string;
            else if constexpr (std::is_same_v<T,
                                   std::int64_t> || std::is_same_v<T, double> || std::is_same_v<T, bool>)
                return Kind::number;
            else if constexpr (std::is_same_v<T, DecimalNumber>)
                return Kind::decimalNumber;
            else if constexpr (std::is_same_v<T, Data>)
                return Kind::data;
            else if constexpr (std::is_same_v<T, Date>)
                return Kind::date;
            else if constexpr (std::is_same_v<T, Array>)
                return Kind::array;
            else if constexpr (std::is_same_v<T, Dictionary>)
                return Kind::dictionary;
            else
                return Kind::object;
        },
        m_value);
}

// The conditions test whether a value is present, not what it is, so a stored 0 or false still
// gives a number.
std::optional<Number> ArchiveValue::number() const
{
    if (auto value = integer())
        return Number(*value);
    if (auto value = real())
        return Number(*value);
    if (auto value = boolean())
        return Number(*value);
    return std::nullopt;
}

std::shared_ptr<Coding> ArchiveValue::object() const
{
    if (auto* value = std::get_if<std::shared_ptr<Coding>>(&m_value))
        return *value;
    return nullptr;
}

std::string ArchiveValue::description() const
{
    // Asked before the switch, since kind() alone cannot say which numeric type is stored.
    if (integer())
        return "an integer number";
    if (real())
        return "a real number";
    if (boolean())
        return "a boolean number";
    switch (kind()) {
    case Kind::nil:
        return "nil";
    case Kind::string:
        return "a string";
    case Kind::decimalNumber:
        return "a decimal number";
    case Kind::data:
        return "data";
    case Kind::date:
        return "a date";
    case Kind::array:
        return "an array";
    case Kind::dictionary:
        return "a dictionary";
    case Kind::object:
        // Needs a non-null object, as the class name is read through it.
        return fmt::format("an object of class '{}'", object()->classForCoder().name);
    // Numeric values have already returned above; this case only completes the switch.
    case Kind::number:
        break;
    }
    return "a value";
}

} // namespace Foundation
