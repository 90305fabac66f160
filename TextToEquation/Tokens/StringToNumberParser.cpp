#include "TextToEquation/Tokens/StringToNumberParser.h"

#include "Platform/Foundation/Decimal/DecimalNumberHandler.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"
#include "TextToEquation/Tokens/SpelledOutNumbers.h"

#include <mutex>
#include <unicode/rbnf.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unordered_set>

namespace Abacor {

using Foundation::DecimalNumber;
using Foundation::NumberFormatter;

namespace {

// How many texts each memo keeps before it starts afresh: enough for every word of a session,
// bounded against a flood of distinct words.
constexpr std::size_t memoLimit = 8192;
// Longer texts (a pasted numeral, noise) are read each time rather than kept.
constexpr std::size_t memoTextLimit = 256;

// Calls `visit` with every maximal run of letters of the text.
template<class Visit> void forEachLetterRun(std::string_view text, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t position = 0;
    int32_t start = -1;
    while (position < length) {
        int32_t here = position;
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        bool letter = scalar >= 0 && u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC);
        if (letter && start < 0)
            start = here;
        if (!letter && start >= 0) {
            visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(here - start)));
            start = -1;
        }
    }
    if (start >= 0)
        visit(text.substr(static_cast<std::size_t>(start)));
}

// Whether the decimal reader may read the text: ICU reads no numeral without a digit, but for its
// infinity sign and not-a-number symbol ("NaN").
bool mayBeNumeral(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    for (int32_t position = 0; position < length;) {
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        if (scalar >= 0 && (u_isdigit(scalar) || scalar == 0x221E))
            return true;
    }
    return Foundation::lowercased(text).find("nan") != std::string::npos;
}

// Texts of more digits are left to ICU's reader.
constexpr std::size_t plainNumeralDigits = 100;

// A text of ASCII digits, "," and "." (after an optional "-") that is no plain numeral is read by
// neither of ICU's readers: its decimal reader reads no other such text, and the spell-out rules
// read numerals only through it (beyond 15 digits they write numerals themselves).
bool isUnreadableNumeral(std::string_view text)
{
    std::string_view rest = text.starts_with('-') ? text.substr(1) : text;
    std::size_t digits = 0;
    for (char character : rest) {
        if (character >= '0' && character <= '9')
            ++digits;
        else if (character != ',' && character != '.')
            return false;
    }
    return digits <= 15 && !StringToNumberParser::plainNumeral(text);
}

bool isLettersAndSpaces(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t position = 0;
    bool letter = false;
    while (position < length) {
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        if (scalar == ' ')
            continue;
        if (scalar < 0 || !u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC))
            return false;
        letter = true;
    }
    return letter;
}

// The words the locale's spell-out rules are written with ("one", "hundred", "minus", "point",
// ...). A text with any other word cannot be read as words, and the lenient reader takes
// milliseconds to find that out: it is only asked about texts made of these words. English has
// them as data; another locale's are read from its rules.
const std::unordered_set<std::string>& ruleWords(const std::string& identifier)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::unordered_set<std::string>> words;
    std::lock_guard guard(lock);
    if (auto found = words.find(identifier); found != words.end())
        return found->second;
    std::unordered_set<std::string> found;
    if (identifier == "en_US" || identifier == "en") {
        for (std::string_view word : SpelledOutNumbers::ruleWords())
            found.emplace(word);
        return words.emplace(identifier, std::move(found)).first->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(
        icu::URBNF_SPELLOUT, icu::Locale::createCanonical(identifier.c_str()), status);
    if (U_SUCCESS(status)) {
        std::string rules;
        format.getRules().toLower().toUTF8String(rules);
        forEachLetterRun(rules, [&](std::string_view word) { found.emplace(word); });
    }
    return words.emplace(identifier, std::move(found)).first->second;
}

bool onlyRuleWords(std::string_view text, const std::unordered_set<std::string>& vocabulary)
{
    bool known = true;
    forEachLetterRun(
        text, [&](std::string_view word) { known = known && vocabulary.contains(std::string(word)); });
    return known;
}

