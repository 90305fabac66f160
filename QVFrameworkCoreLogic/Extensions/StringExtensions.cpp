/*
 * Stateless helpers that test, cut, encode and build text, leaning on the platform's text
 * functions, ICU and the JSON helpers of DataExtensions. Several build on one another: the negated
 * tests call isEmpty, a closed range is turned into a half-open one, and queryParameters runs one
 * splitter twice, at "&" and then at "=". Offsets may count bytes, UTF-16 units or characters,
 * depending on the function.
 */
#include "QVFrameworkCoreLogic/Extensions/StringExtensions.h"

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Text/PercentEncoding.h"
#include "Platform/Security/RandomBytes.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace QVFrameworkCoreLogic {

bool isEmpty(std::optional<std::string_view> text)
{
    return !text || text->empty();
}

// Pointers get their own overload so that a null one is answered here and never reaches the
// string_view constructor, which must not be given null.
bool isEmpty(const char* text)
{
    return !text || *text == '\0';
}

bool isNotEmpty(std::optional<std::string_view> text)
{
    return !isEmpty(text);
}

bool isNotEmpty(const char* text)
{
    return !isEmpty(text);
}

bool doesString(std::optional<std::string_view> text, std::optional<std::string_view> search,
    Foundation::CompareOptions options)
{
    if (isEmpty(text) || isEmpty(search))
        return false;
    return Foundation::range(*text, *search, options).has_value();
}

std::optional<std::string> randomString(std::int64_t numberOfCharacters)
{
    std::string text;
    // The sign is tested before the cast, which would make a negative count huge. Beyond max_size,
    // reserve throws std::length_error, which the handler below does not catch.
    if (numberOfCharacters < 0 || static_cast<std::uint64_t>(numberOfCharacters) > text.max_size())
        return std::nullopt;
    const auto count = static_cast<std::size_t>(numberOfCharacters);
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Bytes below 234 (9 x 26) map evenly onto the letters; the rest are drawn again.
    constexpr unsigned limit = 234;
    try {
        text.reserve(count);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // no room for that many: nothing, as for any other count it cannot give
    }
    std::array<unsigned char, 256> pool {};
    // Starting at the pool's end makes the first pass fill it. A count of 0 skips the loop and
    // gives empty text without drawing bytes.
    std::size_t used = pool.size();
    while (text.size() < count) {
        if (used == pool.size()) {
            if (!Security::copyRandomBytes(pool))
                return std::nullopt;
            used = 0;
        }
        unsigned byte = pool[used++];
        // 256 is 9 x 26 + 22, so without the limit "A" to "V" would come up 10 times in 256 and
        // "W" to "Z" only 9. Byte 233 gives index 25, "Z".
        if (byte < limit)
            text.push_back(letters[byte % 26]);
    }
    return text;
}

std::optional<std::string> urlEncode(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text->size());
    for (char c : *text) {
        // char may be signed; the cast keeps both digit indexes within 0 to 15. Byte C3 gives 12
        // and 3, hence "%C3".
        auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded.push_back('+');
        } else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_' || byte == '~') {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0xF]);
        }
    }
    return encoded;
}

namespace {
// The pieces are views into the text and must not outlive it. There is one more piece than
// separators: "a=" gives "a" and "", empty text one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t found = text.find(separator, start);
        parts.push_back(
            text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start));
        if (found == std::string_view::npos)
            return parts;
        start = found + 1;
    }
}
} // namespace

std::map<std::string, std::string> queryParameters(std::string_view text)
{
    std::map<std::string, std::string> parameters;
    for (std::string_view piece : split(text, '&')) {
        // Splitting comes before decoding, so an encoded "%26" stays inside its value:
        // "a=1&b&a=x%26y" skips "b" and ends as a = "x&y".
        auto parts = split(piece, '=');
        if (parts.size() < 2)
            continue;
        auto value = Foundation::removingPercentEncoding(parts[1]);
        if (!value)
            continue;
        parameters.insert_or_assign(std::string(parts[0]), std::move(*value));
    }
    return parameters;
}

