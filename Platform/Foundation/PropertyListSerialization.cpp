#include "Platform/Foundation/PropertyListSerialization.h"

#include "Platform/Foundation/ICUSupport.h"
#include "Platform/Foundation/PropertyListInputCheck.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string_view>
#include <vector>

namespace Foundation {

namespace {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

[[noreturn]] void readCorrupt(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListReadCorrupt, std::move(text));
}

[[noreturn]] void writeInvalid(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListWriteInvalid, std::move(text));
}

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
    if (value > std::numeric_limits<std::uint32_t>::max())
        readCorrupt("The property list holds a UID beyond 32 bits.");
    return UID { value };
}

PropertyList fromNode(plist_t node);

PropertyList::Dictionary fromDictionary(plist_t node)
{
    PropertyList::Dictionary entries;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        if (!value)
            break;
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
            auto uid = entries.find("CF$UID");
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
        if (seconds == std::numeric_limits<std::int32_t>::min()
            || seconds == std::numeric_limits<std::int32_t>::max())
            readCorrupt("The property list holds a date outside the years 1933 to 2068, which cannot be read "
                        "exactly.");
        // libplist keeps the fraction of a date before 2001 without its sign.
        double fraction = std::abs(microseconds) / 1e6;
        return Date(seconds < 0 ? seconds - fraction : seconds + fraction);
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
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

void checkWritableText(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
        writeInvalid("A string with a NUL character cannot be written to a property list without loss.");
    if (!PropertyListInputCheck::isValidUTF8(text))
        writeInvalid("A string that is not valid UTF-8 cannot be written to a property list.");
}

// A date as the readers keep it: whole seconds since 2001 and microseconds, both with the date's
// sign, refused outside the range libplist reads back.
struct WritableDate {
    std::int32_t seconds;
    std::int32_t microseconds;
};

WritableDate writableDate(Date date)
{
    double seconds = date.timeIntervalSinceReferenceDate();
    if (!PropertyListInputCheck::isDateInLibraryRange(seconds))
        writeInvalid(
            "A date outside the years 1933 to 2068 cannot be written to a property list without loss.");
    double whole = std::trunc(seconds);
    return { static_cast<std::int32_t>(whole),
        static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6)) };
}

void checkWritableUID(UID uid)
{
    if (uid.value > std::numeric_limits<std::uint32_t>::max())
        writeInvalid("A UID beyond 32 bits cannot be written to a property list.");
}

// The binary format ("bplist00"), written here rather than by libplist: its writer builds a node
// tree and a 4,096-bucket table for every list, however small (writing the dozen values of each
// number item of an engine state took over half the time of archiving the state), and grows
// quadratic once objects outnumber the buckets. Equal strings, numbers, dates, data and UIDs are
// written once, as the platform does (a key and an equal string value are one object); arrays and
// dictionaries each get their own. Objects are numbered depth first from the root, object 0.
class BinaryWriter {
public:
    Data write(const PropertyList& root)
    {
        // Room for every value once (equal ones share an object), so nothing grows on the way.
        std::size_t values = 0;
        std::size_t references = 0;
        measure(root, values, references);
        m_objects.reserve(values);
        m_references.reserve(references);
        m_shared.assign(std::bit_ceil(std::max<std::size_t>(values * 2, 16)), 0);
        add(root);
        const auto count = m_objects.size();
        m_referenceSize = bytesFor(count - 1);
        // At most: the header, for each object a marker, a count or number of up to nine bytes and
        // an offset, its references, the text (twice its UTF-8 length as UTF-16) and data, and the
        // trailer. Written through a cursor, then cut to what was written.
        Data bytes(8 + count * 18 + m_references.size() * m_referenceSize + m_payload + 32);
        m_out = bytes.data();
        putBytes(reinterpret_cast<const std::uint8_t*>("bplist00"), 8);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(count);
        for (const auto& object : m_objects) {
            offsets.push_back(static_cast<std::uint64_t>(m_out - bytes.data()));
            writeObject(object);
        }
        const auto tableOffset = static_cast<std::uint64_t>(m_out - bytes.data());
        const unsigned offsetSize = bytesFor(tableOffset);
        for (auto offset : offsets)
            putBigEndian(offset, offsetSize);
        // The trailer: six unused bytes (the last one the sort version), the two sizes, the object
        // count, the top object and where the offset table starts.
        putBigEndian(0, 6);
        put(static_cast<std::uint8_t>(offsetSize));
        put(static_cast<std::uint8_t>(m_referenceSize));
        putBigEndian(count, 8);
        putBigEndian(0, 8);
        putBigEndian(tableOffset, 8);
        bytes.resize(static_cast<std::size_t>(m_out - bytes.data()));
        return bytes;
    }

private:
    // A value to write, or the text of a string or of a dictionary's key. A container's references
    // are the slice of m_references from `first` (a dictionary's keys, then its values); a value
    // written once for all its equals keeps what tells it from the others (`tag`, `bits`, `bytes`).
    struct Object {
        const PropertyList* value = nullptr;
        const std::string* text = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        PropertyList::Kind tag = PropertyList::Kind::dictionary;
        std::uint64_t bits = 0;
        std::string_view bytes;
    };

