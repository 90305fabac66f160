/*
 * Expands printf-style formats by walking the text once: literal stretches are copied, and each
 * directive is parsed into a Directive, paired with an argument and rendered according to that
 * argument's stored type. Numbers go through snprintf with a rebuilt directive, while text and
 * characters are cut and padded here by code point. Any failure drops the partial output and
 * returns none, which logMessage turns into the unformatted text.
 */
#include "QVFrameworkCoreLogic/Logging/LogMessageFormat.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace QVFrameworkCoreLogic {

namespace {

// Also caps the argument position, since all three numbers are read by readNumber.
constexpr std::size_t s_maximumWidth = 1000;

// The parsed parts of one directive, without its argument position and length modifier. Width 0
// means no padding, but precision needs the optional because an explicit 0 differs from none:
// "%.0s" prints nothing, "%s" the whole text.
struct Directive {
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    char conversion = 0;
};

// Reads digits at `i`; false when they exceed the limit.
bool readNumber(std::string_view format, std::size_t& i, std::size_t& number)
{
    number = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        number = number * 10 + static_cast<std::size_t>(format[i] - '0');
        // Checked after each digit, so the number is at most 1000 before the next multiplication
        // and cannot overflow however many digits follow.
        if (number > s_maximumWidth)
            return false;
        ++i;
    }
    // Reading no digits also succeeds, with 0; callers that care compare `i` before and after.
    return true;
}

// Renders one number through snprintf with a directive built here from checked parts only.
template<class Number>
std::string printNumber(const Directive& d, const char* length, bool signedConversion, Number value)
{
    // The length and conversion must match the type of `value`: "ll" with a long long or unsigned
    // long long, "" with a double. A mismatch would be undefined behaviour in snprintf.
    std::string directive = "%";
    if (d.leftAlign)
        directive += '-';
    if (signedConversion && d.plus)
        directive += '+';
    if (signedConversion && d.space)
        directive += ' ';
    // "#" has no defined meaning for d, i and u, so it is left out for them.
    bool alternateDefined = d.conversion != 'd' && d.conversion != 'i' && d.conversion != 'u';
    if (d.alternate && alternateDefined)
        directive += '#';
    if (d.zero)
        directive += '0';
    if (d.width)
        directive += std::to_string(d.width);
    if (d.precision)
        directive += '.' + std::to_string(*d.precision);
    directive += length;
    directive += d.conversion;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first call only measures. The second needs one extra byte for the terminator, which the
    // resize then removes.
    int size = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (size < 0)
        return {};
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
#pragma GCC diagnostic pop
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a code point.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += isContinuation(c) ? 0 : 1;
    return count;
}

// A text directive: at most `precision` characters, padded with blanks to `width` characters.
std::string printText(const Directive& d, std::string_view text)
{
    // Advances by whole code points, so a cut doesn't split a multi-byte character: precision 1 on
    // "é!" keeps both bytes of "é".
    if (d.precision) {
        std::size_t kept = 0;
        std::size_t end = 0;
        while (end < text.size() && kept < *d.precision) {
            ++end;
            while (end < text.size() && isContinuation(text[end]))
                ++end;
            ++kept;
        }
        text = text.substr(0, end);
    }
    std::size_t length = codePointCount(text);
    // The comparison comes before the unsigned subtraction, which would otherwise wrap for text
    // longer than the width. Width 6 with "save" gives two blanks.
    std::string padding(d.width > length ? d.width - length : 0, ' ');
    return d.leftAlign ? std::string(text) + padding : padding + std::string(text);
}

