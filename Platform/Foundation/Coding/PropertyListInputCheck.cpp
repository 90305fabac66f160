/*
 * Checks the raw bytes of a property list and builds no tree: the checks of whole inputs return
 * silently or throw propertyListReadCorrupt. For binary input, BinaryFile validates the trailer,
 * and checkBinary then walks the object graph from the top object, with inspect bounding each
 * object before its bytes or references are read. For XML, checkXML makes one forward scan over
 * the markup, counting elements and open containers. Both apply the caller's node and depth limits
 * and refuse NUL characters and dates outside the supported years. The date range and UTF-8 tests
 * stand alone and answer with a bool.
 */
#include "Platform/Foundation/Coding/PropertyListInputCheck.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <vector>

namespace Foundation::PropertyListInputCheck {

namespace {

[[noreturn]] void corrupt(std::string text)
{
    throw CocoaError::error(CocoaError::propertyListReadCorrupt, std::move(text));
}

// Width must be at most 8, or the leading bytes are shifted out. The bytes 01 02 give 1 * 256 + 2
// = 258.
std::uint64_t readBigEndian(const std::uint8_t* bytes, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The binary file's layout, from its 32-byte trailer.
class BinaryFile {
public:
    explicit BinaryFile(std::span<const std::uint8_t> data)
        : m_bytes(data.data())
        , m_size(data.size())
    {
        constexpr std::size_t headerSize = 8;
        constexpr std::size_t trailerSize = 32;
        // This must come first: the trailer's address is computed by subtracting from the size.
        if (m_size < headerSize + trailerSize)
            corrupt("The binary property list is too short to hold its trailer.");
        const std::uint8_t* trailer = m_bytes + m_size - trailerSize;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = readBigEndian(trailer + 8, 8);
        m_topObject = readBigEndian(trailer + 16, 8);
        m_tableOffset = readBigEndian(trailer + 24, 8);
        // Sizes of 1 to 8 fit readBigEndian's 64 bits and keep the divisions by these sizes away
        // from zero.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
            corrupt("The binary property list's trailer gives impossible field sizes.");
        if (m_objectCount == 0 || m_topObject >= m_objectCount)
            corrupt("The binary property list's trailer names no valid top object.");
        // The tests run in this order so that no subtraction wraps, and the table's length is
        // checked by division because a product could overflow. In a 100-byte file with the table
        // at 50 and 2-byte offsets, (100 - 32 - 50) / 2 allows 9 objects.
        if (m_tableOffset < headerSize || m_tableOffset > m_size - trailerSize
            || m_objectCount > (m_size - trailerSize - m_tableOffset) / m_offsetSize)
            corrupt("The binary property list's offset table lies outside the file.");
    }

    std::uint64_t objectCount() const { return m_objectCount; }
    std::uint64_t topObject() const { return m_topObject; }

    // Where object `index` starts; inside the object area.
    std::uint64_t offset(std::uint64_t index) const
    {
        // The index must be below the object count; the constructor has shown that the table
        // entries up to there lie in the file.
        auto value = readBigEndian(m_bytes + m_tableOffset + index * m_offsetSize, m_offsetSize);
        // An accepted offset lies before the table, so at least the marker byte can be read there.
        if (value < 8 || value >= m_tableOffset)
            corrupt(
                fmt::format("Object {} of the binary property list lies outside the object area.", index));
        return value;
    }

    // Neither accessor checks its position; callers pass one that came from offset() or was
    // measured with remaining().
    std::uint8_t byte(std::uint64_t position) const { return m_bytes[position]; }
    const std::uint8_t* bytes(std::uint64_t position) const { return m_bytes + position; }

    // Bytes left in the object area from `position`.
    std::uint64_t remaining(std::uint64_t position) const { return m_tableOffset - position; }

    // The count of an object whose marker is at `position`: the marker's low nibble, or the integer
    // that follows when the nibble is 15. `position` moves past the count.
    std::uint64_t count(std::uint64_t& position) const
    {
        // The bytes 5F 11 01 00 show the long form: nibble 15, then an integer marker whose power
        // 1 means 2 bytes, giving 256. The position has then moved by 4.
        std::uint64_t low = m_bytes[position] & 0x0F;
        ++position;
        if (low != 0x0F)
            return low;
        // The position may now equal the table offset, where remaining gives 0 and there is no
        // marker to read.
        if (remaining(position) < 1)
            corrupt("A binary property list object's length is cut off.");
        std::uint8_t marker = m_bytes[position];
        unsigned widthPower = marker & 0x0F;
        if ((marker >> 4) != 0x1 || widthPower > 3)
            corrupt("A binary property list object's length is not an integer.");
        unsigned width = 1u << widthPower;
        if (remaining(position + 1) < width)
            corrupt("A binary property list object's length is cut off.");
        std::uint64_t value = readBigEndian(m_bytes + position + 1, width);
        position += 1 + width;
        return value;
    }

    std::uint64_t reference(std::uint64_t position) const
    {
        auto value = readBigEndian(m_bytes + position, m_referenceSize);
        // An accepted reference can index the offset table and checkBinary's per-object vectors
        // without another check. The caller makes sure that the reference's own bytes lie in the
        // object area.
        if (value >= m_objectCount)
            corrupt(fmt::format(
                "A binary property list reference ({}) is beyond its {} objects.", value, m_objectCount));
        return value;
    }
    unsigned referenceSize() const { return m_referenceSize; }

private:
    const std::uint8_t* m_bytes;
    std::uint64_t m_size;
    unsigned m_offsetSize;
    unsigned m_referenceSize;
    std::uint64_t m_objectCount;
    std::uint64_t m_topObject;
    std::uint64_t m_tableOffset;
};

// The references an object holds: where they start and how many (for a dictionary, its keys and then
// its values). Scalars hold none; strings and dates are checked here on the way.
struct References {
    bool container = false;
    std::uint64_t position = 0;
    std::uint64_t count = 0;
};

References inspect(const BinaryFile& file, std::uint64_t index)
{
    std::uint64_t position = file.offset(index);
    std::uint8_t marker = file.byte(position);
    switch (marker >> 4) {
    case 0x3: {
        // Only the 8-byte form is accepted, and its bytes must end before the offset table.
        if (marker != 0x33 || file.remaining(position + 1) < 8)
            corrupt("A binary property list date is malformed.");
        double seconds = std::bit_cast<double>(readBigEndian(file.bytes(position + 1), 8));
        if (!isDateInLibraryRange(seconds))
            corrupt("The property list holds a date outside the years 1933 to 2068, which cannot be read "
                    "exactly.");
        return {};
    }
    case 0x5:
    case 0x6: {
        bool wide = (marker >> 4) == 0x6;
        std::uint64_t length = file.count(position);
        std::uint64_t available = file.remaining(position);
        // The length counts characters of one byte, or two-byte units when wide. Halving the space
        // instead of doubling the length avoids overflow.
        if (length > (wide ? available / 2 : available))
            corrupt("A binary property list string runs past the object area.");
        const std::uint8_t* text = file.bytes(position);
        if (wide) {
            for (std::uint64_t i = 0; i < length; ++i) {
                // Only a unit with both bytes zero is a NUL; the letter A, stored as 00 41,
                // passes.
                if (text[2 * i] == 0 && text[2 * i + 1] == 0)
                    corrupt("The property list holds a string with a NUL character, which cannot be read "
                            "exactly.");
            }
        } else if (length > 0 && std::memchr(text, 0, length)) {
            corrupt("The property list holds a string with a NUL character, which cannot be read exactly.");
        }
        return {};
    }
    case 0xA:
    case 0xC:
    case 0xD: {
        std::uint64_t count = file.count(position);
        // With 20 bytes left and 2-byte references there are 10 slots: room for 10 array elements
        // but only 5 dictionary entries, as each entry takes a key and a value. Because of this
        // bound, doubling the count below cannot overflow.
        std::uint64_t slots = file.remaining(position) / file.referenceSize();
        bool isDictionary = (marker >> 4) == 0xD;
        if (count > (isDictionary ? slots / 2 : slots))
            corrupt("A binary property list container runs past the object area.");
        // count() has moved the position past the length, so it now points at the first reference.
        return { true, position, isDictionary ? count * 2 : count };
    }
    default:
        // Any other marker counts as a single value without references.
        return {};
    }
}

} // namespace

// Both bounds are exclusive, and NaN and infinities fail. Values strictly between -1 and 0 are
// refused as well: -0.5 fails, while -1.0 and 0.0 pass.
bool isDateInLibraryRange(double seconds)
{
    return std::isfinite(seconds) && seconds > -2147483647.0 && seconds < 2147483647.0
        && !(seconds < 0 && seconds > -1);
}

void checkBinary(std::span<const std::uint8_t> data, const PropertyListReadLimits& limits)
{
    BinaryFile file(data);
    // Checked before the vectors below are sized from the file's own object count.
    if (file.objectCount() > limits.maximumNodeCount)
        corrupt(fmt::format("The property list holds more than {} values.", limits.maximumNodeCount));

    // Depth-first over the references from the top object, without recursion. Each object is
    // inspected once; its spelled-out size (itself plus its children's, counted with repeats) is
    // remembered, so sharing is measured without being expanded.
    enum State : std::uint8_t { unseen, open, done };
    std::vector<State> state(file.objectCount(), unseen);
    std::vector<std::uint64_t> spelledOut(file.objectCount(), 0);
    // Describes one open container: next is the reference to follow next, and size starts at 1 for
    // the container itself.
    struct Frame {
        std::uint64_t index;
        References references;
        std::uint64_t next = 0;
        std::uint64_t size = 1;
    };
    std::vector<Frame> stack;
    auto tooLarge = [&] {
        corrupt(fmt::format("The property list holds more than {} values once shared entries are counted.",
            limits.maximumNodeCount));
    };
    // Adds a finished object's size to the container on top of the stack, which must be its
    // parent. If an array refers 1000 times to a second array, which refers 1000 times to one
    // scalar, the second counts 1001 and the first 1 + 1000 * 1001 = 1001001, though the file has
    // only three objects.
    auto addToParent = [&](std::uint64_t size) {
        if (stack.empty())
            return;
        stack.back().size += size;
        if (stack.back().size > limits.maximumNodeCount)
            tooLarge();
    };
    // Every frame on the stack is a container; a scalar is finished as soon as it is inspected.
    auto enter = [&](std::uint64_t index) {
        References references = inspect(file, index);
        if (!references.container) {
            state[index] = done;
            spelledOut[index] = 1;
            addToParent(1);
            return;
        }
        // A limit of N lets N containers be open at once; scalars inside the deepest one add no
        // level.
        if (stack.size() >= limits.maximumDepth)
            corrupt(fmt::format("The property list nests deeper than {} levels.", limits.maximumDepth));
        state[index] = open;
        stack.push_back({ index, references });
    };

    enter(file.topObject());
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.references.count) {
            std::uint64_t child
                = file.reference(frame.references.position + frame.next * file.referenceSize());
            // Advanced before enter, which may push a frame and reallocate the stack. The
            // reference `frame` must not be used after that, hence the continue below.
            ++frame.next;
            switch (state[child]) {
            case open:
                corrupt("The binary property list refers to a container from inside itself.");
            case done:
                // A shared object is not walked again, but its full size counts each time it is
                // referred to.
                addToParent(spelledOut[child]);
                break;
            case unseen:
                enter(child);
                break;
            }
            continue;
        }
        // Copied out because pop_back destroys the frame. The pop must come before addToParent, or
        // the size would be added to the container itself.
        std::uint64_t index = frame.index;
        std::uint64_t size = frame.size;
        state[index] = done;
        spelledOut[index] = size;
        stack.pop_back();
        addToParent(size);
    }
}