    // The values of the tree, keys included, and the references its containers hold.
    static void measure(const PropertyList& value, std::size_t& values, std::size_t& references)
    {
        ++values;
        if (const auto* entries = value.dictionary()) {
            values += entries->size();
            references += entries->size() * 2;
            for (const auto& entry : *entries)
                measure(entry.second, values, references);
        } else if (const auto* items = value.array()) {
            references += items->size();
            for (const auto& item : *items)
                measure(item, values, references);
        }
    }

    static unsigned bytesFor(std::uint64_t value)
    {
        if (value <= 0xFF)
            return 1;
        if (value <= 0xFFFF)
            return 2;
        if (value <= 0xFFFFFFFF)
            return 4;
        return 8;
    }

    std::uint64_t add(const PropertyList& value)
    {
        switch (value.kind()) {
        case PropertyList::Kind::dictionary: {
            const auto& entries = *value.dictionary();
            std::uint64_t index = addContainer(value, entries.size() * 2);
            std::size_t slot = m_objects[index].first;
            for (const auto& entry : entries)
                m_references[slot++] = addString(entry.first, nullptr);
            for (const auto& entry : entries)
                m_references[slot++] = add(entry.second);
            return index;
        }
        case PropertyList::Kind::array: {
            const auto& items = *value.array();
            std::uint64_t index = addContainer(value, items.size());
            std::size_t slot = m_objects[index].first;
            for (const auto& item : items)
                m_references[slot++] = add(item);
            return index;
        }
        case PropertyList::Kind::string:
            return addString(*value.string(), &value);
        case PropertyList::Kind::data:
            return addShared({ &value, nullptr, 0, 0, value.kind(), 0, stringView(*value.data()) });
        case PropertyList::Kind::integer:
            return addShared(
                { &value, nullptr, 0, 0, value.kind(), static_cast<std::uint64_t>(*value.integer()) });
        case PropertyList::Kind::real:
            return addShared(
                { &value, nullptr, 0, 0, value.kind(), std::bit_cast<std::uint64_t>(*value.real()) });
        case PropertyList::Kind::boolean:
            return addShared({ &value, nullptr, 0, 0, value.kind(), *value.boolean() ? 1u : 0u });
        case PropertyList::Kind::date: {
            auto [seconds, microseconds] = writableDate(*value.date());
            double written = seconds + microseconds / 1e6;
            return addShared({ &value, nullptr, 0, 0, value.kind(), std::bit_cast<std::uint64_t>(written) });
        }
        case PropertyList::Kind::uid:
            checkWritableUID(*value.uid());
            return addShared({ &value, nullptr, 0, 0, value.kind(), value.uid()->value });
        }
        writeInvalid("The value cannot be written to a property list.");
    }

