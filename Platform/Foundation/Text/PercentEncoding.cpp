/*
 * Percent-encodes text one code point at a time and decodes it one byte at a time. Encoding asks
 * the caller's predicate about each code point, then copies or escapes its bytes. Decoding gathers
 * the raw bytes first and checks them as UTF-8 at the end; bad input gives none, not a partial
 * result.
 */
#include "Platform/Foundation/Text/PercentEncoding.h"

#include "Platform/Foundation/Text/StringFunctions.h"

#include <unicode/utf8.h>

namespace Foundation {

namespace {
constexpr char s_hexDigits[] = "0123456789ABCDEF";

// Takes both letter cases, so "%c3" and "%C3" decode alike; -1 marks any other character.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<std::string> addingPercentEncoding(
    std::string_view text, const std::function<bool(char32_t)>& isAllowed)
{
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return std::nullopt;
        if (isAllowed(static_cast<char32_t>(c))) {
            out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        // Each byte is escaped on its own: "é" is C3 A9, so the result is "%C3%A9".
        for (int32_t k = start; k < i; ++k) {
            out.push_back('%');
            out.push_back(s_hexDigits[bytes[k] >> 4]);
            out.push_back(s_hexDigits[bytes[k] & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> removingPercentEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: for "%4", i + 2 and the size are both 2, which
        // gives none.
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // One character may span several escapes, so only the finished bytes can be judged: "%C3"
    // alone fails, "%C3%A9" is "é".
    if (!isValidUTF8(out))
        return std::nullopt;
    return out;
}

} // namespace Foundation