namespace {

// `at` must not lie beyond the text, or compare throws. A remainder shorter than the prefix simply
// does not match.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Without a terminator the result is the end of the text, so unterminated markup ends the scan.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view end)
{
    auto found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// Stops at a slash too, so "array/>" and "array>" both give "array".
std::string_view elementName(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size()) {
        char c = text[end];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            break;
        ++end;
    }
    return text.substr(from, end - from);
}

// libplist reads XML dates as whole seconds through 32-bit fields: only the years it holds.
void checkXMLDate(std::string_view text, std::size_t from)
{
    while (from < text.size()
        && (text[from] == ' ' || text[from] == '\t' || text[from] == '\n' || text[from] == '\r'))
        ++from;
    int year = 0;
    std::size_t digits = 0;
    // Reads up to five digits so that a longer year is noticed: 19330 gives five digits and is
    // refused instead of passing as 1933. Text without leading digits gives zero and is refused
    // too.
    while (from + digits < text.size() && digits < 5 && text[from + digits] >= '0'
        && text[from + digits] <= '9') {
        year = year * 10 + (text[from + digits] - '0');
        ++digits;
    }
    if (digits != 4 || year < 1933 || year > 2068)
        corrupt(
            "The property list holds a date outside the years 1933 to 2068, which cannot be read exactly.");
}

} // namespace

