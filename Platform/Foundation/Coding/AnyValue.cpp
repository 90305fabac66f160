/*
 * Converts between the exact-kind value and the property-list tree, and gives its numeric form and
 * kind name. Both conversions recurse through arrays and dictionaries, building new containers
 * from the bottom up. Going to a property list succeeds for each stored kind, while coming back
 * can fail, and a failure at any depth fails the whole conversion.
 */
#include "Platform/Foundation/Coding/AnyValue.h"

namespace Foundation {

std::optional<Number> AnyValue::number() const
{
    switch (kind()) {
    case Kind::integer:
        return Number(std::get<std::int64_t>(m_value));
    case Kind::float_:
        return Number(static_cast<double>(std::get<float>(m_value)));
    case Kind::double_:
        return Number(std::get<double>(m_value));
    case Kind::boolean:
        return Number(std::get<bool>(m_value));
    // The other kinds are listed instead of caught by a default, so a compiler's switch warning
    // can point here when a kind is added.
    case Kind::string:
    case Kind::data:
    case Kind::date:
    case Kind::array:
    case Kind::dictionary:
        break;
    }
    return std::nullopt;
}

PropertyList AnyValue::propertyList() const
{
    // The branches are chosen at compile time for each alternative, so a new stored type must
    // either convert to PropertyList by itself or get its own branch.
    return std::visit(
        [](const auto& value) -> PropertyList {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, Array>) {
                PropertyList::Array items;
                items.reserve(value.size());
                for (const auto& element : value)
                    items.push_back(element.propertyList());
                return items;
            } else if constexpr (std::is_same_v<V, Dictionary>) {
                PropertyList::Dictionary entries;
                for (const auto& [key, entry] : value)
                    entries.emplace(key, entry.propertyList());
                return entries;
            } else if constexpr (std::is_same_v<V, float>) {
                // The tree has one kind of real, so single precision is not remembered: 5.0f goes
                // out as 5.0, comes back as a double, and no longer equals the original.
                return static_cast<double>(value);
            } else {
                return value;
            }
        },
        m_value);
}

// All or nothing: for the array [1, [UID]] the inner call returns none, the outer one passes it
// on, and the 1 already converted is discarded.
std::optional<AnyValue> AnyValue::fromPropertyList(const PropertyList& propertyList)
{
    switch (propertyList.kind()) {
    case PropertyList::Kind::dictionary: {
        Dictionary entries;
        // The accessors are dereferenced unchecked throughout this switch, relying on the kind
        // just tested.
        for (const auto& [key, entry] : *propertyList.dictionary()) {
            auto value = fromPropertyList(entry);
            if (!value)
                return std::nullopt;
            entries.emplace(key, std::move(*value));
        }
        // Made in place: a temporary AnyValue here sets off GCC 12's -Wmaybe-uninitialized at -O3.
        return std::optional<AnyValue>(std::in_place, std::move(entries));
    }
    case PropertyList::Kind::array: {
        Array items;
        items.reserve(propertyList.array()->size());
        for (const auto& item : *propertyList.array()) {
            auto value = fromPropertyList(item);
            if (!value)
                return std::nullopt;
            items.push_back(std::move(*value));
        }
        // Made in place for the same reason as the dictionary above.
        return std::optional<AnyValue>(std::in_place, std::move(items));
    }
    case PropertyList::Kind::string:
        return AnyValue(*propertyList.string());
    case PropertyList::Kind::integer:
        return AnyValue(*propertyList.integer());
    case PropertyList::Kind::real:
        return AnyValue(*propertyList.real());
    case PropertyList::Kind::boolean:
        return AnyValue(*propertyList.boolean());
    case PropertyList::Kind::date:
        return AnyValue(*propertyList.date());
    case PropertyList::Kind::data:
        return AnyValue(*propertyList.data());
    // A UID has no counterpart among the stored kinds, so it is refused instead of being turned
    // into an integer.
    case PropertyList::Kind::uid:
        return std::nullopt;
    }
    return std::nullopt;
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
    // Reached only by a value that is not one of the enumerators.
    return "unknown";
}

} // namespace Foundation
