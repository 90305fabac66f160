/*
 * Converts between PropertyList trees and property-list bytes. Reading checks the size, picks the
 * format from the first eight bytes, has PropertyListInputCheck measure the raw bytes and only
 * then lets libplist build its nodes, which fromNode copies into a PropertyList by recursion.
 * Writing XML runs the other way: toNode builds libplist nodes that plist_to_xml prints, while the
 * binary form bypasses libplist and goes to binaryPropertyListData. Refusals are thrown from deep
 * inside the recursion, so nodes, iterators and keys sit in owning handles meanwhile.
 */
#include "Platform/Foundation/Coding/PropertyListSerialization.h"

#include "Platform/Foundation/Coding/BinaryPropertyListWriter.h"
#include "Platform/Foundation/Coding/PropertyListInputCheck.h"
#include "Platform/Swift/CHandlesPlist.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <memory>

namespace Foundation {

namespace {

using PlistPointer = Swift::PlistHandle;

// Being [[noreturn]] lets a function that returns a value end in this call, as the default case of
// fromNode does.
[[noreturn]] void readCorrupt(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListReadCorrupt, std::move(text));
}

[[noreturn]] void writeInvalid(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListWriteInvalid, std::move(text));
}

// Copies by the given length, not up to the first NUL, so an inner NUL reaches the check instead
// of silently cutting the text. A null pointer gives an empty string whatever the length says.
std::string readText(const char* text, std::uint64_t length)
{
    std::string value(text ? text : "", text ? length : 0);
    if (value.find('\0') != std::string::npos)
        readCorrupt("The property list holds a string with a NUL character, which cannot be read exactly.");
    if (!PropertyListInputCheck::isValidUTF8(value))
        readCorrupt("The property list holds a string that is not valid UTF-8.");
    return value;
}

// UIDs are 32-bit in the platform's archives, and libplist writes no more than that.
UID checkedUID(std::uint64_t value)
{
    // 4294967295 is the largest value that passes.
    if (value > std::numeric_limits<std::uint32_t>::max())
        readCorrupt("The property list holds a UID beyond 32 bits.");
    return UID { value };
}

// Declared ahead because fromDictionary and fromNode call each other. They recurse once per nested
// container, so the depth limit enforced by the input check also bounds the stack used here.
PropertyList fromNode(plist_t node);

PropertyList::Dictionary fromDictionary(plist_t node)
{
    PropertyList::Dictionary entries;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    // The iterator is the caller's to free; the owner does so even when readText or fromNode
    // throws halfway through.
    std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        // Each key is a fresh copy that must be freed, whereas the value still belongs to the
        // dictionary node and must not be.
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        // A null value marks the end of the dictionary; an empty one ends on the first pass.
        if (!value)
            break;
        // The length comes from strlen, so for keys only the UTF-8 check can refuse anything here.
        std::string name = readText(key, key ? std::strlen(key) : 0);
        entries.insert_or_assign(std::move(name), fromNode(value));
    }
    return entries;
}

PropertyList fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        auto entries = fromDictionary(node);
        // The XML form spells a UID as a one-entry dictionary.
        if (entries.size() == 1) {
            // A dictionary with other entries beside this key, or with a value here that is not an
            // integer, stays a dictionary.
            auto uid = entries.find("CF$UID");
            // A negative integer turns huge in the cast (-1 becomes 18446744073709551615), so
            // checkedUID refuses it.
            if (uid != entries.end() && uid->second.isInteger())
                return checkedUID(static_cast<std::uint64_t>(*uid->second.integer()));
        }
        return entries;
    }
    case PLIST_ARRAY: {
        PropertyList::Array items;
        items.reserve(plist_array_get_size(node));
        // Walked with an iterator: libplist finds an item by its index by walking the list from its
        // start, so reading by index would be quadratic in the array's length.
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, iterator, &item);
            if (!item)
                break;
            // The item is only borrowed from the array node; fromNode copies what it needs.
            items.push_back(fromNode(item));
        }
        return items;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return readText(text, length);
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The 64 bits arrive unsigned and are reread as signed: 18446744073709551615 comes out as
        // -1.
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Both ends of the 32-bit range count as out of range, so a date falling in exactly one of
        // those two seconds is refused as well.
        if (seconds == std::numeric_limits<std::int32_t>::min()
            || seconds == std::numeric_limits<std::int32_t>::max())
            readCorrupt("The property list holds a date outside the years 1933 to 2068, which cannot be read "
                        "exactly.");
        // libplist keeps the fraction of a date before 2001 without its sign.
        double fraction = std::abs(microseconds) / 1e6;
        // The fraction must move away from zero on both sides: -1 second with 500000 microseconds
        // gives -1.5, not -0.5. With 0 seconds the sign cannot be recovered, which is why the
        // input checks leave out the last second before 2001.
        return Date(seconds < 0 ? seconds - fraction : seconds + fraction);
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        // Returns early so that no range is built from a null pointer.
        if (!bytes || length == 0)
            return Data();
        auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return Data(begin, begin + length);
    }
    case PLIST_UID: {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return checkedUID(value);
    }
    default:
        readCorrupt("The property list holds a value of an unknown kind.");
    }
}

// toNode hands text to libplist as a C string, which ends at the first NUL: "a", NUL, "b" would be
// stored as just "a". Dictionary keys need this check as much as string values do.
void checkWritableText(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        writeInvalid("A string with a NUL character cannot be written to a property list without loss.");
    if (!PropertyListInputCheck::isValidUTF8(text))
        writeInvalid("A string that is not valid UTF-8 cannot be written to a property list.");
}

