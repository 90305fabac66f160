/*
 * Turns text into a form that can be printed on a terminal without acting on it. The text is taken
 * one UTF-8 character at a time: sequenceLength measures the next one, and the loop copies it, or
 * writes an escape for a control character, a backslash or a byte that starts no well-formed
 * sequence.
 */
#include "CalculatorHost/TerminalText.h"

#include <algorithm>
#include <cstdint>

namespace CalculatorHost {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequenceLength(std::string_view text)
{
    auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
    auto continuation
        = [&](std::size_t index) { return index < text.size() && (byte(index) & 0xC0) == 0x80; };
    // Reads the first byte unchecked, so the text must not be empty; the loop below sees to that.
    std::uint8_t first = byte(0);
    if (first < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF are continuation bytes, so
    // none of them starts a sequence.
    if (first >= 0xC2 && first <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // No overlong forms, no surrogates.
        if ((first == 0xE0 && byte(1) < 0xA0) || (first == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        if ((first == 0xF0 && byte(1) < 0x90) || (first == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// "\x1b" for a byte, "\u0085" for a C1 control.
std::string escape(const char* prefix, std::uint8_t value, int digits)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = prefix;
    // A byte fills two hex digits, so higher places are zeros: 0x85 with four digits gives "0085".
    for (int digit = digits - 1; digit >= 0; --digit)
        text += digit >= 2 ? '0' : hex[(value >> (4 * digit)) & 0xF];
    return text;
}

} // namespace

std::string escapedForTerminal(std::string_view text)
{
    // A text has no more characters than bytes, so this limit never cuts it.
    return escapedForTerminal(text, text.size());
}

std::string escapedForTerminal(std::string_view text, std::size_t characters)
{
    std::string result;
    result.reserve(std::min(text.size(), characters));
    for (; !text.empty(); --characters) {
        // Tested only while text remains, so a text of exactly the allowed length gets no "...".
        if (characters == 0) {
            result += "...";
            break;
        }
        auto first = static_cast<std::uint8_t>(text.front());
        std::size_t length = sequenceLength(text);
        if (length == 0) {
            result += escape("\\x", first, 2);
            // Drops just the one byte, so a well-formed character right after it is still
            // recognised.
            text.remove_prefix(1);
            continue;
        }
        if (length == 1) {
            switch (first) {
            case '\\':
                // Doubled so that a typed \x1b cannot be mistaken for an escape written here.
                result += "\\\\";
                break;
            case '\t':
                result += "\\t";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\r':
                result += "\\r";
                break;
            default:
                if (first < 0x20 || first == 0x7F)
                    result += escape("\\x", first, 2);
                else
                    result += static_cast<char>(first);
            }
        } else if (length == 2 && first == 0xC2 && static_cast<std::uint8_t>(text[1]) <= 0x9F) {
            // The C1 controls U+0080 to U+009F (CSI among them).
            result += escape("\\u", static_cast<std::uint8_t>(text[1]), 4);
        } else {
            result.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return result;
}

} // namespace CalculatorHost
