#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"
#include "Abacor/Text/CalculatorTextHelperConfiguration.h"
#include "Abacor/Text/QVCalculatorOperatorTextHelper.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Abacor {

class PlainDecimalWriter;
struct MantissaDigits;

// The one place where the framework turns numbers into display text. For each number it decides
// whether it fits the visible-digit budget the caller passes (V, and VF for fraction digits) and
// is written in plain decimal form with the configured separators and the locale's grouping, or in
// scientific notation ("1.23e-9"); it writes numbers still being typed (a trailing separator,
// typed trailing zeros, a lone minus sign on zero), the text of any equation item, the error text
// that stands for not-a-number, and currency-conversion texts, and reads display text back.
//
// Decimals are written from their exact digits, never through a double. The formatters behind the
// texts are shared by every helper of the process, built once and set up afresh for each text, so
// no setting of one text reaches the next. Main thread only.
//
// Nothing here throws: not-a-number gives the error text where a member says so, and a text the
// formatter cannot make is the empty text.
class ABACOR_EXPORT QVCalculatorTextHelper : public Foundation::Object {
public:
    // Supplies the error text.
    class ABACOR_EXPORT Localization : public Foundation::Object {
    public:
        static std::shared_ptr<Localization> create();
        // "calculationErrorResult" of the framework's "textHelper" table ("Error" without one),
        // looked up at every read.
        static std::string calculationErrorResult();
    };

    // What the digit measurement finds in a number's plain text.
    struct DigitCounts {
        std::int64_t integerDigits = 0; // 0 for a value below one
        std::int64_t fractionalDigits = 0;
        std::int64_t numberOfZerosAfterDecimalSeperator = 0; // directly after the separator
        std::int64_t numberOfZerosBeforeDecimalSeperator = 0; // directly before it, or trailing
        bool operator==(const DigitCounts&) const = default;
    };

    static const std::shared_ptr<QVCalculatorTextHelper>& sharedInstance();
    // Makes the shared instance the source of the equation items' texts (EquationItemTextSource).
    // Done when the framework is loaded; for hosts and tests that replaced the source.
    static void installTextSource();
    static std::shared_ptr<QVCalculatorTextHelper> create();
    // A helper with a new default configuration, shared with its operator text helper.
    QVCalculatorTextHelper();

    const std::shared_ptr<CalculatorTextHelperConfiguration>& configuration() const
    {
        return m_configuration;
    }
    // Also hands the configuration to the operator text helper. Null is refused (the helper
    // keeps its configuration).
    void setConfiguration(std::shared_ptr<CalculatorTextHelperConfiguration> configuration);
    const std::shared_ptr<QVCalculatorOperatorTextHelper>& operatorTextHelper() const
    {
        return m_operatorTextHelper;
    }

    // The text of an item as written in an equation: a typed number by its budget (V = 20 and the
    // user's preferences off in the one-argument form), a constant by its symbol ("-π" when
    // negative), any other item by its operator's equation text. None for an item without one (a
    // missing item included).
    std::optional<std::string> getEquationTextForOperator(const EquationItem* item);
    std::optional<std::string> getEquationTextForOperator(
        const EquationItem* item, std::int64_t maxVisibleDigits, bool applyUserPreferredFormatting);
    // getEquationTextForOperator(item) appended to `text` (nothing when there is none).
    void appendEquationTextForOperator(const EquationItem* item, std::string& text);