std::optional<std::string> urlEncodeQueryParameter(std::string_view text)
{
    // The escape list as it has always been written, "%" twice included.
    static constexpr std::string_view escaped = "{}!*'\"();:@&=+$,/?%#[]%<> ";
    // True means the character is kept. The range test has to come first: cast to char, U+0126
    // would shrink to 0x26 and pass for "&".
    return Foundation::addingPercentEncoding(text,
        [](char32_t c) { return c > 0x7F || escaped.find(static_cast<char>(c)) == std::string_view::npos; });
}

std::string qvStringByCapitalizingFirstLetter(std::string_view text)
{
    icu::UnicodeString units
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (units.length() < 2)
        return Foundation::capitalized(text);
    // The first UTF-16 unit alone, as the platform cuts it: a surrogate pair's first half maps to itself
    // and joins its second half again.
    icu::UnicodeString first(units, 0, 1);
    // The root locale gives every user the same result, where Turkish rules would dot the capital
    // of "i". The text may grow here, as "ß" becomes "SS".
    first.toUpper(icu::Locale::getRoot());
    first.append(units, 1, units.length() - 1);
    std::string out;
    first.toUTF8String(out);
    return out;
}

std::optional<Foundation::JSONObject> qvObjectFromJSONString(std::string_view text)
{
    if (!Foundation::isValidUTF8(text))
        return std::nullopt;
    return qvObjectFromJSONData(Foundation::dataFromString(text));
}

std::optional<Foundation::JSONObject> qvMutableObjectFromJSONString(std::string_view text)
{
    if (!Foundation::isValidUTF8(text))
        return std::nullopt;
    return qvMutableObjectFromJSONData(Foundation::dataFromString(text));
}

std::optional<std::string> qvString(const Foundation::JSONObject& object)
{
    auto data = qvData(object);
    if (!data)
        return std::nullopt;
    return std::string(Foundation::stringView(*data));
}

std::optional<std::string> bounds(std::string_view text, Range range)
{
    if (range.lowerBound < 0 || range.upperBound < range.lowerBound)
        return std::nullopt;
    // These are byte offsets, one more than there are characters. "aé" has 0, 1 and 3, so the
    // range 1 to 2 cuts bytes 1 to 3, "é"; 2 to 2 gives empty text, not nothing.
    auto boundaries = Foundation::characterBoundaries(text);
    auto count = static_cast<std::int64_t>(boundaries.size() - 1);
    if (range.upperBound > count)
        return std::nullopt;
    std::size_t start = boundaries[static_cast<std::size_t>(range.lowerBound)];
    std::size_t end = boundaries[static_cast<std::size_t>(range.upperBound)];
    return std::string(text.substr(start, end - start));
}

std::optional<std::string> bounds(std::string_view text, ClosedRange range)
{
    // A reversed range must be caught before the conversion, as 3 to 2 would become the acceptable
    // empty range 3 to 3. INT64_MAX is refused because adding 1 would overflow.
    if (range.upperBound < range.lowerBound || range.upperBound == INT64_MAX)
        return std::nullopt;
    return bounds(text, Range { range.lowerBound, range.upperBound + 1 });
}

bool isValidHexString(std::string_view text)
{
    // Length is not judged: "abc" passes despite its odd count, while "0x1F" fails on the "x".
    return std::all_of(text.begin(), text.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

std::string qvLocalizedCapitalized(std::string_view text)
{
    return Foundation::capitalized(text, Foundation::Locale::current());
}

std::string qvLocalizedUppercase(std::string_view text)
{
    return Foundation::uppercased(text, Foundation::Locale::current());
}

std::string qvLocalizedLowercase(std::string_view text)
{
    return Foundation::lowercased(text, Foundation::Locale::current());
}

} // namespace QVFrameworkCoreLogic
