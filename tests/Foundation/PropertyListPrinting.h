/*
 * Prints a PropertyList as short, JSON-like text, calling itself for the entries of dictionaries
 * and arrays. GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the
 * namespace of PropertyList.
 */
#pragma once

// Readable test failures for property-list trees.

#include "Platform/Foundation/Coding/PropertyList.h"

#include <ostream>

namespace Foundation {

inline void PrintTo(const PropertyList& value, std::ostream* out)
{
    // The kind decides which accessor holds a value, so each case dereferences only its own.
    switch (value.kind()) {
    case PropertyList::Kind::dictionary: {
        *out << "{";
        // Empty before the first entry and a comma afterwards, so no comma trails at the end.
        const char* separator = "";
        for (const auto& [key, entry] : *value.dictionary()) {
            *out << separator << '"' << key << "\": ";
            PrintTo(entry, out);
            separator = ", ";
        }
        *out << "}";
        break;
    }
    case PropertyList::Kind::array: {
        *out << "[";
        const char* separator = "";
        for (const auto& item : *value.array()) {
            *out << separator;
            PrintTo(item, out);
            separator = ", ";
        }
        *out << "]";
        break;
    }
    case PropertyList::Kind::string:
        *out << '"' << *value.string() << '"';
        break;
    case PropertyList::Kind::integer:
        *out << *value.integer();
        break;
    // A stream prints 3.0 as 3; the suffix keeps a real apart from the integer 3 in a failure
    // message.
    case PropertyList::Kind::real:
        *out << *value.real() << "r";
        break;
    case PropertyList::Kind::boolean:
        *out << (*value.boolean() ? "true" : "false");
        break;
    case PropertyList::Kind::date:
        *out << "date(" << value.date()->timeIntervalSinceReferenceDate() << ")";
        break;
    // Only the size is shown, so two unequal values of the same length print alike.
    case PropertyList::Kind::data:
        *out << "data(" << value.data()->size() << " bytes)";
        break;
    case PropertyList::Kind::uid:
        *out << "UID(" << value.uid()->value << ")";
        break;
    }
}

} // namespace Foundation
