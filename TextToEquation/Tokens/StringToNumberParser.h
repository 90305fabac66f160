#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Text/NumberFormatter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Abacor {

// Reads a number written in digits ("1,000,000", "-3", "2.5") or spelled out in English words
// ("twenty", "one hundred twenty three"), in the locale's way, with every digit. The whole text
// must be a number: "5abc" is none, and so is a numeral that a decimal cannot hold exactly (more
// than 38 digits, or outside its range) or that is not written the locale's way ("1,5" in en_US):
// numeralProblem says why.
//
// Words are read leniently only when the text is made of letters and spaces (so "one hundred
// twenty three" is 123, not a prefix 120); anything else ("-five") is read strictly.
//
// Plain numerals and English words are read, and words written, by our own reader where it knows
// the answer ICU's readers would give, and by ICU's for the rest: ICU's readers cost milliseconds
// to build, its lenient spell-out reader tens of them. They are built once, on first use, and what
// a text reads as is remembered. One parser serves one caller at a time.
class ABACOR_EXPORT StringToNumberParser {
public:
    struct Input {
        std::string text;
    };
    struct Result {
        Input input;
        std::optional<Foundation::DecimalNumber> number;
    };

    // Longer texts are never read as spelled-out words: no English number is that long ("nine
    // hundred ninety-nine trillion ... ninety-nine" has 158 bytes), and the lenient reader's cost
    // grows steeply with the length. Nor is a text with a word the spell-out rules do not use.
    static constexpr std::size_t maximumSpelledOutLength = 192;
    // Longer texts are no number at all, but for a numeral in the locale's digits and separators,
    // read by a linear walk (leading zeros may make it long). The longest number a decimal holds
    // takes under 200 characters in digits (10^164 with its grouping separators, or 10^-128 after
    // "0."), under 700 bytes in a script whose digits take three; ICU's decimal reader takes
    // seconds over a megabyte of digits.
    static constexpr std::size_t maximumNumeralLength = 1024;

    explicit StringToNumberParser(Foundation::Locale locale, std::shared_ptr<Log> logger = nullptr);
    ~StringToNumberParser();
    StringToNumberParser(const StringToNumberParser&) = delete;
    StringToNumberParser& operator=(const StringToNumberParser&) = delete;

    // Never fails: `number` is none for a text that is no number (for a numeral, numeralProblem
    // tells why).
    Result parse(const Input& input);
    // The value in English words as the spell-out writer of this locale gives it ("three",
    // "minus five hundred", "one point five"); none when it writes nothing.
    std::optional<std::string> spelledOut(const Foundation::DecimalNumber& value);

    // What ICU's spell-out readers alone make of a lower-cased text of rule words, without the own
    // reader of English words that answers for them where it can (its tests compare the two).
    std::optional<Foundation::DecimalNumber> icuWordsReading(const std::string& lowered);

    // The plain decimal text ("-1234.5") that ICU's en_US decimal reader gives a plain numeral: an
    // optional "-", decimal digits of any script, grouped by "," in threes or not at all, and an
    // optional "." with more digits, either side of it may be without digits ("-1,234.50", "٣",
    // ".5", "5."); none for any other text, which is for ICU.
    static std::optional<std::string> plainNumeral(std::string_view text);

    // The digits of a well-formed numeral as written, in ASCII, with its "-" and ".", without its
    // grouping: "1,000" is "1000", "000" stays "000", "-0" stays "-0". None for any other text.
    static std::optional<std::string> writtenDigits(std::string_view text);
    // Why a text written as a numeral (digits, "," and "." and a leading "-") is no number:
    // "more than one decimal separator", "more than 38 digits", "outside the decimal's range",
    // or that the locale groups and marks decimals otherwise. None when it reads, when the text is
    // no such numeral, and for a locale other than English.
    std::optional<std::string> numeralProblem(std::string_view text) const;

    const Foundation::Locale& locale() const { return m_locale; }
    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    enum class Source { decimal, spellOut, none };
    struct Reading {
        Source source = Source::none;
        std::optional<Foundation::DecimalNumber> value;
    };
    Reading read(const std::string& text);

    Foundation::Locale m_locale;
    std::shared_ptr<Log> m_logger;
    Foundation::NumberFormatter m_decimal;
    Foundation::NumberFormatter m_spellOutStrict;
    Foundation::NumberFormatter m_spellOutLenient;
    const std::unordered_set<std::string>* m_ruleWords; // shared by every parser of the locale
    bool m_englishWords; // the own reader and writer of English words answer before ICU's
    std::unordered_map<std::string, Reading> m_readings;
    std::unordered_map<std::string, std::optional<std::string>> m_spelledOut;
};

} // namespace Abacor
