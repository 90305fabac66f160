/*
 * Serialises a property-list tree into one byte buffer. A first walk counts the tree to size the
 * vectors, a second gives each object an index and fills a flat list of references, and a loop
 * then emits the objects in index order while noting their offsets for the table and trailer.
 * Invalid values throw during the second walk, before a byte is emitted. Objects and lookup tables
 * point into the caller's tree instead of copying it, so the tree must stay alive and unchanged
 * until the write ends.
 */
#include "Platform/Foundation/Coding/BinaryPropertyListWriter.h"

#include "Platform/Foundation/Coding/CocoaError.h"
#include "Platform/Foundation/Coding/PropertyListInputCheck.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Foundation {

namespace {

[[noreturn]] void binaryWriteInvalid(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListWriteInvalid, std::move(text));
}

void checkBinaryWritableText(std::string_view text)
{
    // NUL is valid UTF-8, so the check below would let it through.
    if (text.find('\0') != std::string_view::npos)
        binaryWriteInvalid(
            "A string with a NUL character cannot be written to a property list without loss.");
    if (!PropertyListInputCheck::isValidUTF8(text))
        binaryWriteInvalid("A string that is not valid UTF-8 cannot be written to a property list.");
}

// The bytes an unsigned value needs: 1, 2, 4 or 8.
int bytesFor(std::uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    // Widths are powers of two, so a value that needs three bytes takes four: 65535 gives 2, 65536
    // gives 4.
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

// Integer markers store the width as an exponent: 1, 2, 4 and 8 bytes give 0, 1, 2 and 3. The
// trailing-zero count is the logarithm only for a power of two, which bytesFor guarantees.
int log2Of(int bytes)
{
    return std::countr_zero(static_cast<unsigned>(bytes));
}

// One object of the file: a string (keys are no values of the tree), another scalar (by its value
// in the tree) or a container (its references).
struct BinaryObject {
    // Exactly one of value and text is set: strings have only text, everything else only value.
    const PropertyList* value = nullptr;
    const std::string* text = nullptr;
    std::size_t firstReference = 0; // into the writer's list of references
    std::size_t count = 0; // entries of a container
};

// The date as libplist keeps it, whole seconds and microseconds, so that it reads back the same.
double storedSeconds(double seconds)
{
    // Truncation is towards zero, so the fraction keeps the sign of the input: 1.2345678 splits
    // into 1 and 234567.8 microseconds, and comes back as 1.234568.
    const double whole = std::trunc(seconds);
    return whole + static_cast<double>(std::lround((seconds - whole) * 1e6)) / 1e6;
}

// Holds the state of a single write. The tables are not cleared and the buffer is moved out at the
// end, so each tree needs a new writer.
class BinaryPropertyListWriter {
public:
    Data write(const PropertyList& root)
    {
        TreeCount count;
        countTree(root, count);
        m_objects.reserve(count.values + count.keys); // at most: every key a string of its own
        m_references.reserve(count.keys * 2 + count.elements);
        // The walk must finish before output starts, because the width of a reference depends on
        // the final number of objects. The root is the first object added, so this index is 0.
        const std::uint64_t top = objectFor(root);
        // Sized from the count, not from the highest index, so 256 objects already take two-byte
        // references.
        const int referenceSize = bytesFor(m_objects.size());
        std::vector<std::uint64_t> offsets;
        offsets.reserve(m_objects.size());
        m_out.insert(m_out.end(), { 'b', 'p', 'l', 'i', 's', 't', '0', '0' });
        for (const BinaryObject& object : m_objects) {
            // Offsets count from the start of the file, so the first object, right after the
            // eight-byte header, is at 8.
            offsets.push_back(m_out.size());
            writeObject(object, referenceSize);
        }
        const std::uint64_t tableOffset = m_out.size();
        // The table follows every object, so a width that holds its own offset holds each object's
        // offset too.
        const int offsetSize = bytesFor(tableOffset);
        for (std::uint64_t offset : offsets)
            appendBigEndian(offset, offsetSize);
        // The trailer: 6 unused bytes, the two sizes, the object count, the top object, the table.
        m_out.insert(m_out.end(), 6, 0);
        // With the six bytes before and the three eight-byte numbers after, the trailer is 32
        // bytes, which readers find by counting back from the end of the file.
        m_out.push_back(static_cast<std::uint8_t>(offsetSize));
        m_out.push_back(static_cast<std::uint8_t>(referenceSize));
        appendBigEndian(m_objects.size(), 8);
        appendBigEndian(top, 8);
        appendBigEndian(tableOffset, 8);
        return std::move(m_out);
    }

private:
    struct TreeCount {
        std::size_t values = 0;
        std::size_t keys = 0;
        std::size_t elements = 0;
    };
    // For {"a": [1, 2]} this gives 4 values, 1 key and 2 elements: room for at most 5 objects and
    // for exactly 1 * 2 + 2 = 4 references.
    static void countTree(const PropertyList& value, TreeCount& count)
    {
        ++count.values;
        if (const auto* entries = value.dictionary()) {
            count.keys += entries->size();
            for (const auto& [key, entry] : *entries)
                countTree(entry, count);
        } else if (const auto* elements = value.array()) {
            count.elements += elements->size();
            for (const auto& element : *elements)
                countTree(element, count);
        }
    }

    // The index of the value's object, adding it (and what it holds) when it is new.
    std::uint64_t objectFor(const PropertyList& value)
    {
        switch (value.kind()) {
        case PropertyList::Kind::dictionary: {
            const auto& entries = *value.dictionary();
            const std::uint64_t index = add({ &value });
            // The references are filled in place (by position: what the entries hold adds more).
            std::size_t at = openReferences(index, entries.size(), entries.size() * 2);
            // The form wants all key references first and then all value references in the same
            // order, hence two loops over the entries.
            for (const auto& [key, entry] : entries) {
                checkBinaryWritableText(key);
                m_references[at++] = stringObject(key);
            }
            for (const auto& [key, entry] : entries) {
                // The recursion may resize m_references, so the slot is addressed by position once
                // the call has returned, never through a pointer held across it.
                const std::uint64_t reference = objectFor(entry);
                m_references[at++] = reference;
            }
            return index;
        }
        case PropertyList::Kind::array: {
            const auto& elements = *value.array();
            const std::uint64_t index = add({ &value });
            std::size_t at = openReferences(index, elements.size(), elements.size());
            for (const auto& element : elements) {
                const std::uint64_t reference = objectFor(element);
                m_references[at++] = reference;
            }
            return index;
        }
        case PropertyList::Kind::string:
            // Checked before the lookup, since appendText decodes without checks of its own and
            // relies on valid UTF-8.
            checkBinaryWritableText(*value.string());
            return stringObject(*value.string());
        case PropertyList::Kind::integer:
            return shared(m_integers, static_cast<std::uint64_t>(*value.integer()), value);
        case PropertyList::Kind::real:
            // Keyed by bit pattern, so 0.0 and -0.0 stay two objects and a NaN can still find its
            // own entry, which comparing doubles would not allow.
            return shared(m_reals, std::bit_cast<std::uint64_t>(*value.real()), value);
        case PropertyList::Kind::boolean:
            return shared(m_booleans, *value.boolean() ? 1 : 0, value);
        case PropertyList::Kind::date: {
            double seconds = value.date()->timeIntervalSinceReferenceDate();
            if (!PropertyListInputCheck::isDateInLibraryRange(seconds))
                binaryWriteInvalid("A date outside the years 1933 to 2068 cannot be written to a property "
                                   "list without loss.");
            // The key is the unrounded time: two dates that differ by less than a microsecond
            // remain separate objects even if their stored bytes turn out equal.
            return shared(m_dates, std::bit_cast<std::uint64_t>(seconds), value);
        }
        case PropertyList::Kind::data: {
            const Data& bytes = *value.data();
            std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return sharedByText(m_data, key, value);
        }
        case PropertyList::Kind::uid:
            if (value.uid()->value > std::numeric_limits<std::uint32_t>::max())
                binaryWriteInvalid("A UID beyond 32 bits cannot be written to a property list.");
            return shared(m_uids, value.uid()->value, value);
        }
        // Each case above returns or throws, so only a kind without a case gets here.
        binaryWriteInvalid("The value cannot be written to a property list.");
    }

    std::uint64_t add(BinaryObject object)
    {
        m_objects.push_back(object);
        return m_objects.size() - 1;
    }
    // Makes room for a container's references; the position of its first.
    std::size_t openReferences(std::uint64_t index, std::size_t count, std::size_t references)
    {
        // The whole block is reserved before the children are visited, which keeps it contiguous
        // while nested containers append theirs behind it. A dictionary of 3 entries passes count
        // 3 and references 6.
        const std::size_t first = m_references.size();
        m_objects[index].firstReference = first;
        m_objects[index].count = count;
        m_references.resize(first + references);
        return first;
    }
    std::uint64_t shared(
        std::unordered_map<std::uint64_t, std::uint64_t>& table, std::uint64_t key, const PropertyList& value)
    {
        // The size of m_objects is the index that add is about to hand out, so nothing may be
        // added between this line and that call.
        auto [found, added] = table.try_emplace(key, m_objects.size());
        if (added)
            add({ &value });
        return found->second;
    }
    std::uint64_t sharedByText(std::unordered_map<std::string_view, std::uint64_t>& table,
        std::string_view key, const PropertyList& value)
    {
        auto [found, added] = table.try_emplace(key, m_objects.size());
        if (added)
            add({ &value });
        return found->second;
    }
    // Keys and string values share one table: {"a": "a"} becomes the dictionary as object 0 and
    // one string as object 1, with references 1 and 1. The object points to the first equal string
    // met.
    std::uint64_t stringObject(const std::string& text)
    {
        auto [found, added] = m_strings.try_emplace(std::string_view(text), m_objects.size());
        if (added)
            add({ nullptr, &text });
        return found->second;
    }

    // Emits the low bytes of the value, highest first, and drops what lies above the width: 0x1234
    // in two bytes is 12 34.
    void appendBigEndian(std::uint64_t value, int bytes)
    {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            m_out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // A marker with a count: in its low four bits, or 15 and an integer object after it.
    void appendMarker(std::uint8_t kind, std::uint64_t count)
    {
        // A count of 15 cannot go inline, because those four bits set announce the integer object.
        // An ASCII string of 20 characters starts 5F 10 14.
        if (count < 15) {
            m_out.push_back(static_cast<std::uint8_t>(kind | count));
            return;
        }
        m_out.push_back(static_cast<std::uint8_t>(kind | 0x0F));
        appendInteger(count);
    }
    void appendInteger(std::uint64_t bits)
    {
        // 1, 2 and 4 bytes are unsigned; 8 bytes signed, so negative values take 8.
        const int bytes = static_cast<std::int64_t>(bits) < 0 ? 8 : bytesFor(bits);
        // 200 is written as 10 C8, while -1 is written as 13 and eight FF bytes.
        m_out.push_back(static_cast<std::uint8_t>(0x10 | log2Of(bytes)));
        appendBigEndian(bits, bytes);
    }
    void appendText(std::string_view text)
    {
        bool ascii = true;
        for (char character : text)
            ascii = ascii && static_cast<unsigned char>(character) < 0x80;
        if (ascii) {
            appendMarker(0x50, text.size());
            m_out.insert(m_out.end(), text.begin(), text.end());
            return;
        }
        // UTF-16, big-endian; the text is valid UTF-8 (checked when it was met).
        std::vector<std::uint16_t> units;
        // An upper bound: no UTF-8 sequence gives more UTF-16 units than it has bytes.
        units.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            const auto lead = static_cast<unsigned char>(text[at]);
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The mask strips the length bits of the lead byte. For E2 82 AC the length is 3, the
            // mask 0x0F leaves 2, and the two continuation bytes bring the point to 0x20AC.
            std::uint32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (int i = 1; i < length; ++i)
                point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
            at += length;
            if (point >= 0x10000) {
                // Points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which
                // splits into D83D and DE00.
                point -= 0x10000;
                units.push_back(static_cast<std::uint16_t>(0xD800 | (point >> 10)));
                units.push_back(static_cast<std::uint16_t>(0xDC00 | (point & 0x3FF)));
            } else {
                units.push_back(static_cast<std::uint16_t>(point));
            }
        }
        // The count is in 16-bit units, not bytes or characters, so a surrogate pair counts as
        // two.
        appendMarker(0x60, units.size());
        for (std::uint16_t unit : units)
            appendBigEndian(unit, 2);
    }

    void writeObject(const BinaryObject& object, int referenceSize)
    {
        // Must come before value is dereferenced, which is null for strings.
        if (object.text) {
            appendText(*object.text);
            return;
        }
        const PropertyList& value = *object.value;
        switch (value.kind()) {
        case PropertyList::Kind::dictionary:
        case PropertyList::Kind::array: {
            // A dictionary's marker counts pairs, though twice as many references follow it.
            appendMarker(value.isDictionary() ? 0xD0 : 0xA0, object.count);
            const std::size_t references = value.isDictionary() ? object.count * 2 : object.count;
            for (std::size_t i = 0; i < references; ++i)
                appendBigEndian(m_references[object.firstReference + i], referenceSize);
            return;
        }
        case PropertyList::Kind::string: // written from its text, above
            return;
        case PropertyList::Kind::integer:
            appendInteger(static_cast<std::uint64_t>(*value.integer()));
            return;
        case PropertyList::Kind::real:
            // The low four bits hold the width as an exponent, 3 for eight bytes; the date marker
            // below does the same.
            m_out.push_back(0x23);
            appendBigEndian(std::bit_cast<std::uint64_t>(*value.real()), 8);
            return;
        case PropertyList::Kind::boolean:
            m_out.push_back(*value.boolean() ? 0x09 : 0x08);
            return;
        case PropertyList::Kind::date:
            m_out.push_back(0x33);
            appendBigEndian(
                std::bit_cast<std::uint64_t>(storedSeconds(value.date()->timeIntervalSinceReferenceDate())),
                8);
            return;
        case PropertyList::Kind::data: {
            const Data& bytes = *value.data();
            appendMarker(0x40, bytes.size());
            m_out.insert(m_out.end(), bytes.begin(), bytes.end());
            return;
        }
        case PropertyList::Kind::uid: {
            const std::uint64_t uid = value.uid()->value;
            const int bytes = bytesFor(uid);
            // Here the low bits hold the width less one, not an exponent: UID 300 is written as 81
            // 01 2C.
            m_out.push_back(static_cast<std::uint8_t>(0x80 | (bytes - 1)));
            appendBigEndian(uid, bytes);
            return;
        }
        }
    }

    // The position in this vector is the object's number in the file and in its offset table.
    std::vector<BinaryObject> m_objects;
    std::vector<std::uint64_t> m_references;
    // The keys are views of strings inside the tree, as are those of m_data.
    std::unordered_map<std::string_view, std::uint64_t> m_strings;
    std::unordered_map<std::string_view, std::uint64_t> m_data;
    // Each kind has its own table, since the integer 1, true and UID 1 have the same key but must
    // remain different objects.
    std::unordered_map<std::uint64_t, std::uint64_t> m_integers;
    std::unordered_map<std::uint64_t, std::uint64_t> m_reals;
    std::unordered_map<std::uint64_t, std::uint64_t> m_booleans;
    std::unordered_map<std::uint64_t, std::uint64_t> m_dates;
    std::unordered_map<std::uint64_t, std::uint64_t> m_uids;
    Data m_out;
};

} // namespace

Data binaryPropertyListData(const PropertyList& root)
{
    return BinaryPropertyListWriter().write(root);
}

} // namespace Foundation
