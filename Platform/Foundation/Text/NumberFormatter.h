#pragma once

#include "Platform/Foundation/Text/Locale.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// Writes numbers as text and reads them back, as the platform's number formatter does, over ICU.
//
// Decimal numbers are written from their exact text ("-12.345", "1E-9", "NaN"), never through a
// double: 2.675 at two fraction digits is "2.68", where a double would give "2.67".
//
// Every setting starts unset and then follows the style and the locale (the decimal style of en_US
// shows at most three fraction digits, with grouping; the scientific style one integer digit).
// A setting that was made stays when the style changes. The getters give the effective values. A
// formatter whose locale was never set follows the current locale from one call to the next.
//
// The ICU formatters behind it are built once per configuration and kept (a few per formatter), so
// reconfiguring a formatter before every call costs little; resetSettings() makes it behave as a
// new formatter without dropping what was built. Not for concurrent use: one thread at a time.
class NumberFormatter {
public:
    enum class Style {
        none, // no grouping, no minimum integer digit (".5"), no fraction digits
        decimal,
        currency,
        scientific,
        spellOut, // words: "one thousand two hundred thirty-four"
    };
    enum class RoundingMode { ceiling, floor, down, up, halfEven, halfDown, halfUp };

    NumberFormatter();
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&);
    NumberFormatter& operator=(const NumberFormatter&);
    NumberFormatter(NumberFormatter&&) noexcept;
    NumberFormatter& operator=(NumberFormatter&&) noexcept;

    // Back to the settings of a new formatter (style none, the current locale, nothing set).
    void resetSettings();

    Style numberStyle() const;
    void setNumberStyle(Style style);

    Locale locale() const;
    void setLocale(Locale locale);
    // Follow the current locale again, as a new formatter does.
    void setLocaleToCurrent();

    // Symbols: the locale's until set.
    std::string decimalSeparator() const;
    void setDecimalSeparator(std::string symbol);
    std::string groupingSeparator() const;
    void setGroupingSeparator(std::string symbol);
    std::string exponentSymbol() const;
    void setExponentSymbol(std::string symbol);
    std::string notANumberSymbol() const;
    void setNotANumberSymbol(std::string symbol);
    std::string minusSign() const;
    void setMinusSign(std::string symbol);
    std::string plusSign() const;
    void setPlusSign(std::string symbol);
    std::string percentSymbol() const;
    void setPercentSymbol(std::string symbol);
    // The ISO 4217 code the currency style writes ("EUR"); the locale's until set.
    std::string currencyCode() const;
    void setCurrencyCode(std::string code);

    bool usesGroupingSeparator() const;
    void setUsesGroupingSeparator(bool uses);

    // Digit counts are clamped to 0...999, the most ICU shows; where a minimum exceeds its maximum,
    // the maximum wins. Setting either significant-digit count turns significant digits on (then
    // integer and fraction digits no longer round); a significant-digit count is at least 1.
    bool usesSignificantDigits() const;
    void setUsesSignificantDigits(bool uses);
    int minimumSignificantDigits() const;
    void setMinimumSignificantDigits(std::int64_t count);
    int maximumSignificantDigits() const;
    void setMaximumSignificantDigits(std::int64_t count);
    int minimumIntegerDigits() const;
    void setMinimumIntegerDigits(std::int64_t count);
    int maximumIntegerDigits() const;
    void setMaximumIntegerDigits(std::int64_t count);
    int minimumFractionDigits() const;
    void setMinimumFractionDigits(std::int64_t count);
    int maximumFractionDigits() const;
    void setMaximumFractionDigits(std::int64_t count);

    RoundingMode roundingMode() const; // half even until set
    void setRoundingMode(RoundingMode mode);

    // Lenient reading accepts loosely written numbers (and, for words, "two hundred twenty five").
    bool isLenient() const;
    void setLenient(bool lenient);

    // The text of a decimal given by its exact text: an optional sign, digits with an optional "."
    // and an optional exponent ("E-9"), or "NaN". None for any other text.
    std::optional<std::string> string(std::string_view decimalText) const;
    std::optional<std::string> string(double value) const;

    // Reads a number; the whole text must be one ("5abc" gives none). The result is its plain
    // decimal text: an optional "-", digits, and "." with the fraction digits ("1234.5", "0.000001"),
    // or "NaN" for the not-a-number symbol. A value outside DecimalNumber's range gives none.
    std::optional<std::string> number(std::string_view text) const;

private:
    struct Settings;
    struct Engine;
    Engine& engine() const;

    std::unique_ptr<Settings> m_settings;
    mutable std::unique_ptr<Engine> m_engine; // built on first use; copies build their own
};

} // namespace Foundation
