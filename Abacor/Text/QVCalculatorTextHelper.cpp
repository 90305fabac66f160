#include "Abacor/Text/QVCalculatorTextHelper.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Resources/FrameworkBundle.h"
#include "Abacor/Sources/Engine/Core/SaturatingArithmetic.h"
#include "Abacor/Text/PlainDecimalWriter.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Text/StringFunctions.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::NumberFormatter;

namespace {

using Int = std::int64_t;

// Budgets come from callers and preferences (no limit is the largest integer).
constexpr Int add(Int a, Int b)
{
    return saturatingAdd(a, b);
}

Int atLeastZero(Int value)
{
    return std::max<Int>(value, 0);
}

// Every occurrence of `from`, left to right, as the platform's string replacement does.
std::string replacingOccurrences(std::string text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
         start = found + from.size()) {
        result.append(text, start, found - start);
        result.append(to);
    }
    result.append(text, start);
    return result;
}

Int characters(std::string_view text)
{
    return static_cast<Int>(Foundation::characterCount(text));
}

// The texts of the process: every helper formats with these, setting each up afresh per text.
struct SharedFormatters {
    NumberFormatter measuring; // plain digits, for the digit measurement
    NumberFormatter decimal;
    NumberFormatter scientific;
    NumberFormatter reading; // numberFromString
    NumberFormatter currency; // conversion texts
};

SharedFormatters& sharedFormatters()
{
    static SharedFormatters formatters;
    return formatters;
}

const Foundation::RuntimeClassRegistration s_runtimeClass(
    "QVCalculatorTextHelper", [] { return QVCalculatorTextHelper::create(); });
const Foundation::RuntimeClassRegistration s_localizationRuntimeClass(
    "QVCalculatorTextHelperLocalization", [] { return QVCalculatorTextHelper::Localization::create(); });

} // namespace

// MARK: - Localization

std::shared_ptr<QVCalculatorTextHelper::Localization> QVCalculatorTextHelper::Localization::create()
{
    return std::make_shared<Localization>();
}

std::string QVCalculatorTextHelper::Localization::calculationErrorResult()
{
    return Foundation::localizedString("calculationErrorResult", "textHelper", *frameworkBundle(), "Error",
        "Value shown to the use when a invalid calulation was made. I.e '1 / 0 = Error'");
}

// MARK: - Making and configuring

const std::shared_ptr<QVCalculatorTextHelper>& QVCalculatorTextHelper::sharedInstance()
{
    static const std::shared_ptr<QVCalculatorTextHelper> shared = create();
    return shared;
}

std::shared_ptr<QVCalculatorTextHelper> QVCalculatorTextHelper::create()
{
    return std::make_shared<QVCalculatorTextHelper>();
}

namespace {
std::atomic<std::uint64_t> s_helperSerials { 0 };
}

QVCalculatorTextHelper::QVCalculatorTextHelper()
    : m_serial(s_helperSerials.fetch_add(1) + 1)
    , m_configuration(CalculatorTextHelperConfiguration::create())
    , m_operatorTextHelper(QVCalculatorOperatorTextHelper::create(m_configuration))
{
    m_numberFormatter = createNumberFormatter();
}

void QVCalculatorTextHelper::setConfiguration(
    std::shared_ptr<CalculatorTextHelperConfiguration> configuration)
{
    if (!configuration)
        return;
    m_configuration = std::move(configuration);
    m_operatorTextHelper->setConfiguration(m_configuration);
    noteTextContextChange();
}

NumberFormatter QVCalculatorTextHelper::createNumberFormatter() const
{
    NumberFormatter formatter;
    configureNumberFormatter(formatter);
    return formatter;
}

void QVCalculatorTextHelper::configureNumberFormatter(NumberFormatter& formatter) const
{
    formatter.setLocale(Foundation::Locale::current());
    formatter.setDecimalSeparator(m_configuration->decimalSeparator());
    formatter.setGroupingSeparator(m_configuration->groupingSeparator());
    formatter.setMinimumFractionDigits(m_configuration->minimumFractionDigits());
    formatter.setMaximumFractionDigits(m_configuration->maximumFractionDigits());
}