// "twenty three" as the spell-out rules write it, "twenty-three": a tens word followed by a unit
// word is joined with a hyphen. Everything else stays as it is.
std::string joinedTensAndUnits(const std::string& text)
{
    static const std::unordered_set<std::string_view> tens { "twenty", "thirty", "forty", "fifty", "sixty",
        "seventy", "eighty", "ninety" };
    static const std::unordered_set<std::string_view> units { "one", "two", "three", "four", "five", "six",
        "seven", "eight", "nine" };
    std::string joined;
    joined.reserve(text.size());
    std::string_view rest(text);
    std::string_view previous;
    while (!rest.empty()) {
        auto space = rest.find(' ');
        std::string_view word = rest.substr(0, space);
        if (!joined.empty())
            joined += tens.contains(previous) && units.contains(word) ? '-' : ' ';
        joined += word;
        previous = word;
        if (space == std::string_view::npos)
            break;
        rest.remove_prefix(space + 1);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    }
    return joined;
}

NumberFormatter formatter(const Foundation::Locale& locale, NumberFormatter::Style style, bool lenient)
{
    NumberFormatter result;
    result.setLocale(locale);
    result.setNumberStyle(style);
    result.setLenient(lenient);
    return result;
}

std::optional<DecimalNumber> decimalFromPlainText(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return DecimalNumber(*text);
}

} // namespace

StringToNumberParser::StringToNumberParser(Foundation::Locale locale, std::shared_ptr<Log> logger)
    : m_locale(std::move(locale))
    , m_logger(std::move(logger))
    , m_decimal(formatter(m_locale, NumberFormatter::Style::decimal, false))
    , m_spellOutStrict(formatter(m_locale, NumberFormatter::Style::spellOut, false))
    , m_spellOutLenient(formatter(m_locale, NumberFormatter::Style::spellOut, true))
    , m_ruleWords(&ruleWords(m_locale.identifier()))
    , m_englishWords(m_locale.identifier() == "en_US" || m_locale.identifier() == "en")
{ }

StringToNumberParser::~StringToNumberParser() = default;

StringToNumberParser::Reading StringToNumberParser::read(const std::string& text)
{
    if (auto found = m_readings.find(text); found != m_readings.end())
        return found->second;
    Reading reading;
    if (text.size() > maximumNumeralLength)
        return reading;
    // The decimal reader, built on its first use, is not asked about words (English only: another
    // locale's symbols may differ).
    // Plain numerals are read here, as ICU's decimal reader reads them (it costs milliseconds to
    // build).
    std::optional<std::string> numeral = m_englishWords ? plainNumeral(text) : std::nullopt;
    if (numeral) {
        reading.source = Source::decimal;
        reading.value = DecimalNumber(*numeral);
    } else if (m_englishWords && isUnreadableNumeral(text)) {
        // No number ("5..3", "1,2,3,4"), told without building ICU's readers.
    } else if (auto value = !m_englishWords || mayBeNumeral(text)
            ? decimalFromPlainText(m_decimal.number(text))
            : std::nullopt) {
        reading.source = Source::decimal;
        reading.value = value;
    } else if (text.size() <= maximumSpelledOutLength) {
        std::string lowered = Foundation::lowercased(text);
        if (onlyRuleWords(lowered, *m_ruleWords)) {
            std::optional<DecimalNumber> spelled;
            // The own reader answers the common texts, alike; ICU's readers, costly to build, the rest.
            auto own = m_englishWords ? SpelledOutNumbers::read(lowered) : std::nullopt;
            if (own)
                spelled = decimalFromPlainText(own->value);
            else
                spelled = icuWordsReading(lowered);
            if (spelled) {
                reading.source = Source::spellOut;
                reading.value = spelled;
            }
        }
    }
    if (reading.value) {
        constexpr Foundation::DecimalNumberHandler thirteenDigits(
            Foundation::RoundingMode::plain, 13, false, false, false, false);
        reading.rounded = reading.value->rounding(thirteenDigits);
    }
    if (text.size() <= memoTextLimit) {
        if (m_readings.size() >= memoLimit)
            m_readings.clear();
        m_readings.emplace(text, reading);
    }
    return reading;
}

