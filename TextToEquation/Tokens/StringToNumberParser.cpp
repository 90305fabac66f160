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

// A text written as a numeral: decimal digits of any script, "," and "." and a leading "-".
struct NumeralShape {
    std::string digits; // every digit, in ASCII
    std::size_t integerDigits = 0; // of them before the "."
    bool negative = false;
    std::size_t points = 0;
    bool wellFormed = true; // grouped by "," in threes or not at all, at most one "."
};

// The shape of a numeral text; none for a text with any other character, or without a digit.
std::optional<NumeralShape> scanNumeral(std::string_view text)
{
    NumeralShape shape;
    bool grouped = false;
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
            shape.digits += static_cast<char>('0' + digit);
            if (shape.points == 0) {
                ++shape.integerDigits;
                ++groupLength;
            }
        } else if (scalar == '-' && start == 0) {
            shape.negative = true;
        } else if (scalar == ',') {
            if (shape.points > 0 || groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3))
                shape.wellFormed = false;
            grouped = true;
            groupLength = 0;
        } else if (scalar == '.') {
            if (shape.points > 0 || (grouped && groupLength != 3))
                shape.wellFormed = false;
            ++shape.points;
        } else {
            return std::nullopt;
        }
    }
    if (shape.digits.empty())
        return std::nullopt;
    if (grouped && groupLength != 3 && shape.points == 0)
        shape.wellFormed = false;
    return shape;
}

// Where the significant digits of a well-formed numeral lie: the first and the last that is not 0
// (none for a zero).
struct SignificantDigits {
    std::size_t first;
    std::size_t last;
    // The power of ten of the digit at `index`.
    long exponentAt(const NumeralShape& shape, std::size_t index) const
    {
        return static_cast<long>(shape.integerDigits) - 1 - static_cast<long>(index);
    }
};

std::optional<SignificantDigits> significantDigits(const NumeralShape& shape)
{
    auto first = shape.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return std::nullopt;
    return SignificantDigits { first, shape.digits.find_last_not_of('0') };
}

// Why a numeral cannot be read as a decimal; none when it can, exactly.
std::optional<std::string> numeralProblemOf(const NumeralShape& shape, const std::string& localeIdentifier)
{
    if (shape.points > 1)
        return std::string("more than one decimal separator");
    if (!shape.wellFormed)
        return localeIdentifier + " groups digits by three with \",\" and marks decimals with \".\"";
    auto significant = significantDigits(shape);
    if (!significant)
        return std::nullopt;
    using Foundation::DecimalNumber;
    constexpr long largestLeadingExponent = DecimalNumber::maximumExponent + DecimalNumber::maximumDigits - 1;
    if (significant->exponentAt(shape, significant->first) > largestLeadingExponent
        || significant->exponentAt(shape, significant->last) < DecimalNumber::minimumExponent)
        return std::string("outside the decimal's range");
    if (significant->last - significant->first + 1 > static_cast<std::size_t>(DecimalNumber::maximumDigits))
        return std::to_string(DecimalNumber::maximumDigits).insert(0, "more than ").append(" digits");
    return std::nullopt;
}

// The exact value of a numeral that has no problem.
DecimalNumber numeralValue(const NumeralShape& shape)
{
    auto significant = significantDigits(shape);
    if (!significant)
        return DecimalNumber::zero();
    std::string text = shape.negative ? "-" : "";
    text += shape.digits.substr(significant->first, significant->last - significant->first + 1);
    text += 'e';
    text += std::to_string(significant->exponentAt(shape, significant->last));
    return DecimalNumber(text);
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

// The spell-out readers add the digits said after "point" as doubles ("one point six two three six"
// reads as 1.6236000000000002): the value has as many fraction digits as words were said after
// "point", and is rounded to them.
DecimalNumber exactSpokenDecimal(const DecimalNumber& value, std::string_view lowered)
{
    if (value.isNaN() || value.exponent() >= 0)
        return value;
    std::size_t point = std::string_view::npos;
    for (std::size_t found = lowered.find("point"); found != std::string_view::npos;
         found = lowered.find("point", found + 1)) {
        bool wordStart = found == 0 || lowered[found - 1] == ' ' || lowered[found - 1] == '-';
        bool wordEnd = found + 5 == lowered.size() || lowered[found + 5] == ' ' || lowered[found + 5] == '-';
        if (wordStart && wordEnd)
            point = found + 5;
    }
    if (point == std::string_view::npos)
        return value;
    short digits = 0;
    bool inWord = false;
    for (char character : lowered.substr(point)) {
        bool letter = character != ' ' && character != '-';
        if (letter && !inWord)
            ++digits;
        inWord = letter;
    }
    const Foundation::DecimalNumberHandler saidDigits(
        Foundation::RoundingMode::plain, digits, false, false, false, false);
    return value.rounding(saidDigits);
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
    // Numerals are read here, exactly or not at all: ICU's decimal reader costs milliseconds to
    // build, and would round a numeral of more digits than a decimal holds.
    std::optional<NumeralShape> numeral = m_englishWords ? scanNumeral(text) : std::nullopt;
    if (numeral) {
        if (!numeralProblemOf(*numeral, m_locale.identifier())) {
            reading.source = Source::decimal;
            reading.value = numeralValue(*numeral);
        }
    } else if (text.size() > maximumNumeralLength) {
        // No number, and too long for ICU's readers.
    } else if (auto notANumber = m_englishWords ? plainNumeral(text) : std::nullopt) {
        reading.source = Source::decimal;
        reading.value = DecimalNumber(*notANumber);
    } else if (auto value = !m_englishWords || mayBeNumeral(text)
            ? decimalFromPlainText(m_decimal.number(text))
            : std::nullopt) {
        // The decimal reader, built on its first use, is not asked about words (English only:
        // another locale's symbols may differ).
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
                reading.value = exactSpokenDecimal(*spelled, lowered);
            }
        }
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
    if (text.size() > maximumNumeralLength)
        return std::nullopt;
    auto shape = scanNumeral(text);
    if (!shape || !shape->wellFormed || shape->digits.size() > plainNumeralDigits)
        return std::nullopt;
    // As ICU gives it: no leading zeros, no trailing fraction zeros, no negative zero.
    const std::string& digits = shape->digits;
    std::string whole = shape->integerDigits == 0 ? "0" : digits.substr(0, shape->integerDigits);
    std::string fraction = digits.substr(shape->integerDigits);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    bool zero = whole == "0" && fraction.empty();
    std::string result = shape->negative && !zero ? "-" : "";
    result += whole;
    if (!fraction.empty())
        result += "." + fraction;
    return result;
}

std::optional<std::string> StringToNumberParser::writtenDigits(std::string_view text)
{
    auto shape = scanNumeral(text);
    if (!shape || !shape->wellFormed)
        return std::nullopt;
    std::string written = shape->negative ? "-" : "";
    written += shape->digits.substr(0, shape->integerDigits);
    if (shape->points > 0)
        written += "." + shape->digits.substr(shape->integerDigits);
    return written;
}

std::optional<std::string> StringToNumberParser::numeralProblem(std::string_view text) const
{
    if (!m_englishWords)
        return std::nullopt;
    auto shape = scanNumeral(text);
    return shape ? numeralProblemOf(*shape, m_locale.identifier()) : std::nullopt;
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
    return { input, reading.value };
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
