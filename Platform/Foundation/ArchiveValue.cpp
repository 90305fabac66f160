/*
 * Reads a decoded archive value as one particular type, or puts into words what it holds. The
 * accessors probe the variant and report a mismatch as none or null instead of throwing;
 * description() goes by kind and calls number() or object() where the kind alone says too little.
 */
#include "Platform/Foundation/ArchiveValue.h"

#include <fmt/format.h>

namespace Foundation {

std::optional<Number> ArchiveValue::number() const
{
    if (auto* value = std::get_if<Number>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<Date> ArchiveValue::date() const
{
    if (auto* value = std::get_if<Date>(&m_value))
        return *value;
    return std::nullopt;
}

// Null can mean another kind or a stored null pointer; callers that care have to check kind().
std::shared_ptr<Coding> ArchiveValue::object() const
{
    if (auto* value = std::get_if<std::shared_ptr<Coding>>(&m_value))
        return *value;
    return nullptr;
}

std::string ArchiveValue::description() const
{
    switch (kind()) {
    case Kind::nil:
        return "nil";
    case Kind::string:
        return "a string";
    case Kind::number:
        // The unchecked dereference relies on kind() giving number only while a Number is stored.
        switch (number()->kind()) {
        case Number::Kind::integer:
            return "an integer number";
        case Number::Kind::real:
            return "a real number";
        case Number::Kind::boolean:
            return "a boolean number";
        }
        return "a number";
    case Kind::data:
        return "data";
    case Kind::date:
        return "a date";
    case Kind::array:
        return "an array";
    case Kind::dictionary:
        return "a dictionary";
    case Kind::object:
        return fmt::format("an object of class '{}'", object()->classForCoder().name);
    }
    return "a value";
}

} // namespace Foundation