    // The text of a number input (the empty text for any other item; the error text for
    // not-a-number). VF is V and the user's preferences are off unless given. The text is the one
    // kept in the item (a host that copies it into its own string after every key allocates
    // nothing): the reference holds until the item changes or is asked for a text of other budgets,
    // and the error text until the next one.
    const std::string& formatNumberInput(const EquationItem* item, std::int64_t maxVisibleDigits)
    {
        return formatNumberInput(item, maxVisibleDigits, maxVisibleDigits, false);
    }
    const std::string& formatNumberInput(
        const EquationItem* item, std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits)
    {
        return formatNumberInput(item, maxVisibleDigits, maxVisibleFractionalDigits, false);
    }
    template<std::same_as<bool> Flag>
    const std::string& formatNumberInput(
        const EquationItem* item, std::int64_t maxVisibleDigits, Flag applyUserPreferredFormatting)
    {
        return formatNumberInput(item, maxVisibleDigits, maxVisibleDigits, applyUserPreferredFormatting);
    }
    const std::string& formatNumberInput(const EquationItem* item, std::int64_t maxVisibleDigits,
        std::int64_t maxVisibleFractionalDigits, bool applyUserPreferredFormatting);
    // Scientific notation (with the given fraction digits) for a non-zero magnitude at or above the
    // high threshold or below the low one; otherwise as formatNumberInput(item, V). The empty text
    // for an item that is no number input, the error text for not-a-number.
    std::string formatNumberInput(const EquationItem* item, std::int64_t maxVisibleDigits,
        const Foundation::DecimalNumber& lowScientificThreshold,
        const Foundation::DecimalNumber& highScientificThreshold, std::int64_t minNumberOfScientificFractions,
        std::int64_t maxNumberOfScientificFractions);

    // The text of a raw decimal as if it had been typed. The position is 0 for no separator, 1 for
    // a separator without fraction digits, k + 1 for k typed fraction digits.
    std::string formatDecimalNumber(const Foundation::DecimalNumber& number, std::int64_t fractionalPosition,
        bool showMinusSign, std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting);

    // Counts the digits of the number's plain text with at least that many fraction digits (none
    // when negative) and at most 100. Counts are in characters.
    DigitCounts getNumberOfIntegerAndFractionalDigitsInDecimalNumber(
        const Foundation::DecimalNumber& number, std::int64_t fractionalPosition);
    // Decimal text with the configured separators and the locale's grouping, between min and max
    // fraction digits, rounded half to even. Written from the decimal's digits where the locale's
    // texts allow (PlainDecimalWriter), by the formatter otherwise: the same text either way. Not-a-number is
    // the error text, here and in every text operation below.
    std::string getFormattedDecimalNumber(const Foundation::DecimalNumber& number,
        std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits);
    // Scientific text ("1.23e-9"), or for a magnitude below one that does not call for it, decimal
    // text; rounded half up; cleaned up by sanitizeFormattedNumber.
    std::string getFormattedScientificDecimalNumber(const Foundation::DecimalNumber& number,
        std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits,
        bool forceScientificNotation = false);
    // Forced, or max above 1 and the magnitude strictly between 0 and 10^-max.
    bool shouldFormatNumberToScientificStyle(const Foundation::DecimalNumber& number,
        std::int64_t maxNumberOfFractionalDigits, bool forceScientificNotation) const;
    // Drops a bare trailing mantissa zero (with no minimum of fraction digits), a bare point and a
    // zero exponent, then a minus sign on zero.
    std::string sanitizeFormattedNumber(std::string text) const;
    // "-0", "-0.00" become "0", "0.00"; "-0.5" stays.
    static std::string eliminateNegativeZeroInFormattedNumber(std::string text);

    // A new formatter with the configuration applied.
    Foundation::NumberFormatter createNumberFormatter() const;
    // The current locale, the configured separators and fraction digits.
    void configureNumberFormatter(Foundation::NumberFormatter& formatter) const;
    void updateNumberFormatterLocaleIfNeeded();

    // Reads a decimal text with the configured separators; 0 when it does not read.
    Foundation::DecimalNumber numberFromString(std::string_view text);

    // "€12.00=$13.20": both amounts in the current locale's currency style, each in its currency.
    // Either value not-a-number: the error text (here and in the equation form).
    std::string getConversionResultTextFor(const Foundation::DecimalNumber& number,
        std::string_view fromCurrencyAbbreviation, const Foundation::DecimalNumber& convertedValue,
        std::string_view toCurrencyAbbreviation);
    // The equation's text, "=", then "€12.00 (=$13.20)". Any equation that writes itself with
    // getStringRepresentation(0).
    template<typename Equation>
    std::string getConversionEquationTextFor(const Equation& equation,
        const Foundation::DecimalNumber& originalValue, std::string_view fromCurrencyAbbreviation,
        const Foundation::DecimalNumber& convertedValue, std::string_view toCurrencyAbbreviation)
    {
        return conversionEquationText(std::string(equation.getStringRepresentation(0)), originalValue,
            fromCurrencyAbbreviation, convertedValue, toCurrencyAbbreviation);
    }

