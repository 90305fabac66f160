#include "Abacor/Text/PlainDecimalWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::NumberFormatter;

namespace {

// ICU shows at most this many fraction digits.
constexpr std::int64_t mostFractionDigits = 999;

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool hasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), isDigit);
}

// Digit groups of a text of ASCII digits and separators, first to last; none when anything else
// stands in it.
std::optional<std::vector<int>> digitGroups(std::string_view text, std::string_view separator)
{
    std::vector<int> groups(1, 0);
    for (std::size_t index = 0; index < text.size();) {
        if (isDigit(text[index])) {
            ++groups.back();
            ++index;
        } else if (!separator.empty() && text.substr(index, separator.size()) == separator) {
            groups.push_back(0);
            index += separator.size();
        } else {
            return std::nullopt;
        }
    }
    return groups;
}

// The numbers and fraction digits the learned layout must write as the formatter does: signs,
// zeros, rounding half to even (into a new digit too), padding, grouping of long integers. Three
// settings of fraction digits only, the probes' first: each new setting rebuilds ICU's formatter,
// which costs more than all the texts (the writer is checked against ICU over many more numbers,
// settings and every locale by its tests).
struct Check {
    const char* number;
    std::int64_t minimum;
    std::int64_t maximum;
};
constexpr std::array checks {
    Check { "0.5", 0, 3 },
    Check { "-0.5", 0, 3 },
    Check { "999.9995", 0, 3 },
    Check { "12345", 0, 3 },
    Check { "-1234567.125", 2, 2 },
    Check { "1234567.891", 2, 2 },
    Check { "0.5", 2, 2 },
    Check { "0.00012", 2, 2 },
    Check { "0", 0, 0 },
    Check { "1000", 0, 0 },
    Check { "-98765432109876543210987654321.25", 0, 0 },
    Check { "123456789012345678901234567890123456780000000000", 0, 0 },
};

} // namespace

std::optional<PlainDecimalWriter> PlainDecimalWriter::learn(const NumberFormatter& formatter)
{
    NumberFormatter probe = formatter;
    probe.setMinimumFractionDigits(0);
    probe.setMaximumFractionDigits(3);
    PlainDecimalWriter writer;
    writer.m_decimalSeparator = probe.decimalSeparator();
    if (writer.m_decimalSeparator.empty() || hasDigit(writer.m_decimalSeparator))
        return std::nullopt;
    if (probe.string("1").value_or("") != "1")
        return std::nullopt; // a positive number with a sign or other digits
    const std::string minusOne = probe.string("-1").value_or("");
    const std::size_t one = minusOne.find('1');
    if (one == std::string::npos || minusOne.find_first_of("0123456789", one + 1) != std::string::npos)
        return std::nullopt;
    writer.m_minusPrefix = minusOne.substr(0, one);
    writer.m_minusSuffix = minusOne.substr(one + 1);
    if (writer.m_minusPrefix.empty() && writer.m_minusSuffix.empty())
        return std::nullopt;

    // Grouping: the groups of a long integer; the last is the primary size, those before it
    // (but the first, which may be short) the secondary size.
    const std::string separator = probe.groupingSeparator();
    if (hasDigit(separator))
        return std::nullopt;
    constexpr std::string_view longInteger = "1234567890123456789012345";
    const auto groups = digitGroups(probe.string(longInteger).value_or(""), separator);
    if (!groups)
        return std::nullopt;
    if (groups->size() > 1) {
        writer.m_groupingSeparator = separator;
        writer.m_primaryGrouping = groups->back();
        writer.m_secondaryGrouping = groups->size() > 2 ? (*groups)[groups->size() - 2] : groups->back();
        for (std::size_t index = 1; index + 1 < groups->size(); ++index) {
            if ((*groups)[index] != writer.m_secondaryGrouping)
                return std::nullopt;
        }
        if (writer.m_primaryGrouping <= 0 || writer.m_secondaryGrouping <= 0 || groups->front() <= 0
            || groups->front() > writer.m_secondaryGrouping)
            return std::nullopt;
        // The least integer digits beyond the primary group that bring a separator.
        writer.m_minimumGrouping = 0;
        for (int extra = 1; extra <= 4 && writer.m_minimumGrouping == 0; ++extra) {
            std::string integer
                = "1" + std::string(static_cast<std::size_t>(writer.m_primaryGrouping + extra - 1), '0');
            if (probe.string(integer).value_or("").find(separator) != std::string::npos)
                writer.m_minimumGrouping = extra;
        }
        if (writer.m_minimumGrouping == 0)
            return std::nullopt;
    }

    for (const auto& check : checks) {
        probe.setMaximumFractionDigits(check.maximum);
        probe.setMinimumFractionDigits(check.minimum);
        const DecimalNumber number(check.number);
        const auto expected = probe.string(number.description());
        const auto written = writer.write(number, check.minimum, check.maximum);
        if (!expected || !written || *expected != *written)
            return std::nullopt;
    }
    return writer;
}

std::optional<std::string> PlainDecimalWriter::write(
    const DecimalNumber& number, std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits) const
{
    return write(number, MantissaDigits(number), minimumFractionDigits, maximumFractionDigits);
}

std::optional<std::string> PlainDecimalWriter::write(const DecimalNumber& number,
    const MantissaDigits& mantissa, std::int64_t minimumFractionDigits,
    std::int64_t maximumFractionDigits) const
{
    std::string text;
    if (!write(number, mantissa, minimumFractionDigits, maximumFractionDigits, text))
        return std::nullopt;
    return text;
}

