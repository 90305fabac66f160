/*
 * Reads a tagged value as a boxed number, or names its kind for messages; number() picks the
 * variant alternative by the kind tag, so tag and alternative have to match.
 */
#include "Platform/Foundation/AnyValue.h"

namespace Foundation {

std::optional<Number> AnyValue::number() const
{
    switch (kind()) {
    case Kind::integer:
        return Number(std::get<std::int64_t>(m_value));
    case Kind::float_:
        // Widening to double keeps the float's exact value, so 0.1f gives about 0.100000001, not
        // 0.1.
        return Number(static_cast<double>(std::get<float>(m_value)));
    case Kind::double_:
        return Number(std::get<double>(m_value));
    case Kind::boolean:
        return Number(std::get<bool>(m_value));
    // Nothing is parsed: the string "5" gives none.
    default:
        return std::nullopt;
    }
}

std::string_view AnyValue::kindName(Kind kind)
{
    switch (kind) {
    case Kind::integer:
        return "integer";
    case Kind::float_:
        return "float";
    case Kind::double_:
        return "double";
    case Kind::boolean:
        return "boolean";
    case Kind::string:
        return "string";
    case Kind::data:
        return "data";
    case Kind::date:
        return "date";
    case Kind::array:
        return "array";
    case Kind::dictionary:
        return "dictionary";
    }
    return "unknown";
}

} // namespace Foundation
