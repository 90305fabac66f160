#pragma once

#include "Platform/Foundation/Coding/CocoaError.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Foundation {

// Bounds on a property list read from outside. The binary format can share one object between many
// references and nest without end; both are measured before anything is built.
struct PropertyListReadLimits {
    std::size_t maximumInputSize = std::size_t { 64 } * 1024 * 1024;
    // Containers inside containers, the root counting as 1.
    std::size_t maximumDepth = 512;
    // Values of the tree once shared references are spelled out.
    std::size_t maximumNodeCount = 4'000'000;
};

// Reads and writes property lists in the platform's binary ("bplist00") and XML formats: libplist
// reads both and writes XML, the binary form is written by BinaryPropertyListWriter.h (in time linear
// in the tree). Dates keep microseconds in the binary format (libplist truncates to them) and whole
// seconds in XML.
//
// Refusals are Foundation::Error values of the Cocoa domain: propertyListReadCorrupt for input that is
// malformed, too large, too deep or holds what the tree cannot keep exactly (a string with a NUL
// character, a date outside the years 1933 to 2068, text that is not UTF-8, a UID beyond 32 bits);
// propertyListWriteInvalid
// for a tree that cannot be written without loss (the same strings and dates).
class PropertyListSerialization {
public:
    enum class PropertyListFormat { binary, xml };

    // Binary input is told apart by its "bplist00" mark; anything else is read as XML. In XML, a
    // dictionary whose only entry is an integer under "CF$UID" is a UID, as the platform writes it.
    static PropertyList propertyList(
        std::span<const std::uint8_t> data, const PropertyListReadLimits& limits = {});
    static PropertyList propertyList(std::span<const std::uint8_t> data, PropertyListFormat& format,
        const PropertyListReadLimits& limits = {});

    static Data data(
        const PropertyList& propertyList, PropertyListFormat format = PropertyListFormat::binary);
    // The XML form as text, for logs and tests.
    static std::string xmlString(const PropertyList& propertyList);
};

} // namespace Foundation