void QVCalculatorTextHelper::updateNumberFormatterLocaleIfNeeded()
{
    Foundation::Locale current = Foundation::Locale::current();
    if (!(m_numberFormatter.locale() == current))
        m_numberFormatter.setLocale(std::move(current));
}

std::string QVCalculatorTextHelper::separatorText()
{
    return m_operatorTextHelper->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot).value_or("");
}

std::string QVCalculatorTextHelper::formatDecimalNumber(const DecimalNumber& number,
    std::int64_t fractionalPosition, bool showMinusSign, std::int64_t maxVisibleDigits,
    std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting)
{
    if (number.isNaN())
        return Localization::calculationErrorResult();
    std::string text;
    typedNumberText({ number, fractionalPosition, add(fractionalPosition, -1), showMinusSign },
        textContextStamp(), maxVisibleDigits, maxVisibleFractionalDigits, applyUserPreferredFormatting, true,
        text);
    return text;
}

// The texts of typed numbers and raw decimals; they differ only in where the user's preferences
// give up the decimal form.
bool QVCalculatorTextHelper::typedNumberText(const TypedNumber& typed, const TextContextStamp& stamp,
    std::int64_t V, std::int64_t VF, bool applyUserPreferredFormatting, bool rawDecimal, std::string& text)
{
    const DecimalNumber& N = typed.number;
    const Int p = typed.measuredPosition;
    const MantissaDigits mantissa(N);
    DigitCounts counts = digitCounts(N, mantissa, p);
    const Int I = counts.integerDigits;
    const Int F = counts.fractionalDigits;
    const Int ZA = counts.numberOfZerosAfterDecimalSeperator;
    const Int ZB = counts.numberOfZerosBeforeDecimalSeperator;

    if (!applyUserPreferredFormatting) {
        // A decimal text with at least F fraction digits allowed shows every digit F counts, and
        // the branch that chose it holds for larger budgets too: so does the text.
        auto decimal = [&](Int minimum, Int maximum) {
            writeDecimalText(N, mantissa, minimum, maximum, stamp, text);
            return F <= maximum;
        };
        if (I == 0 && F == 0) {
            text = typed.minusSign ? "-0" : "0";
            if (typed.position >= 1)
                text += separatorText();
            return true;
        }
        if (F == 0) {
            if (I <= V) {
                bool holds = decimal(0, VF);
                if (typed.position >= 1)
                    text += separatorText();
                return holds;
            }
            Int digits = std::min(I - ZB - 1, add(V, -2));
            text = getFormattedScientificDecimalNumber(N, digits, digits);
            return false;
        }
        if (I == 0) {
            if (F < V || ZA <= 7)
                return decimal(p, std::min(add(V, -1), VF));
            Int significant = F - ZA <= 3 ? 1 : F - ZA - 2;
            Int digits = std::min({ significant, add(V, -2), VF });
            // Forced: with one fraction digit or none the style test would fall back to a decimal
            // text without fraction digits, and 0.000000001 would read "0".
            text = getFormattedScientificDecimalNumber(N, digits, digits, true);
            return false;
        }
        if (add(I, F) <= V || I < add(V, -1))
            return decimal(p, std::min(add(V, -I), VF));
        text = getFormattedScientificDecimalNumber(N, add(V, -2), std::min(add(V, -2), VF));
        return false;
    }

    const Int m = m_configuration->minimumFractionDigits();
    const Int M = m_configuration->maximumFractionDigits();
    if (rawDecimal) {
        if (add(I, std::max(m, F)) <= V || I < add(V, -1))
            writeDecimalText(N, mantissa, m, M, stamp, text);
        else
            text = getFormattedScientificDecimalNumber(N, add(V, -2), std::min(add(V, -2), VF));
        return false;
    }
    const Int budget = F == 0 ? V : add(V, -2);
    // Zero has no fraction to lose: with no fraction digits wanted it is "0", not an empty
    // scientific text ("0e0" cleans up to nothing).
    bool bareZeroFraction = I == 0 && M == 0 && F > 0 && !N.isZero();
    bool beyondPreferredDigits = ZA > 0 && ZA >= M && ZA >= m
        && !(M >= 0 && (absoluteValue(N) > DecimalNumber::one() || N.isZero()));
    if (bareZeroFraction || I > budget || beyondPreferredDigits)
        // A fraction that would show as a bare zero is forced: with no fraction digits wanted the
        // style test would write it as a decimal without fraction digits, a bare zero again.
        text = getFormattedScientificDecimalNumber(N, m == 0 ? 0 : add(m, 2), add(M, 1), bareZeroFraction);
    else
        writeDecimalText(N, mantissa, m, M, stamp, text);
    return false;
}