    // A new object with room for its references (filled by the caller, as its children are added).
    std::uint64_t addContainer(const PropertyList& value, std::size_t count)
    {
        m_objects.push_back({ &value, nullptr, m_references.size(), count });
        m_references.resize(m_references.size() + count);
        return m_objects.size() - 1;
    }

    // A key or a string value: `value` is null for a key. Both are the same kind of object.
    std::uint64_t addString(const std::string& text, const PropertyList* value)
    {
        auto count = m_objects.size();
        auto index = addShared({ value, &text, 0, 0, PropertyList::Kind::string, 0, text });
        if (index == count)
            checkWritableText(text);
        return index;
    }

    static std::uint64_t hashOf(const Object& object)
    {
        std::uint64_t hash = object.bits ^ (static_cast<std::uint64_t>(object.tag) << 56);
        if (!object.bytes.empty())
            hash ^= std::hash<std::string_view>()(object.bytes);
        // Spreads the bits of small integers and UIDs over the table.
        return hash * 0x9E3779B97F4A7C15ull;
    }

    // The object of an equal value written before, or `object` as a new one. An open-addressing
    // table of object indexes plus one (0 is an empty slot), sized in `write` for at least twice
    // the values of the tree, so at most half full.
    std::uint64_t addShared(const Object& object)
    {
        std::size_t mask = m_shared.size() - 1;
        for (std::size_t slot = hashOf(object) >> 32 & mask;; slot = (slot + 1) & mask) {
            std::uint32_t entry = m_shared[slot];
            if (entry == 0) {
                m_objects.push_back(object);
                m_payload += object.tag == PropertyList::Kind::string ? 2 * object.bytes.size()
                                                                      : object.bytes.size();
                m_shared[slot] = static_cast<std::uint32_t>(m_objects.size());
                return m_objects.size() - 1;
            }
            const Object& other = m_objects[entry - 1];
            if (other.tag == object.tag && other.bits == object.bits && other.bytes == object.bytes)
                return entry - 1;
        }
    }

    void put(std::uint8_t byte) { *m_out++ = byte; }

    void putBytes(const std::uint8_t* bytes, std::size_t count)
    {
        if (count > 0)
            std::memcpy(m_out, bytes, count);
        m_out += count;
    }

    void putBigEndian(std::uint64_t value, unsigned width)
    {
        for (unsigned i = width; i > 0; --i, value >>= 8)
            m_out[i - 1] = static_cast<std::uint8_t>(value);
        m_out += width;
    }

    // An unsigned integer in its smallest width: 1, 2, 4 or 8 bytes (the exponent in the marker).
    void putInteger(std::uint64_t value)
    {
        unsigned width = bytesFor(value);
        put(static_cast<std::uint8_t>(0x10 | std::countr_zero(width)));
        putBigEndian(value, width);
    }

    // A marker with its count: in the low nibble below 15, else an integer that follows.
    void putMarker(std::uint8_t type, std::uint64_t count)
    {
        if (count < 15) {
            put(static_cast<std::uint8_t>(type | count));
        } else {
            put(static_cast<std::uint8_t>(type | 0x0F));
            putInteger(count);
        }
    }

    void putReal(std::uint8_t marker, double value)
    {
        put(marker);
        putBigEndian(std::bit_cast<std::uint64_t>(value), 8);
    }