    // Older names of the operator text helper's texts.
    std::optional<std::string> getEquationTextForOperatorType(QVCalculatorOperatorType type);
    std::optional<std::string> getOperatorTextTopLeft(QVCalculatorOperatorType type) const;
    std::optional<std::string> getOperatorTextTopRight(QVCalculatorOperatorType type) const;
    std::optional<std::string> getOperatorTextBottomRight(QVCalculatorOperatorType type) const;
    std::optional<std::string> getShortOperatorTextBodyOnly(QVCalculatorOperatorType type);
    std::optional<std::string> getShortOperatorText(QVCalculatorOperatorType type);
    std::optional<std::string> getFullOperatorText(QVCalculatorOperatorType type) const;

private:
    // A number as the texts of typed numbers see it.
    struct TypedNumber {
        Foundation::DecimalNumber number;
        std::int64_t position; // as passed
        std::int64_t measuredPosition; // the fraction digits its text keeps at least
        bool minusSign;
    };
    // `stamp` is the text context the caller read (textContextStamp). Writes the text over `text`;
    // true when larger budgets give the same text: a decimal text with all of its fraction digits
    // (its form depends on V only through tests that larger budgets pass too), without the user's
    // preferences.
    bool typedNumberText(const TypedNumber& typed, const TextContextStamp& stamp,
        std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting, bool rawDecimal, std::string& text);
    std::string separatorText();
    // The text of a number input that is not not-a-number, kept in it (formatNumberInput).
    const std::string& keptNumberText(const QVCalculatorOperatorNumberInput& input,
        std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting);
    // The same written into a slot of the input (none held the text for this context and budget).
    [[gnu::noinline]] const std::string& writeNumberText(const QVCalculatorOperatorNumberInput& input,
        const TextContextStamp& stamp, const std::array<std::uint64_t, 4>& context,
        std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting);
    // Takes the configured grouping separator out of the text.
    void removeGrouping(std::string& text) const;
    std::string currencyText(const Foundation::DecimalNumber& number, std::string_view currencyCode);
    std::string conversionEquationText(std::string equationText,
        const Foundation::DecimalNumber& originalValue, std::string_view fromCurrencyAbbreviation,
        const Foundation::DecimalNumber& convertedValue, std::string_view toCurrencyAbbreviation);

    // The digit measurement and the decimal text (as the public operations give them) from the
    // number's digits written once.
    DigitCounts digitCounts(const Foundation::DecimalNumber& number, const MantissaDigits& digits,
        std::int64_t fractionalPosition);
    // Over `text`, whose room a kept text's slot lends.
    void writeDecimalText(const Foundation::DecimalNumber& number, const MantissaDigits& digits,
        std::int64_t minNumberOfFractionalDigits, std::int64_t maxNumberOfFractionalDigits,
        const TextContextStamp& stamp, std::string& text);
    // The digit measurement from the decimal's own digits; none where only the measuring formatter
    // can tell (a separator with digits in it, more than 100 fraction digits).
    std::optional<DigitCounts> countedDigits(const Foundation::DecimalNumber& number,
        const MantissaDigits& digits, std::int64_t fractionalPosition) const;
    // The shared formatter of `kind`, set up for this helper's configuration and the current locale
    // with these fraction digits, once per configuration and locale.
    enum class FormatterKind : unsigned char { decimal, scientific, scientificBelowOne };
    Foundation::NumberFormatter& preparedFormatter(
        FormatterKind kind, std::int64_t minimumFractionDigits, std::int64_t maximumFractionDigits);
    // The writer of plain decimal texts for this helper's configuration and the current locale, or
    // none where only the formatter writes them alike.
    const PlainDecimalWriter* plainDecimalWriter(const TextContextStamp& stamp);

    Foundation::NumberFormatter m_numberFormatter; // kept on the current locale; writes no text
    std::string m_errorText; // the last error text formatNumberInput gave
    const std::uint64_t m_serial; // tells apart the texts helpers keep in the items
    std::shared_ptr<CalculatorTextHelperConfiguration> m_configuration;
    std::shared_ptr<QVCalculatorOperatorTextHelper> m_operatorTextHelper;
};

} // namespace Abacor