// MARK: - Measuring and formatting

QVCalculatorTextHelper::DigitCounts
QVCalculatorTextHelper::getNumberOfIntegerAndFractionalDigitsInDecimalNumber(
    const DecimalNumber& number, std::int64_t fractionalPosition)
{
    return digitCounts(number, MantissaDigits(number), fractionalPosition);
}

QVCalculatorTextHelper::DigitCounts QVCalculatorTextHelper::digitCounts(
    const DecimalNumber& number, const MantissaDigits& digits, std::int64_t fractionalPosition)
{
    if (auto counts = countedDigits(number, digits, fractionalPosition))
        return *counts;
    NumberFormatter& formatter = sharedFormatters().measuring;
    formatter.resetSettings();
    configureNumberFormatter(formatter);
    // Digits are counted as "0" characters: the measuring text keeps Latin digits whatever the
    // locale (an Arabic locale would write "٠٫٠٠١", where no zero would be found).
    formatter.setLocale(Foundation::Locale("en_US_POSIX"));
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    formatter.setUsesGroupingSeparator(false);
    formatter.setMinusSign("");
    formatter.setMinimumIntegerDigits(1);
    formatter.setMaximumFractionDigits(100);
    formatter.setMinimumFractionDigits(atLeastZero(fractionalPosition));
    std::string text = formatter.string(number.description()).value_or("");

    DigitCounts counts;
    const std::string& separator = m_configuration->decimalSeparator();
    std::size_t found = separator.empty() ? std::string::npos : text.find(separator);
    if (found == std::string::npos) {
        counts.integerDigits = text == "0" ? 0 : characters(text);
        if (text != "0") {
            std::size_t last = text.find_last_not_of('0');
            counts.numberOfZerosBeforeDecimalSeperator
                = static_cast<Int>(last == std::string::npos ? text.size() : text.size() - last - 1);
        }
        return counts;
    }
    std::string_view before(text.data(), found);
    std::string_view after = std::string_view(text).substr(found + separator.size());
    counts.integerDigits = characters(before);
    counts.fractionalDigits = characters(after);
    if (counts.integerDigits == 1 && before == "0") {
        counts.integerDigits = 0; // a value below one has no integer digits
    } else {
        std::size_t last = before.find_last_not_of('0');
        counts.numberOfZerosBeforeDecimalSeperator
            = static_cast<Int>(last == std::string_view::npos ? before.size() : before.size() - last - 1);
    }
    counts.numberOfZerosAfterDecimalSeperator
        = static_cast<Int>(std::min(after.find_first_not_of('0'), after.size()));
    return counts;
}

std::string QVCalculatorTextHelper::getFormattedDecimalNumber(const DecimalNumber& number,
    std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits)
{
    std::string text;
    writeDecimalText(number, MantissaDigits(number), minNumberOfFractionalDigits, maxNumberOfFractionalDigits,
        textContextStamp(), text);
    return text;
}