std::optional<DecimalNumber> StringToNumberParser::icuWordsReading(const std::string& lowered)
{
    if (!isLettersAndSpaces(lowered))
        return decimalFromPlainText(m_spellOutStrict.number(lowered));
    // The strict reader first, on the words as the rules write them ("twenty-three"): the lenient
    // one builds a collator on its first use, tens of milliseconds, and reads every text the strict
    // one reads alike.
    if (auto spelled = decimalFromPlainText(m_spellOutStrict.number(joinedTensAndUnits(lowered))))
        return spelled;
    return decimalFromPlainText(m_spellOutLenient.number(lowered));
}

std::optional<std::string> StringToNumberParser::plainNumeral(std::string_view text)
{
    // An optional "-", decimal digits of any script, grouped by "," in threes or not at all, and
    // an optional "." with more digits; either side of the "." may be without digits.
    if (text.size() <= 4) {
        std::string lowered = Foundation::lowercased(text);
        if (lowered == "nan" || lowered == "-nan")
            return "NaN";
    }
    std::string digits;
    std::size_t integerDigits = 0;
    bool negative = false, point = false, grouped = false;
    std::size_t groupLength = 0; // digits since the last ","
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    for (int32_t position = 0; position < length;) {
        int32_t start = position;
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        if (scalar < 0)
            return std::nullopt;
        if (u_charType(scalar) == U_DECIMAL_DIGIT_NUMBER) {
            int32_t digit = u_charDigitValue(scalar);
            if (digit < 0 || digit > 9)
                return std::nullopt;
            digits += static_cast<char>('0' + digit);
            if (!point) {
                ++integerDigits;
                ++groupLength;
            }
        } else if (scalar == '-' && start == 0) {
            negative = true;
        } else if (scalar == ',' && !point && groupLength > 0
            && (grouped ? groupLength == 3 : groupLength <= 3)) {
            grouped = true;
            groupLength = 0;
        } else if (scalar == '.' && !point && (!grouped || groupLength == 3)) {
            point = true;
        } else {
            return std::nullopt;
        }
        if (digits.size() > plainNumeralDigits)
            return std::nullopt;
    }
    if (digits.empty() || (grouped && groupLength != 3 && !point))
        return std::nullopt;
    // As ICU gives it: no leading zeros, no trailing fraction zeros, no negative zero.
    std::string whole = integerDigits == 0 ? "0" : digits.substr(0, integerDigits);
    std::string fraction = digits.substr(integerDigits);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    bool zero = whole == "0" && fraction.empty();
    std::string result = negative && !zero ? "-" : "";
    result += whole;
    if (!fraction.empty())
        result += "." + fraction;
    return result;
}

StringToNumberParser::Result StringToNumberParser::parse(const Input& input)
{
    Reading reading = read(input.text);
    using TextToEquationLog::Level;
    switch (reading.source) {
    case Source::decimal:
        TextToEquationLog::write(m_logger, Level::debug,
            [&] { return "Parsed " + input.text + " as number value to " + reading.value->description(); });
        break;
    case Source::spellOut:
        TextToEquationLog::write(m_logger, Level::debug, [&] {
            return "Parsed " + input.text + " as spell out value to " + reading.value->description();
        });
        break;
    case Source::none:
        TextToEquationLog::write(
            m_logger, Level::debug, [&] { return "Could not parse " + input.text + " to a number"; });
        break;
    }
    return { input, reading.rounded };
}

std::optional<std::string> StringToNumberParser::spelledOut(const DecimalNumber& value)
{
    std::string key = value.description();
    if (auto found = m_spelledOut.find(key); found != m_spelledOut.end())
        return found->second;
    auto words = m_englishWords ? SpelledOutNumbers::write(key) : std::nullopt;
    if (!words)
        words = m_spellOutStrict.string(key);
    if (m_spelledOut.size() >= memoLimit)
        m_spelledOut.clear();
    m_spelledOut.emplace(std::move(key), words);
    return words;
}

} // namespace Abacor