    void writeString(const std::string& text)
    {
        bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii) {
            putMarker(0x50, text.size());
            putBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            return;
        }
        // Any other text as UTF-16, big-endian (the text is valid UTF-8, checked when it was added).
        icu::UnicodeString wide = fromUTF8(text);
        putMarker(0x60, static_cast<std::uint64_t>(wide.length()));
        for (int32_t i = 0; i < wide.length(); ++i)
            putBigEndian(wide.charAt(i), 2);
    }

    void writeObject(const Object& object)
    {
        if (object.text) {
            writeString(*object.text);
            return;
        }
        const PropertyList& value = *object.value;
        switch (value.kind()) {
        case PropertyList::Kind::dictionary:
        case PropertyList::Kind::array: {
            bool dictionary = value.isDictionary();
            putMarker(dictionary ? 0xD0 : 0xA0, dictionary ? object.count / 2 : object.count);
            for (std::size_t i = 0; i < object.count; ++i)
                putBigEndian(m_references[object.first + i], m_referenceSize);
            return;
        }
        case PropertyList::Kind::integer: {
            // Negative values take all eight bytes, which readers take as signed.
            auto integer = *value.integer();
            if (integer < 0) {
                put(0x13);
                putBigEndian(static_cast<std::uint64_t>(integer), 8);
            } else {
                putInteger(static_cast<std::uint64_t>(integer));
            }
            return;
        }
        case PropertyList::Kind::real:
            putReal(0x23, *value.real());
            return;
        case PropertyList::Kind::boolean:
            put(*value.boolean() ? 0x09 : 0x08);
            return;
        case PropertyList::Kind::date: {
            auto [seconds, microseconds] = writableDate(*value.date());
            putReal(0x33, seconds + microseconds / 1e6);
            return;
        }
        case PropertyList::Kind::data: {
            const Data& bytes = *value.data();
            putMarker(0x40, bytes.size());
            putBytes(bytes.data(), bytes.size());
            return;
        }
        case PropertyList::Kind::uid: {
            auto uid = value.uid()->value;
            unsigned width = bytesFor(uid);
            put(static_cast<std::uint8_t>(0x80 | (width - 1)));
            putBigEndian(uid, width);
            return;
        }
        case PropertyList::Kind::string:
            break; // written as its text, above
        }
    }

    std::vector<Object> m_objects;
    std::vector<std::uint64_t> m_references;
    std::vector<std::uint32_t> m_shared;
    // The bytes of the data written and twice those of the texts.
    std::size_t m_payload = 0;
    unsigned m_referenceSize = 1;
    std::uint8_t* m_out = nullptr;
};

PlistPointer toNode(const PropertyList& value)
{
    switch (value.kind()) {
    case PropertyList::Kind::dictionary: {
        PlistPointer node(plist_new_dict());
        for (const auto& [key, entry] : *value.dictionary()) {
            checkWritableText(key);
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
        auto [whole, microseconds] = writableDate(*value.date());
        return PlistPointer(plist_new_date(whole, microseconds));
    }
    case PropertyList::Kind::data: {
        const Data& bytes = *value.data();
        return PlistPointer(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case PropertyList::Kind::uid:
        checkWritableUID(*value.uid());
        return PlistPointer(plist_new_uid(value.uid()->value));
    }
    writeInvalid("The value cannot be written to a property list.");
}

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
    if (data.size() > limits.maximumInputSize || data.size() > std::numeric_limits<std::uint32_t>::max())
        readCorrupt(fmt::format("The property list is larger than {} bytes.", limits.maximumInputSize));
    if (data.empty())
        readCorrupt("The data is empty, not a property list.");
    plist_t root = nullptr;
    auto* bytes = reinterpret_cast<const char*>(data.data());
    auto length = static_cast<std::uint32_t>(data.size());
    if (isBinary(data)) {
        PropertyListInputCheck::checkBinary(data, limits);
        format = PropertyListFormat::binary;
        plist_from_bin(bytes, length, &root);
    } else {
        PropertyListInputCheck::checkXML(data, limits);
        format = PropertyListFormat::xml;
        plist_from_xml(bytes, length, &root);
    }
    PlistPointer owner(root);
    if (!root)
        readCorrupt("The data is not a property list in the binary or XML format.");
    return fromNode(root);
}

Data PropertyListSerialization::data(const PropertyList& propertyList, PropertyListFormat format)
{
    if (format == PropertyListFormat::binary)
        return BinaryWriter().write(propertyList);
    PlistPointer root = toNode(propertyList);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &bytes, &length);
    if (!bytes)
        writeInvalid("The property list could not be written.");
    auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
    Data result(begin, begin + length);
    plist_to_xml_free(bytes);
    return result;
}

std::string PropertyListSerialization::xmlString(const PropertyList& propertyList)
{
    Data bytes = data(propertyList, PropertyListFormat::xml);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Foundation
