/*
 * Turns a decimal number into display text, choosing plain or scientific notation for each number.
 * format rebuilds the settings of the output formatter, and setNumberStyle then picks the style
 * and the digit limit: from the count of integer digits for values of one or more, from a
 * measuring text for smaller ones. The measuring formatter is set up once, in the constructor, and
 * never produces the result. Each call changes the output formatter, so one object cannot serve
 * two threads at once.
 */
#include "Abacor/Text/NSDecimalNumberTextFormatter.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"

#include <algorithm>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::NumberFormatter;

namespace {
// Keeps at least one significant digit when leading zeros use up the budget: a budget of 2 for
// 0.005 leaves 2 - 2 = 0, which becomes 1.
std::int64_t atLeastOne(std::int64_t count)
{
    return std::max<std::int64_t>(count, 1);
}

// The second of the non-empty pieces between the points of text, or "".
std::string_view secondPiece(std::string_view text)
{
    // "0.0012" gives "0012" and "12" gives "". Empty pieces are not counted, so ".5" has only one
    // piece and also gives "".
    int found = 0;
    while (!text.empty()) {
        auto point = text.find('.');
        std::string_view piece = text.substr(0, point);
        if (!piece.empty() && ++found == 2)
            return piece;
        if (point == std::string_view::npos)
            break;
        text.remove_prefix(point + 1);
    }
    return {};
}

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. The leading
// zero and the point count as well: "0.0012" has 6.
std::int64_t characterCount(std::string_view text)
{
    return std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Digits before the point of a plain decimal text without sign ("0" for a value below one).
std::string_view integerPart(std::string_view text)
{
    return text.substr(0, text.find('.'));
}
} // namespace

std::shared_ptr<NSDecimalNumberTextFormatter> NSDecimalNumberTextFormatter::create()
{
    return std::make_shared<NSDecimalNumberTextFormatter>();
}

NSDecimalNumberTextFormatter::NSDecimalNumberTextFormatter()
{
    configureMeasuringNumberFormatter();
}

void NSDecimalNumberTextFormatter::configureMeasuringNumberFormatter()
{
    // Digits are counted as ASCII "0"s: the measuring text keeps Latin digits whatever the locale
    // (an Arabic locale would write "٠٫٠٠١" and no zero would be found).
    m_measuringNumberFormatter.setLocale(Foundation::Locale("en_US_POSIX"));
    m_measuringNumberFormatter.setDecimalSeparator(".");
    m_measuringNumberFormatter.setGroupingSeparator("");
    m_measuringNumberFormatter.setExponentSymbol("e");
    m_measuringNumberFormatter.setNumberStyle(NumberFormatter::Style::decimal);
    m_measuringNumberFormatter.setUsesSignificantDigits(true);
    m_measuringNumberFormatter.setMinimumSignificantDigits(0);
    // A high limit, so that the digits to be counted are not rounded away first.
    m_measuringNumberFormatter.setMaximumSignificantDigits(100);
    // Asks for the "0" before the point, which secondPiece and the "0." test in setNumberStyle
    // rely on.
    m_measuringNumberFormatter.setMinimumIntegerDigits(1);
    m_measuringNumberFormatter.setMaximumIntegerDigits(100);
    m_measuringNumberFormatter.setMinimumFractionDigits(0);
    m_measuringNumberFormatter.setMaximumFractionDigits(100);
}

std::string NSDecimalNumberTextFormatter::format(
    const DecimalNumber& number, const Configuration& configuration)
{
    configureNumberFormatter(configuration, number);
    // The number goes in as its decimal text, not as a binary floating-point value. If formatting
    // fails, the result is an empty string.
    return m_numberFormatter.string(number.description()).value_or("");
}

void NSDecimalNumberTextFormatter::configureNumberFormatter(
    const Configuration& configuration, const DecimalNumber& number)
{
    // Everything else as a new formatter has it: the current locale, rounding half to even.
    m_numberFormatter.resetSettings();
    m_numberFormatter.setDecimalSeparator(configuration.decimalSeparator);
    m_numberFormatter.setExponentSymbol(configuration.exponentSymbol);
    m_numberFormatter.setGroupingSeparator(configuration.groupingSeparator);
    m_numberFormatter.setNotANumberSymbol(configuration.notANumberSymbol);
    m_numberFormatter.setMinimumSignificantDigits(0);
    setNumberStyle(configuration, number);
}

void NSDecimalNumberTextFormatter::setNumberStyle(
    const Configuration& configuration, const DecimalNumber& number)
{
    const std::int64_t decimalDigits = configuration.maximumSignificantDigitsDecimal;
    const std::int64_t scientificDigits = configuration.maximumSignificantDigitsScientific;
    auto decimalStyle = [&](std::int64_t digits) {
        m_numberFormatter.setMaximumSignificantDigits(atLeastOne(digits));
        m_numberFormatter.setNumberStyle(NumberFormatter::Style::decimal);
    };
    auto scientificStyle = [&] {
        m_numberFormatter.setMaximumSignificantDigits(scientificDigits);
        m_numberFormatter.setNumberStyle(NumberFormatter::Style::scientific);
    };

    // NaN has no digits to measure, so it is settled before the digit tests.
    if (number.isEqualToNumber(DecimalNumber::notANumber())) {
        decimalStyle(decimalDigits);
        return;
    }
    // Without the sign, a negative number gets the same style as its positive counterpart.
    DecimalNumber absolute = absoluteValue(number);
    // A against 10^D and 1 by its digits before the point: 10^D itself may lie beyond the decimal range.
    std::string absoluteText = absolute.description();
    // A view into absoluteText, which therefore has to be a named string that lives as long as the
    // view.
    std::string_view integer = integerPart(absoluteText);
    bool notBelowOne = integer != "0";
    // With a budget of 9, 123456789 stays decimal and 1234567890 turns scientific. A budget of
    // zero or less makes every value from one up scientific.
    if (notBelowOne && static_cast<std::int64_t>(integer.size()) > std::max<std::int64_t>(decimalDigits, 0)) {
        scientificStyle();
        return;
    }
    if (notBelowOne) {
        // The integer digits fit, so only the fraction is rounded: 12345678.26 with a budget of 9
        // becomes 12345678.3.
        decimalStyle(decimalDigits);
        return;
    }

    auto measured = m_measuringNumberFormatter.string(absoluteText);
    if (!measured) {
        decimalStyle(decimalDigits);
        return;
    }
    const std::string& text = *measured;
    std::string_view fraction = secondPiece(text);
    const std::int64_t zeros = numberOfZeros(fraction);
    const std::int64_t length = characterCount(text);
    // With a budget of 9, 0.00012345 is 10 characters long with three zeros after the point, so it
    // turns scientific. 0.0001 has as many zeros but only 6 characters, and stays decimal.
    if (!fraction.empty() && length > decimalDigits && zeros >= 3) {
        scientificStyle();
        return;
    }
    // Zero measures as "0", without a fraction, and turns scientific only when the budget is below
    // one.
    if (!text.starts_with("0.") && length > decimalDigits) {
        scientificStyle();
        return;
    }
    // Significant digits do not include leading zeros, so these are taken off the budget. With a
    // budget of 9, 0.0012345678 has two, which leaves 7 digits: 0.001234568.
    decimalStyle(decimalDigits - zeros);
}

std::int64_t NSDecimalNumberTextFormatter::numberOfZeros(std::string_view text)
{
    // Without a non-zero digit the search gives npos, and the minimum falls back to the length:
    // "000" gives 3, "" gives 0, and "0012" gives 2.
    return static_cast<std::int64_t>(std::min(text.find_first_not_of('0'), text.size()));
}

} // namespace Abacor