void QVCalculatorTextHelper::writeDecimalText(const DecimalNumber& number, const MantissaDigits& digits,
    std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits,
    const TextContextStamp& stamp, std::string& text)
{
    if (number.isNaN()) {
        text = Localization::calculationErrorResult();
        return;
    }
    Int maximum = atLeastZero(maxNumberOfFractionalDigits);
    Int minimum = std::min(atLeastZero(minNumberOfFractionalDigits), maximum);
    if (const auto* writer = plainDecimalWriter(stamp)) {
        if (writer->write(number, digits, minimum, maximum, text))
            return;
    }
    text = preparedFormatter(FormatterKind::decimal, minimum, maximum)
               .string(number.description())
               .value_or("");
}

bool QVCalculatorTextHelper::shouldFormatNumberToScientificStyle(
    const DecimalNumber& number, std::int64_t maxNumberOfFractionalDigits, bool forceScientificNotation) const
{
    if (forceScientificNotation)
        return true;
    if (maxNumberOfFractionalDigits <= 1 || number.isNaN() || number.isZero())
        return false;
    // |x| < 10^-b exactly when the first significant digit stands below the place 10^-b.
    char digits[DecimalNumber::maximumDigits];
    Int leadingPlace = number.exponent() + number.mantissaDigits(digits) - 1;
    return leadingPlace < -maxNumberOfFractionalDigits;
}

std::string QVCalculatorTextHelper::getFormattedScientificDecimalNumber(const DecimalNumber& number,
    std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits,
    bool forceScientificNotation)
{
    if (number.isNaN())
        return Localization::calculationErrorResult();
    bool scientific
        = shouldFormatNumberToScientificStyle(number, maxNumberOfFractionalDigits, forceScientificNotation);
    bool belowOne = absoluteValue(number) < DecimalNumber::one();
    FormatterKind kind
        = belowOne && !scientific ? FormatterKind::scientificBelowOne : FormatterKind::scientific;
    // A plain text below one takes one fraction digit fewer than asked; a scientific text (the
    // scientific style always writes an exponent) takes the full count, so that its mantissa keeps
    // the digits it was given.
    const Int fewer = kind == FormatterKind::scientific ? 0 : 1;
    std::string text = preparedFormatter(kind, atLeastZero(add(minNumberOfFractionalDigits, -1 - fewer)),
        atLeastZero(add(maxNumberOfFractionalDigits, -fewer)))
                           .string(number.description())
                           .value_or("");
    return sanitizeFormattedNumber(std::move(text));
}

std::string QVCalculatorTextHelper::sanitizeFormattedNumber(std::string text) const
{
    if (m_configuration->minimumFractionDigits() == 0)
        text = replacingOccurrences(std::move(text), "0e", "e");
    text = replacingOccurrences(std::move(text), ".e", "e");
    text = replacingOccurrences(std::move(text), "e+0", "");
    text = replacingOccurrences(std::move(text), "e-0", "");
    text = replacingOccurrences(std::move(text), "e0", "");
    return eliminateNegativeZeroInFormattedNumber(std::move(text));
}

std::string QVCalculatorTextHelper::eliminateNegativeZeroInFormattedNumber(std::string text)
{
    if (text.find('-') != std::string::npos && text.find_first_of("123456789") == std::string::npos)
        return replacingOccurrences(std::move(text), "-0", "0");
    return text;
}

