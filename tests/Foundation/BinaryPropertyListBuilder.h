#pragma once

// Hand-built binary property lists, for input that no writer makes: deep nesting, shared subtrees,
// cycles, cut-off files. Objects are given as their raw bytes, references already in place.

#include "Platform/Foundation/Coding/Data.h"

#include <cstdint>
#include <vector>

namespace FoundationTesting {

inline void appendBigEndian(Foundation::Data& out, std::uint64_t value, unsigned width)
{
    for (unsigned i = width; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A container marker with its count (small counts in the marker, larger ones as a following integer).
inline Foundation::Data containerHeader(std::uint8_t type, std::uint64_t count)
{
    Foundation::Data out;
    if (count < 15) {
        out.push_back(static_cast<std::uint8_t>(type << 4 | count));
    } else {
        out.push_back(static_cast<std::uint8_t>(type << 4 | 0x0F));
        out.push_back(0x13);
        appendBigEndian(out, count, 8);
    }
    return out;
}

inline Foundation::Data arrayObject(const std::vector<std::uint64_t>& references, unsigned referenceSize)
{
    Foundation::Data out = containerHeader(0xA, references.size());
    for (auto reference : references)
        appendBigEndian(out, reference, referenceSize);
    return out;
}

inline Foundation::Data binaryPropertyList(
    const std::vector<Foundation::Data>& objects, std::uint64_t topObject, unsigned referenceSize)
{
    Foundation::Data out { 'b', 'p', 'l', 'i', 's', 't', '0', '0' };
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    std::uint64_t tableOffset = out.size();
    for (auto offset : offsets)
        appendBigEndian(out, offset, 8);
    for (int i = 0; i < 6; ++i)
        out.push_back(0);
    out.push_back(8);
    out.push_back(static_cast<std::uint8_t>(referenceSize));
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, topObject, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

// Arrays nested `depth` deep around an empty array.
inline Foundation::Data nestedArrays(std::uint64_t depth)
{
    std::vector<Foundation::Data> objects;
    for (std::uint64_t i = 0; i < depth; ++i)
        objects.push_back(arrayObject({ i + 1 }, 4));
    objects.push_back(arrayObject({}, 4));
    return binaryPropertyList(objects, 0, 4);
}

// `levels` arrays that each hold the next one twice: tiny on disk, 2^levels values spelled out.
inline Foundation::Data doublingArrays(std::uint64_t levels)
{
    std::vector<Foundation::Data> objects;
    for (std::uint64_t i = 0; i < levels; ++i)
        objects.push_back(arrayObject({ i + 1, i + 1 }, 4));
    objects.push_back(arrayObject({}, 4));
    return binaryPropertyList(objects, 0, 4);
}

} // namespace FoundationTesting
