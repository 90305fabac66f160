/*
 * Reads typed values out of a property-list tree and reports what does not fit. Decoder checks
 * that a value is a dictionary or an array before handing out a container over it; the containers
 * look up entries and extend the coding path, and the primitive reads at the bottom convert single
 * values. Containers point into the tree instead of copying it, so the tree must outlive them.
 * Errors carry the path gathered on the way down.
 */
#include "Platform/Foundation/Decoder.h"

#include <cmath>
#include <fmt/format.h>

namespace Foundation {

namespace {

// The components "items", "Index 2" and "price" read as "items.Index 2.price", in quotes.
std::string describe(const std::vector<std::string>& path)
{
    if (path.empty())
        return "the top level";
    return fmt::format("\"{}\"", fmt::join(path, "."));
}

// Looks at the first letter only, so the kind's name must not be empty.
std::string article(PropertyList::Kind kind)
{
    auto name = PropertyList::kindName(kind);
    bool vowel = name.front() == 'a' || name.front() == 'i' || name.front() == 'U';
    return fmt::format("{} {}", vowel ? "an" : "a", name);
}

// Does not return, which lets the callers dereference their pointer or optional right after the
// check.
[[noreturn]] void typeMismatch(
    const PropertyList& value, std::string_view expected, const std::vector<std::string>& path)
{
    throw CocoaError::error(CocoaError::coderReadCorrupt,
        fmt::format("Expected to decode {} at {} but found {} instead.", expected, describe(path),
            article(value.kind())));
}

[[noreturn]] void valueNotFound(std::string text)
{
    throw CocoaError::error(CocoaError::coderValueNotFound, std::move(text));
}

// Works on a copy: the container's own path stays unchanged for the next child.
std::vector<std::string> extended(const std::vector<std::string>& path, std::string component)
{
    std::vector<std::string> result = path;
    result.push_back(std::move(component));
    return result;
}

// Tries the integer first, so that a large one is printed exactly and not through a double. A
// value that is no number prints as 0.
std::string numberText(const PropertyList& value)
{
    if (auto integer = value.integer())
        return std::to_string(*integer);
    return fmt::format("{}", value.real().value_or(0));
}

} // namespace

namespace CodingPrimitives {

void failRange(const PropertyList& value, std::string_view typeName, const std::vector<std::string>& path)
{
    throw CocoaError::error(CocoaError::coderReadCorrupt,
        fmt::format("Parsed property list number <{}> at {} does not fit in {}.", numberText(value),
            describe(path), typeName));
}

void decode(const PropertyList& value, bool& result, const std::vector<std::string>& path)
{
    auto flag = value.boolean();
    if (!flag)
        typeMismatch(value, "Bool", path);
    result = *flag;
}

// Integers pass straight through. A real must be whole and in range: 3.0 reads as 3, while 3.5 is
// reported as not fitting.
void decode(const PropertyList& value, std::int64_t& result, const std::vector<std::string>& path)
{
    if (auto integer = value.integer()) {
        result = *integer;
        return;
    }
    // The range is tested before the cast, which is undefined for a real outside it. The lower
    // bound, -2^63, is itself an Int64, but the upper bound, 2^63, is one too many, hence the
    // strict comparison. NaN fails because it never equals itself, infinity because of the bounds.
    if (auto real = value.real()) {
        // An integral real within range reads as that integer.
        if (std::trunc(*real) == *real && *real >= -9223372036854775808.0 && *real < 9223372036854775808.0) {
            result = static_cast<std::int64_t>(*real);
            return;
        }
        failRange(value, "Int64", path);
    }
    typeMismatch(value, "an integer", path);
}

// A stored integer of -1 comes out as 18446744073709551615, whereas a real of -1.0 is rejected.
void decode(const PropertyList& value, std::uint64_t& result, const std::vector<std::string>& path)
{
    if (auto integer = value.integer()) {
        // The binary format keeps unsigned values above the signed range by their bits.
        result = static_cast<std::uint64_t>(*integer);
        return;
    }
    if (auto real = value.real()) {
        // The upper bound is 2^64, the first value past the range, so it is excluded.
        if (std::trunc(*real) == *real && *real >= 0 && *real < 18446744073709551616.0) {
            result = static_cast<std::uint64_t>(*real);
            return;
        }
        failRange(value, "UInt64", path);
    }
    typeMismatch(value, "an integer", path);
}

// An integer is accepted too and rounds when it needs more than 53 bits: 9007199254740993 becomes
// 9007199254740992.
void decode(const PropertyList& value, double& result, const std::vector<std::string>& path)
{
    if (auto real = value.real()) {
        result = *real;
        return;
    }
    if (auto integer = value.integer()) {
        result = static_cast<double>(*integer);
        return;
    }
    typeMismatch(value, "Double", path);
}

void decode(const PropertyList& value, float& result, const std::vector<std::string>& path)
{
    double wide = 0;
    if (auto real = value.real())
        wide = *real;
    else if (auto integer = value.integer())
        wide = static_cast<double>(*integer);
    else
        typeMismatch(value, "Float", path);
    // Only a finite value can be too large: 1e39 fails, while infinity and NaN pass through. Lost
    // digits are not an error.
    if (std::isfinite(wide) && std::abs(wide) > std::numeric_limits<float>::max())
        failRange(value, "Float", path);
    result = static_cast<float>(wide);
}

void decode(const PropertyList& value, std::string& result, const std::vector<std::string>& path)
{
    // Null means a value of another kind. Otherwise the text is copied, so the result does not
    // depend on the tree.
    auto* text = value.string();
    if (!text)
        typeMismatch(value, "String", path);
    result = *text;
}

void decode(const PropertyList& value, Data& result, const std::vector<std::string>& path)
{
    auto* bytes = value.data();
    if (!bytes)
        typeMismatch(value, "Data", path);
    result = *bytes;
}

void decode(const PropertyList& value, Date& result, const std::vector<std::string>& path)
{
    auto date = value.date();
    if (!date)
        typeMismatch(value, "Date", path);
    result = *date;
}

} // namespace CodingPrimitives

KeyedDecodingContainer Decoder::container() const
{
    auto* entries = m_value->dictionary();
    if (!entries)
        typeMismatch(*m_value, "a dictionary", m_codingPath);
    return KeyedDecodingContainer(*entries, m_codingPath);
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() const
{
    auto* elements = m_value->array();
    if (!elements)
        typeMismatch(*m_value, "an array", m_codingPath);
    return UnkeyedDecodingContainer(*elements, m_codingPath);
}

// Makes no check of its own; the kind is tested when the container decodes.
SingleValueDecodingContainer Decoder::singleValueContainer() const
{
    return SingleValueDecodingContainer(*m_value, m_codingPath);
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_entries->size());
    for (const auto& [key, value] : *m_entries)
        keys.push_back(key);
    return keys;
}

// The error names the key and the path of the container that lacks it. The reference returned
// points into the tree.
const PropertyList& KeyedDecodingContainer::entry(std::string_view key) const
{
    auto found = m_entries->find(key);
    if (found == m_entries->end())
        valueNotFound(fmt::format("No value for key \"{}\" at {}.", key, describe(m_codingPath)));
    return found->second;
}

std::vector<std::string> KeyedDecodingContainer::path(std::string_view key) const
{
    return extended(m_codingPath, std::string(key));
}

// The temporary Decoder applies the same dictionary check as at the top level. It may go away
// afterwards, because the container keeps its own path and points to the tree, not to the Decoder.
KeyedDecodingContainer KeyedDecodingContainer::nestedContainer(std::string_view key) const
{
    return Decoder(entry(key), path(key)).container();
}

UnkeyedDecodingContainer KeyedDecodingContainer::nestedUnkeyedContainer(std::string_view key) const
{
    return Decoder(entry(key), path(key)).unkeyedContainer();
}

// Moves on only after the end check, so a failed call leaves the position as it was. After a
// success the element returned is at m_index - 1.
const PropertyList& UnkeyedDecodingContainer::next()
{
    if (isAtEnd())
        valueNotFound(fmt::format("Unkeyed container at {} is at its end ({} elements).",
            describe(m_codingPath), m_elements->size()));
    return (*m_elements)[m_index++];
}

std::vector<std::string> UnkeyedDecodingContainer::path(std::size_t index) const
{
    return extended(m_codingPath, "Index " + std::to_string(index));
}

KeyedDecodingContainer UnkeyedDecodingContainer::nestedContainer()
{
    // A statement of its own, because next() changes m_index and the order in which arguments are
    // evaluated is not fixed. The element counts as read even if it turns out not to be a
    // dictionary.
    const PropertyList& value = next();
    return Decoder(value, path(m_index - 1)).container();
}

UnkeyedDecodingContainer UnkeyedDecodingContainer::nestedUnkeyedContainer()
{
    const PropertyList& value = next();
    return Decoder(value, path(m_index - 1)).unkeyedContainer();
}

} // namespace Foundation
