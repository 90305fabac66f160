/*
 * Reads a payload by asking the variant for exactly one alternative, so a value made from the
 * integer 3 gives none as a double rather than 3.0.
 */
#include "QVFrameworkCoreLogic/SQLite/SQLiteValue.h"

namespace QVFrameworkCoreLogic {

namespace {

template<class T, class Storage> std::optional<T> payload(const Storage& storage)
{
    if (auto* value = std::get_if<T>(&storage))
        return *value;
    return std::nullopt;
}

} // namespace

std::optional<std::string> SQLiteValue::asString() const
{
    return payload<std::string>(m_value);
}

std::optional<Foundation::Data> SQLiteValue::asData() const&
{
    return payload<Foundation::Data>(m_value);
}

std::optional<Foundation::Data> SQLiteValue::asData() &&
{
    // Does not go through payload, which takes the storage as const and could only copy the bytes.
    if (auto* value = std::get_if<Foundation::Data>(&m_value))
        return std::move(*value);
    return std::nullopt;
}

std::optional<double> SQLiteValue::asDouble() const
{
    return payload<double>(m_value);
}

std::optional<std::int32_t> SQLiteValue::asInt32() const
{
    return payload<std::int32_t>(m_value);
}

} // namespace QVFrameworkCoreLogic
