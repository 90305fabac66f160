/*
 * Answers questions about a property-list value by looking at which alternative its variant holds.
 * kind() is the variant's index cast to the enum, so the switches here are right only while the
 * enum and the alternatives keep the same order.
 */
#include "Platform/Foundation/Coding/PropertyList.h"

namespace Foundation {

std::optional<Number> PropertyList::number() const
{
    switch (kind()) {
    case Kind::integer:
        return Number(std::get<std::int64_t>(m_value));
    case Kind::real:
        return Number(std::get<double>(m_value));
    case Kind::boolean:
        return Number(std::get<bool>(m_value));
    case Kind::dictionary:
    case Kind::array:
    case Kind::string:
    case Kind::date:
    case Kind::data:
    case Kind::uid:
        break;
    }
    return std::nullopt;
}

const PropertyList* PropertyList::find(std::string_view key) const
{
    auto* entries = dictionary();
    if (!entries)
        return nullptr;
    // The map's transparent comparator takes the view without building a string. The pointer
    // returned leads into this tree and lasts no longer than the entry.
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

bool PropertyList::operator==(const PropertyList& other) const
{
    // Variants compare the alternative first, so integer 1 and real 1.0 differ.
    return m_value == other.m_value;
}

std::string_view PropertyList::kindName(Kind kind)
{
    switch (kind) {
    case Kind::dictionary:
        return "dictionary";
    case Kind::array:
        return "array";
    case Kind::string:
        return "string";
    case Kind::integer:
        return "integer";
    case Kind::real:
        return "real";
    case Kind::boolean:
        return "boolean";
    case Kind::date:
        return "date";
    case Kind::data:
        return "data";
    case Kind::uid:
        return "UID";
    }
    return "value";
}

} // namespace Foundation