// Encodes one Unicode scalar as UTF-8 in one to four bytes, refusing surrogates and values above
// 0x10FFFF. For example, 0x26D4 takes the three-byte branch and gives E2 9B 94.
std::optional<std::string> scalarText(std::uint64_t scalar)
{
    // Must run on the full 64 bits, before the narrowing below could turn a huge value into a
    // valid one.
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return std::nullopt;
    auto c = static_cast<std::uint32_t>(scalar);
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string shortestText(double value)
{
    std::array<char, 64> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Matches the conversion to the argument's type and returns none when they don't fit. Unknown
// conversions, "n" among them, end in the default case and so never reach snprintf.
std::optional<std::string> render(const Directive& d, const LogArgument& argument)
{
    const auto& value = argument.value();
    const auto* signedValue = std::get_if<std::int64_t>(&value);
    const auto* unsignedValue = std::get_if<std::uint64_t>(&value);
    const auto* doubleValue = std::get_if<double>(&value);
    const auto* textValue = std::get_if<std::string>(&value);
    bool isInteger = signedValue || unsignedValue;

    switch (d.conversion) {
    case 'd':
    case 'i':
        if (signedValue)
            return printNumber(d, "ll", true, static_cast<long long>(*signedValue));
        // Switching to "u" keeps values above the signed maximum positive: 18446744073709551615
        // would otherwise print as -1. The sign flags are dropped with it.
        if (unsignedValue)
            return printNumber(
                Directive { d.leftAlign, false, false, false, d.zero, d.width, d.precision, 'u' }, "ll",
                false, static_cast<unsigned long long>(*unsignedValue));
        return std::nullopt;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (!isInteger)
            return std::nullopt;
        // Converting to unsigned wraps modulo 2^64, so -1 with "%x" gives sixteen f digits.
        return printNumber(d, "ll", false,
            static_cast<unsigned long long>(
                signedValue ? static_cast<std::uint64_t>(*signedValue) : *unsignedValue));
    case 'c': {
        if (!isInteger || (signedValue && *signedValue < 0))
            return std::nullopt;
        auto scalar = scalarText(signedValue ? static_cast<std::uint64_t>(*signedValue) : *unsignedValue);
        if (!scalar)
            return std::nullopt;
        // Precision is cleared because it would otherwise cut the character: "%.0c" still prints
        // it.
        Directive text = d;
        text.precision.reset();
        return printText(text, *scalar);
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
        double number = doubleValue ? *doubleValue
            : signedValue           ? static_cast<double>(*signedValue)
            : unsignedValue         ? static_cast<double>(*unsignedValue)
                                    : 0.0;
        // Text is refused here, so the 0.0 fallback above is not printed for it.
        if (textValue)
            return std::nullopt;
        return printNumber(d, "", true, number);
    }
    case 's':
        if (!textValue)
            return std::nullopt;
        return printText(d, *textValue);
    case '@':
        if (textValue)
            return printText(d, *textValue);
        if (signedValue)
            return printText(d, std::to_string(*signedValue));
        if (unsignedValue)
            return printText(d, std::to_string(*unsignedValue));
        // Text and both integer types have returned by now, which leaves the double. A new
        // argument type would need its own branch before this dereference.
        return printText(d, shortestText(*doubleValue));
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> formatLogMessage(std::string_view format, std::span<const LogArgument> arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t nextArgument = 0;
    // These two flags last for the whole format, so a mix is caught at the first directive of the
    // second kind: "%1$@ %d" fails at "%d".
    bool positional = false;
    bool sequential = false;
    std::size_t i = 0;
    while (i < format.size()) {
        auto percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
        i = percent + 1;
        // A lone "%" at the end is an error, not literal text.
        if (i >= format.size())
            return std::nullopt;
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }

        std::optional<std::size_t> position;
        {
            // Looks ahead with a separate index, because digits are a position only if "$"
            // follows. In "%05d" they are not, so `i` stays put and the same characters are read
            // again as flag 0 and width 5.
            std::size_t j = i;
            std::size_t number = 0;
            if (!readNumber(format, j, number))
                return std::nullopt;
            if (j > i && j < format.size() && format[j] == '$') {
                if (number == 0)
                    return std::nullopt;
                // Positions count from 1 in the format and from 0 in the span; the check for 0
                // above prevents a wrap here.
                position = number - 1;
                i = j + 1;
            }
        }

        Directive d;
        for (; i < format.size(); ++i) {
            char c = format[i];
            if (c == '-')
                d.leftAlign = true;
            else if (c == '+')
                d.plus = true;
            else if (c == ' ')
                d.space = true;
            else if (c == '#')
                d.alternate = true;
            else if (c == '0')
                d.zero = true;
            else
                break;
        }
        // The flag loop has consumed any leading zeros, so this starts at a nonzero digit or reads
        // none.
        if (!readNumber(format, i, d.width))
            return std::nullopt;
        // A dot without digits means precision 0.
        if (i < format.size() && format[i] == '.') {
            ++i;
            std::size_t precision = 0;
            if (!readNumber(format, i, precision))
                return std::nullopt;
            d.precision = precision;
        }
        // Only a doubled letter is taken as a pair. In "%hld" the "l" is left to become the
        // conversion, which render refuses.
        if (i < format.size() && (format[i] == 'h' || format[i] == 'l')) {
            char length = format[i++];
            if (i < format.size() && format[i] == length)
                ++i;
        } else if (i < format.size() && std::string_view("qLjzt").find(format[i]) != std::string_view::npos) {
            ++i;
        }
        if (i >= format.size())
            return std::nullopt;
        d.conversion = format[i++];

        std::size_t index;
        if (position) {
            positional = true;
            index = *position;
        } else {
            sequential = true;
            // Advances once per sequential directive; "%%" has already continued the loop and uses
            // no argument.
            index = nextArgument++;
        }
        if (positional && sequential)
            return std::nullopt;
        // Too few arguments fail the whole format, whereas surplus ones are ignored.
        if (index >= arguments.size())
            return std::nullopt;
        auto text = render(d, arguments[index]);
        if (!text)
            return std::nullopt;
        out.append(*text);
    }
    return out;
}

std::string logMessage(std::string_view format, std::span<const LogArgument> arguments)
{
    // Returning early also leaves "%%" as two signs, which formatting would reduce to one.
    if (arguments.empty())
        return std::string(format);
    if (auto message = formatLogMessage(format, arguments))
        return std::move(*message);
    return std::string(format);
}

} // namespace QVFrameworkCoreLogic