bool PlainDecimalWriter::write(const DecimalNumber& number, const MantissaDigits& mantissa,
    std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits, std::string& text) const
{
    if (number.isNaN())
        return false;
    const std::int64_t maximum = std::clamp<std::int64_t>(maximumFractionDigits, 0, mostFractionDigits);
    const std::int64_t minimum = std::clamp<std::int64_t>(minimumFractionDigits, 0, maximum);

    // Every digit of the value, the integer part (at least one digit) then the fraction: at most
    // 38 mantissa digits and 127 zeros after them, or 128 fraction digits and a zero before them.
    const auto count = static_cast<std::size_t>(mantissa.count);
    const int exponent = number.exponent();
    std::int64_t fraction = exponent < 0 ? -static_cast<std::int64_t>(exponent) : 0;
    std::array<char, 176> digits; // only what is written below is read
    std::size_t length = 0;
    if (static_cast<std::int64_t>(count) <= fraction) {
        length = static_cast<std::size_t>(fraction + 1) - count;
        std::fill_n(digits.begin(), length, '0');
    }
    // All 38 places, whatever the count (a copy of a fixed size is a few moves, not a call): what
    // lies beyond the digits is never read.
    static_assert(sizeof mantissa.digits == DecimalNumber::maximumDigits);
    std::memcpy(digits.data() + length, mantissa.digits, sizeof mantissa.digits);
    length += count;
    if (exponent > 0) {
        std::fill_n(digits.begin() + static_cast<std::ptrdiff_t>(length), exponent, '0');
        length += static_cast<std::size_t>(exponent);
    }
    const std::string_view all(digits.data(), length);

    if (fraction > maximum) {
        // Half to even at the last kept place (there is always an integer digit before it).
        const std::size_t cut = length - static_cast<std::size_t>(fraction - maximum);
        const char first = digits[cut];
        const bool restAboveZero = all.find_first_not_of('0', cut + 1) != std::string_view::npos;
        const bool odd = (digits[cut - 1] - '0') % 2 == 1;
        const bool up = first > '5' || (first == '5' && (restAboveZero || odd));
        length = cut;
        fraction = maximum;
        if (up) {
            std::size_t place = cut;
            while (place > 0 && digits[place - 1] == '9')
                digits[--place] = '0';
            if (place == 0) {
                std::copy_backward(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(length),
                    digits.begin() + static_cast<std::ptrdiff_t>(length + 1));
                digits[0] = '1';
                ++length;
            } else {
                ++digits[place - 1];
            }
        }
    }
    while (fraction > minimum && digits[length - 1] == '0') {
        --length;
        --fraction;
    }
    const bool negative = number.isSignMinus();
    const std::string_view kept(digits.data(), length);
    if (negative && kept.find_first_not_of('0') == std::string_view::npos)
        return false; // the formatter decides how a negative zero reads

    const std::size_t integerEnd = length - static_cast<std::size_t>(fraction);
    std::size_t integerStart = 0;
    while (integerStart + 1 < integerEnd && digits[integerStart] == '0')
        ++integerStart;
    const std::size_t integerLength = integerEnd - integerStart;

    const auto primary = static_cast<std::size_t>(m_primaryGrouping);
    const auto secondary = static_cast<std::size_t>(m_secondaryGrouping);
    const bool grouped
        = primary > 0 && integerLength >= primary + static_cast<std::size_t>(m_minimumGrouping);
    const std::size_t beforePrimary = grouped ? integerLength - primary : 0;
    // Groups of three in almost every locale: a division by a known three is a multiplication, one
    // by a size read at run time a division instruction, as slow as a few dozen of the others.
    auto groupsOf
        = [secondary](std::size_t places) { return secondary == 3 ? places / 3 : places / secondary; };
    const std::size_t separators = grouped ? groupsOf(beforePrimary + secondary - 1) : 0;
    const auto shownFraction = static_cast<std::size_t>(std::max(fraction, minimum));
    // Sized once and written in place: a short text stays in the string's own buffer.
    // Every character is written below: a text of the same length is written over as it is.
    text.resize((negative ? m_minusPrefix.size() + m_minusSuffix.size() : 0) + integerLength
        + separators * m_groupingSeparator.size()
        + (shownFraction > 0 ? m_decimalSeparator.size() + shownFraction : 0));
    char* out = text.data();
    // Character by character: the pieces are a few characters each, which a call to memmove (what
    // std::copy becomes) costs more than.
    auto put = [&out](std::string_view piece) {
        for (char character : piece)
            *out++ = character;
    };
    if (negative)
        put(m_minusPrefix);
    if (grouped) {
        // The primary group at the end; secondary groups before it.
        std::size_t head = beforePrimary - groupsOf(beforePrimary) * secondary;
        if (head == 0)
            head = secondary;
        std::size_t at = integerStart;
        put(kept.substr(at, head));
        at += head;
        while (at < integerEnd - primary) {
            put(m_groupingSeparator);
            put(kept.substr(at, secondary));
            at += secondary;
        }
        put(m_groupingSeparator);
        put(kept.substr(at, primary));
    } else {
        put(kept.substr(integerStart, integerLength));
    }
    if (shownFraction > 0) {
        put(m_decimalSeparator);
        put(kept.substr(integerEnd, static_cast<std::size_t>(fraction)));
        for (std::size_t zero = static_cast<std::size_t>(fraction); zero < shownFraction; ++zero)
            *out++ = '0'; // up to the minimum
    }
    if (negative)
        put(m_minusSuffix);
    return true;
}

} // namespace Abacor