void checkXML(std::span<const std::uint8_t> data, const PropertyListReadLimits& limits)
{
    // A count over the markup, erring on the side of more depth than the parser will see: closing tags
    // inside comments and character data do not count, opening tags anywhere else do.
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // XML has no NUL character; libplist would keep one inside a string and cut a key at it.
    if (text.find('\0') != std::string_view::npos)
        corrupt("The XML property list holds a NUL character.");
    std::size_t depth = 0;
    std::size_t elements = 0;
    std::size_t position = 0;
    // Each branch moves the position past this '<', so the loop always advances.
    while ((position = text.find('<', position)) != std::string_view::npos) {
        // Comments and character data are tested before the general "<!" because they may contain
        // a '>' that does not end them.
        if (startsWith(text, position, "<!--")) {
            position = skipPast(text, position + 4, "-->");
        } else if (startsWith(text, position, "<![CDATA[")) {
            position = skipPast(text, position + 9, "]]>");
        } else if (startsWith(text, position, "<?")) {
            position = skipPast(text, position + 2, "?>");
        } else if (startsWith(text, position, "<!")) {
            // A declaration is taken to end at its first '>', so markup nested in a DOCTYPE is
            // scanned as further markup.
            position = skipPast(text, position + 2, ">");
        } else if (startsWith(text, position, "</")) {
            auto name = elementName(text, position + 2);
            // The depth is unsigned; the test keeps a stray closing tag from wrapping it around.
            if ((name == "array" || name == "dict") && depth > 0)
                --depth;
            position = skipPast(text, position + 2, ">");
        } else {
            auto name = elementName(text, position + 1);
            std::size_t end = skipPast(text, position + 1, ">");
            bool selfClosing = end >= 2 && end <= text.size() && text[end - 1] == '>' && text[end - 2] == '/';
            // Counts every opening tag, including plist and key, so the limit can be reached with
            // fewer actual values.
            if (++elements > limits.maximumNodeCount)
                corrupt(fmt::format("The property list holds more than {} values.", limits.maximumNodeCount));
            // The order matters: depth grows only for an array or dict that stays open, so
            // <array/> adds no level.
            if ((name == "array" || name == "dict") && !selfClosing && ++depth > limits.maximumDepth)
                corrupt(fmt::format("The property list nests deeper than {} levels.", limits.maximumDepth));
            // `end` is just past the tag's '>', where the date's text begins; a self-closing date
            // has no text to check.
            if (name == "date" && !selfClosing)
                checkXMLDate(text, end);
            position = end;
        }
    }
}

// Decodes each sequence to its code point and then checks the value, since well-formed bytes can
// still spell a forbidden one. E2 82 AC gives 2, then 82, then 20AC in hexadecimal and passes; E0
// 80 80 gives 0 and is refused as overlong. Empty text is valid.
bool isValidUTF8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        unsigned length;
        char32_t value;
        // Lead bytes C0 and C1 could only start overlong two-byte forms, so leaving them out here
        // spares that length a check below.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // Makes sure that the continuation bytes exist before they are read; i is below the size
        // here, so the subtraction cannot wrap.
        if (text.size() - i < length)
            return false;
        for (unsigned k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))
            || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace Foundation::PropertyListInputCheck