NumberFormatter& QVCalculatorTextHelper::preparedFormatter(
    FormatterKind kind, std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits)
{
    // Set up once per configuration, locale, kind and fraction digits: a text then only formats.
    struct Prepared {
        TextContextStamp stamp;
        const CalculatorTextHelperConfiguration* configuration = nullptr;
        std::map<std::tuple<FormatterKind, Int, Int>, NumberFormatter> formatters;
    };
    static Prepared prepared;
    auto stamp = textContextStamp();
    if (!(prepared.stamp == stamp) || prepared.configuration != m_configuration.get()
        || prepared.formatters.size() > 64) {
        prepared.formatters.clear();
        prepared.stamp = stamp;
        prepared.configuration = m_configuration.get();
    }
    auto key = std::make_tuple(kind, minimumFractionDigits, maximumFractionDigits);
    auto found = prepared.formatters.find(key);
    if (found != prepared.formatters.end())
        return found->second;
    NumberFormatter formatter;
    if (kind == FormatterKind::decimal) {
        formatter.setNumberStyle(NumberFormatter::Style::decimal);
        configureNumberFormatter(formatter);
    } else {
        configureNumberFormatter(formatter);
        formatter.setExponentSymbol("e");
        formatter.setNumberStyle(kind == FormatterKind::scientificBelowOne
                ? NumberFormatter::Style::decimal
                : NumberFormatter::Style::scientific);
        // One integer digit before the mantissa's point: ICU's scientific pattern leaves it open.
        formatter.setMinimumIntegerDigits(1);
        // Half up in both styles, whatever was formatted before.
        formatter.setRoundingMode(NumberFormatter::RoundingMode::halfUp);
    }
    formatter.setMaximumFractionDigits(maximumFractionDigits);
    formatter.setMinimumFractionDigits(minimumFractionDigits);
    return prepared.formatters.emplace(key, std::move(formatter)).first->second;
}

const PlainDecimalWriter* QVCalculatorTextHelper::plainDecimalWriter(const TextContextStamp& stamp)
{
    // Learned once per configuration and locale, as the formatters are prepared.
    struct Learned {
        TextContextStamp stamp;
        const CalculatorTextHelperConfiguration* configuration = nullptr;
        bool done = false;
        std::optional<PlainDecimalWriter> writer;
    };
    static Learned learned;
    if (!learned.done || !(learned.stamp == stamp) || learned.configuration != m_configuration.get()) {
        learned.writer = PlainDecimalWriter::learn(preparedFormatter(FormatterKind::decimal, 0, 0));
        learned.stamp = stamp;
        learned.configuration = m_configuration.get();
        learned.done = true;
    }
    return learned.writer ? &*learned.writer : nullptr;
}