// Builds the libplist node for a value and, by recursion, for all it contains. The returned handle
// owns the whole subtree, so when a nested value is refused, the containers built so far are freed
// as the exception passes.
PlistPointer toNode(const PropertyList& value)
{
    switch (value.kind()) {
    case PropertyList::Kind::dictionary: {
        PlistPointer node(plist_new_dict());
        for (const auto& [key, entry] : *value.dictionary()) {
            checkWritableText(key);
            // The dictionary node takes ownership of the entry, so the handle must let go of it or
            // it would be freed twice. The array case does the same.
            plist_dict_set_item(node.get(), key.c_str(), toNode(entry).release());
        }
        return node;
    }
    case PropertyList::Kind::array: {
        PlistPointer node(plist_new_array());
        for (const auto& item : *value.array())
            plist_array_append_item(node.get(), toNode(item).release());
        return node;
    }
    case PropertyList::Kind::string:
        checkWritableText(*value.string());
        return PlistPointer(plist_new_string(value.string()->c_str()));
    case PropertyList::Kind::integer:
        return PlistPointer(plist_new_uint(static_cast<std::uint64_t>(*value.integer())));
    case PropertyList::Kind::real:
        return PlistPointer(plist_new_real(*value.real()));
    case PropertyList::Kind::boolean:
        return PlistPointer(plist_new_bool(*value.boolean() ? 1 : 0));
    case PropertyList::Kind::date: {
        double seconds = value.date()->timeIntervalSinceReferenceDate();
        // Must come before the casts below: converting a double that does not fit into 32 bits is
        // undefined.
        if (!PropertyListInputCheck::isDateInLibraryRange(seconds))
            writeInvalid(
                "A date outside the years 1933 to 2068 cannot be written to a property list without loss.");
        // Truncating toward zero gives both parts the same sign: -1.25 splits into -1 second and
        // -250000 microseconds, which fromNode joins again by magnitude.
        double whole = std::trunc(seconds);
        auto microseconds = static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6));
        return PlistPointer(plist_new_date(static_cast<std::int32_t>(whole), microseconds));
    }
    case PropertyList::Kind::data: {
        const Data& bytes = *value.data();
        return PlistPointer(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case PropertyList::Kind::uid:
        if (value.uid()->value > std::numeric_limits<std::uint32_t>::max())
            writeInvalid("A UID beyond 32 bits cannot be written to a property list.");
        return PlistPointer(plist_new_uid(value.uid()->value));
    }
    writeInvalid("The value cannot be written to a property list.");
}

// The size is tested first so that the comparison cannot read past the end of short input. The
// mark includes the version digits, so a "bplist" with other digits takes the XML path.
bool isBinary(std::span<const std::uint8_t> data)
{
    return data.size() >= 8 && std::memcmp(data.data(), "bplist00", 8) == 0;
}

} // namespace

PropertyList PropertyListSerialization::propertyList(
    std::span<const std::uint8_t> data, const PropertyListReadLimits& limits)
{
    PropertyListFormat format;
    return propertyList(data, format, limits);
}

PropertyList PropertyListSerialization::propertyList(
    std::span<const std::uint8_t> data, PropertyListFormat& format, const PropertyListReadLimits& limits)
{
    // The 32-bit bound holds even if the caller raises maximumInputSize, because libplist takes
    // the length as a 32-bit number and the cast below would cut a larger one.
    if (data.size() > limits.maximumInputSize || data.size() > std::numeric_limits<std::uint32_t>::max())
        readCorrupt(fmt::format("The property list is larger than {} bytes.", limits.maximumInputSize));
    if (data.empty())
        readCorrupt("The data is empty, not a property list.");
    plist_t root = nullptr;
    auto* bytes = reinterpret_cast<const char*>(data.data());
    auto length = static_cast<std::uint32_t>(data.size());
    if (isBinary(data)) {
        PropertyListInputCheck::checkBinary(data, limits);
        // Set after the check but before parsing, so it can already have changed when a later step
        // throws.
        format = PropertyListFormat::binary;
        plist_from_bin(bytes, length, &root);
    } else {
        PropertyListInputCheck::checkXML(data, limits);
        format = PropertyListFormat::xml;
        plist_from_xml(bytes, length, &root);
    }
    // Frees the whole node tree on leaving, whether fromNode returns or throws; the result keeps
    // no pointer into it.
    PlistPointer owner(root);
    // A root still null is how a failed parse shows here, for both formats.
    if (!root)
        readCorrupt("The data is not a property list in the binary or XML format.");
    return fromNode(root);
}

Data PropertyListSerialization::data(const PropertyList& propertyList, PropertyListFormat format)
{
    if (format == PropertyListFormat::binary)
        return binaryPropertyListData(propertyList);
    PlistPointer root = toNode(propertyList);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    if (!bytes)
        writeInvalid("The property list could not be written.");
    auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
    Data result(begin, begin + length);
    // The buffer belongs to libplist and goes back through its own function, once the bytes have
    // been copied.
    plist_to_xml_free(bytes);
    return result;
}

std::string PropertyListSerialization::xmlString(const PropertyList& propertyList)
{
    Data bytes = data(propertyList, PropertyListFormat::xml);
    // XML bytes become characters one for one, with no change of encoding.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Foundation