std::optional<QVCalculatorTextHelper::DigitCounts> QVCalculatorTextHelper::countedDigits(
    const DecimalNumber& number, const MantissaDigits& mantissa, std::int64_t fractionalPosition) const
{
    // The measuring text is the plain digits: the integer part ("0" below one), then, when there
    // are fraction digits or at least one is asked for, the separator and the fraction padded with
    // zeros to the position. Counted here from the mantissa and exponent instead of written.
    const std::string& separator = m_configuration->decimalSeparator();
    if (number.isNaN() || separator.empty()
        || std::any_of(separator.begin(), separator.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int exponent = number.exponent();
    if (exponent < -100 || fractionalPosition > 100)
        return std::nullopt; // the measuring formatter keeps at most 100 fraction digits
    const char* digits = mantissa.digits;
    const int count = mantissa.count; // 0 for zero

    const Int fraction = exponent < 0 ? -static_cast<Int>(exponent) : 0; // fraction digits of the value
    // Integer part: the mantissa's digits above the fraction, with the exponent's zeros after them.
    Int integerLength = 0, integerTrailingZeros = 0;
    bool integerIsZero = true;
    if (count > fraction) {
        integerIsZero = false;
        Int own = count - fraction;
        integerLength = own + (exponent > 0 ? exponent : 0);
        Int zeros = 0;
        while (zeros < own && digits[own - 1 - zeros] == '0')
            ++zeros;
        integerTrailingZeros = zeros == own ? integerLength : zeros + (exponent > 0 ? exponent : 0);
    }
    // Fraction part: `fraction` digits (leading zeros where the mantissa is shorter), padded.
    Int fractionLength = std::max(fraction, atLeastZero(fractionalPosition));
    Int fractionLeadingZeros = 0;
    if (fraction > 0) {
        Int own = std::min<Int>(count, fraction); // the mantissa digits that fall in the fraction
        Int leading = fraction - own;
        const char* first = digits + (count - own);
        Int zeros = 0;
        while (zeros < own && first[zeros] == '0')
            ++zeros;
        fractionLeadingZeros = zeros == own ? fractionLength : leading + zeros;
    } else {
        fractionLeadingZeros = fractionLength; // all padding
    }

    DigitCounts counts;
    if (fractionLength == 0) {
        counts.integerDigits = integerIsZero ? 0 : integerLength;
        counts.numberOfZerosBeforeDecimalSeperator = integerIsZero ? 0 : integerTrailingZeros;
        return counts;
    }
    counts.fractionalDigits = fractionLength;
    counts.numberOfZerosAfterDecimalSeperator = fractionLeadingZeros;
    if (!integerIsZero) {
        counts.integerDigits = integerLength;
        counts.numberOfZerosBeforeDecimalSeperator = integerTrailingZeros;
    }
    return counts;
}

// MARK: - Reading

DecimalNumber QVCalculatorTextHelper::numberFromString(std::string_view text)
{
    NumberFormatter& formatter = sharedFormatters().reading;
    formatter.resetSettings();
    configureNumberFormatter(formatter);
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    formatter.setMinimumFractionDigits(0);
    formatter.setMaximumFractionDigits(100);
    auto parsed = formatter.number(text);
    return parsed ? DecimalNumber(*parsed) : DecimalNumber::zero();
}

// MARK: - Currency conversion

std::string QVCalculatorTextHelper::currencyText(const DecimalNumber& number, std::string_view currencyCode)
{
    NumberFormatter& formatter = sharedFormatters().currency;
    formatter.resetSettings();
    formatter.setNumberStyle(NumberFormatter::Style::currency);
    formatter.setCurrencyCode(std::string(currencyCode));
    return formatter.string(number.description()).value_or("");
}

std::string QVCalculatorTextHelper::getConversionResultTextFor(const DecimalNumber& number,
    std::string_view fromCurrencyAbbreviation, const DecimalNumber& convertedValue,
    std::string_view toCurrencyAbbreviation)
{
    // A conversion of an error is an error, not "NaN" in a currency.
    if (number.isNaN() || convertedValue.isNaN())
        return Localization::calculationErrorResult();
    return currencyText(number, fromCurrencyAbbreviation) + "="
        + currencyText(convertedValue, toCurrencyAbbreviation);
}

std::string QVCalculatorTextHelper::conversionEquationText(std::string equationText,
    const DecimalNumber& originalValue, std::string_view fromCurrencyAbbreviation,
    const DecimalNumber& convertedValue, std::string_view toCurrencyAbbreviation)
{
    if (originalValue.isNaN() || convertedValue.isNaN())
        return Localization::calculationErrorResult();
    return equationText + "=" + currencyText(originalValue, fromCurrencyAbbreviation)
        + " (=" + currencyText(convertedValue, toCurrencyAbbreviation) + ")";
}

// MARK: - Older names

std::optional<std::string> QVCalculatorTextHelper::getEquationTextForOperatorType(
    QVCalculatorOperatorType type)
{
    return m_operatorTextHelper->equationTextFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getOperatorTextTopLeft(QVCalculatorOperatorType type) const
{
    return m_operatorTextHelper->operatorTextTopLeftFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getOperatorTextTopRight(
    QVCalculatorOperatorType type) const
{
    return m_operatorTextHelper->operatorTextTopRightFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getOperatorTextBottomRight(
    QVCalculatorOperatorType type) const
{
    return m_operatorTextHelper->operatorTextBottomRightFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getShortOperatorTextBodyOnly(QVCalculatorOperatorType type)
{
    return m_operatorTextHelper->shortOperatorTextBodyOnlyFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getShortOperatorText(QVCalculatorOperatorType type)
{
    return m_operatorTextHelper->shortOperatorTextFor(type);
}

std::optional<std::string> QVCalculatorTextHelper::getFullOperatorText(QVCalculatorOperatorType type) const
{
    return m_operatorTextHelper->fullOperatorTextFor(type);
}

} // namespace Abacor
