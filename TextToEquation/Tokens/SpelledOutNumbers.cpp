#include "TextToEquation/Tokens/SpelledOutNumbers.h"

#include "TextToEquation/Tokens/NumberWords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <vector>

namespace Abacor::SpelledOutNumbers {

namespace {

// The letter runs of ICU's English spell-out rules (lower-cased), as its rules stand in the ICU
// this project builds with; a test compares them with the rules themselves.
constexpr std::string_view kRuleWords[] = { "a", "and", "billion", "cardinal", "commas", "d", "eigh", "eight",
    "eighteen", "eighth", "eighty", "eleven", "eleventh", "fif", "fifteen", "fifth", "fifty", "first", "five",
    "for", "forty", "four", "fourteen", "fourth", "hundred", "inf", "infinite", "infinitieth", "infinity",
    "million", "minus", "nan", "nine", "nineteen", "ninety", "ninth", "not", "number", "numbering", "o", "oh",
    "one", "ordinal", "point", "quadrillion", "second", "seven", "seventeen", "seventh", "seventy", "six",
    "sixteen", "sixth", "sixty", "spellout", "ten", "tenth", "th", "thir", "third", "thirteen", "thirty",
    "thousand", "three", "tieth", "trillion", "twelfth", "twelve", "twen", "twenty", "two", "ty", "verbose",
    "x", "year", "zero", "zeroth" };

// Lone words of the rules that neither reader reads as a number.
constexpr std::string_view kLoneNonNumbers[]
    = { "a", "and", "billion", "cardinal", "commas", "d", "eigh", "fif", "for", "hundred", "inf", "million",
          "minus", "not", "number", "numbering", "o", "oh", "ordinal", "point", "quadrillion", "spellout",
          "th", "thir", "thousand", "tieth", "trillion", "twen", "ty", "verbose", "x", "year" };

constexpr std::array<std::string_view, 10> kBelowTwenty
    = { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine" };
constexpr std::array<std::string_view, 10> kTeens = { "ten", "eleven", "twelve", "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen" };
// Longer fractions said digit by digit are left to ICU.
constexpr std::size_t maximumFractionDigits = 17;
// The scales below a quadrillion, largest first, and their values. Quadrillions are left to ICU:
// its reader gives a quadrillion's words back rounded to what a double holds.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> kScales
    = { { { "trillion", 1000000000000LL }, { "billion", 1000000000LL }, { "million", 1000000LL },
        { "thousand", 1000LL } } };

template<class Words> int indexIn(const Words& words, std::string_view word)
{
    auto found = std::find(std::begin(words), std::end(words), word);
    return found == std::end(words) ? -1 : static_cast<int>(found - std::begin(words));
}

// A word of the text, or a tens word and its unit word joined ("twenty-three").
struct Word {
    std::string_view text;
    std::string_view unit; // after the tens word, when joined
};

// One to 99 in words: a unit, a teen, a tens word, or a tens word joined to a unit.
std::optional<int> belowHundred(const Word& word)
{
    if (!word.unit.empty()) {
        int tens = indexIn(NumberWords::tens, word.text);
        int unit = indexIn(NumberWords::units, word.unit);
        if (tens < 0 || unit < 0)
            return std::nullopt;
        return (tens + 2) * 10 + unit + 1;
    }
    if (int unit = indexIn(kBelowTwenty, word.text); unit > 0)
        return unit;
    if (int teen = indexIn(kTeens, word.text); teen >= 0)
        return 10 + teen;
    if (int tens = indexIn(NumberWords::tens, word.text); tens >= 0)
        return (tens + 2) * 10;
    return std::nullopt;
}

// A group of 1 to 999 from `words[at]` on, as the rules write it: "two hundred", "two hundred
// five", "five", "twenty-five".
std::optional<int> group(const std::vector<Word>& words, std::size_t& at)
{
    int value = 0;
    if (at + 1 < words.size() && words[at + 1].text == "hundred" && words[at + 1].unit.empty()
        && words[at].unit.empty()) {
        int hundreds = indexIn(kBelowTwenty, words[at].text);
        if (hundreds <= 0)
            return std::nullopt;
        value = hundreds * 100;
        at += 2;
    }
    if (at < words.size()) {
        if (auto rest = belowHundred(words[at])) {
            value += *rest;
            ++at;
        }
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// The value of words the rules write for a whole number below a quadrillion.
std::optional<std::int64_t> wholeNumber(const std::vector<Word>& words)
{
    std::size_t at = 0;
    bool negative = !words.empty() && words[0].text == "minus" && words[0].unit.empty();
    if (negative)
        ++at;
    if (at == words.size())
        return std::nullopt;
    if (words[at].text == "zero" && words[at].unit.empty())
        // "minus zero" is left to ICU.
        return !negative && at + 1 == words.size() ? std::optional<std::int64_t>(0) : std::nullopt;
    std::int64_t total = 0;
    std::size_t nextScale = 0; // the largest scale still allowed
    while (at < words.size()) {
        auto value = group(words, at);
        if (!value)
            return std::nullopt;
        if (at == words.size()) {
            total += *value;
            break;
        }
        std::size_t scale = nextScale;
        while (scale < kScales.size() && !(words[at].unit.empty() && words[at].text == kScales[scale].first))
            ++scale;
        if (scale == kScales.size())
            return std::nullopt;
        total += *value * kScales[scale].second;
        nextScale = scale + 1;
        ++at;
    }
    return negative ? -total : total;
}

// The words of the text as the reader sees them, or none when the text is not made of words of
// the shape the own reader knows.
std::optional<std::vector<Word>> splitWords(std::string_view text, bool lettersAndSpaces)
{
    std::vector<Word> words;
    if (lettersAndSpaces) {
        // Read with each tens word joined to the unit after it, and runs of spaces as one.
        std::size_t position = 0;
        while (position < text.size()) {
            if (text[position] == ' ') {
                ++position;
                continue;
            }
            auto end = std::min(text.find(' ', position), text.size());
            std::string_view word = text.substr(position, end - position);
            position = end;
            if (!words.empty() && words.back().unit.empty()
                && indexIn(NumberWords::tens, words.back().text) >= 0
                && indexIn(NumberWords::units, word) >= 0)
                words.back().unit = word;
            else
                words.push_back({ word, {} });
        }
        return words;
    }
    // Otherwise only the rules' own form: single spaces, a hyphen only inside "twenty-three".
    std::size_t position = 0;
    while (true) {
        auto end = std::min(text.find(' ', position), text.size());
        std::string_view word = text.substr(position, end - position);
        Word entry { word, {} };
        if (auto hyphen = word.find('-'); hyphen != std::string_view::npos) {
            entry = { word.substr(0, hyphen), word.substr(hyphen + 1) };
            if (indexIn(NumberWords::tens, entry.text) < 0 || indexIn(NumberWords::units, entry.unit) < 0)
                return std::nullopt;
        }
        if (entry.text.empty())
            return std::nullopt;
        if (!words.empty() && words.back().unit.empty() && indexIn(NumberWords::tens, words.back().text) >= 0
            && entry.unit.empty() && indexIn(NumberWords::units, entry.text) >= 0)
            return std::nullopt; // "twenty three" with a hyphen elsewhere: ICU's to read
        words.push_back(entry);
        if (end == text.size())
            return words;
        position = end + 1;
    }
}

bool isScale(std::string_view word)
{
    return word == "hundred" || word == "quadrillion"
        || std::any_of(kScales.begin(), kScales.end(), [&](auto& scale) { return scale.first == word; });
}

// A word of the whole numbers or of "and", "point" and "minus".
bool isCardinalWord(std::string_view word)
{
    return indexIn(kBelowTwenty, word) >= 0 || indexIn(kTeens, word) >= 0
        || indexIn(NumberWords::tens, word) >= 0 || isScale(word) || word == "and" || word == "point"
        || word == "minus";
}

bool isWord(const Word& word, std::string_view text)
{
    return word.unit.empty() && word.text == text;
}

bool isDigitWord(const Word& word)
{
    return word.unit.empty() && indexIn(kBelowTwenty, word.text) >= 0;
}

// The shortest decimal text that reads back as the double, as ICU gives a double.
std::string shortestText(double value)
{
    std::array<char, 400> buffer {};
    auto end
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed).ptr;
    return std::string(buffer.data(), end);
}

// A text with "point" at `point`, all of whose words are the rules' cardinal words. ICU reads the
// whole number before "point" and one digit word after another behind it, adding the two as
// doubles; any other word after "point" leaves the text unread ("one point five million"), and so
// does nothing before or after it. A whole number that ends in "hundred", a scale word or a bare
// tens word may be followed by "zero" ("two hundred zero point five").
std::optional<Reading> withPoint(const std::vector<Word>& words, std::size_t point)
{
    bool digitsAfter = point + 1 < words.size()
        && std::all_of(words.begin() + static_cast<std::ptrdiff_t>(point) + 1, words.end(), isDigitWord);
    if (!digitsAfter || point == 0 || (point == 1 && isWord(words[0], "minus")))
        return Reading {};
    std::size_t digitCount = words.size() - point - 1;
    if (digitCount > maximumFractionDigits)
        return std::nullopt;
    bool negative = isWord(words[0], "minus");
    std::vector<Word> whole(
        words.begin() + (negative ? 1 : 0), words.begin() + static_cast<std::ptrdiff_t>(point));
    if (whole.front().unit.empty() && isScale(whole.front().text))
        return Reading {}; // as ever, a scale word cannot begin a number
    if (whole.size() > 1 && isWord(whole.back(), "zero")) {
        const Word& before = whole[whole.size() - 2];
        bool mayTakeZero
            = before.unit.empty() && (isScale(before.text) || indexIn(NumberWords::tens, before.text) >= 0);
        if (!mayTakeZero || isWord(before, "quadrillion"))
            return std::nullopt;
        whole.pop_back();
    }
    if (std::any_of(whole.begin(), whole.end(), [](const Word& word) { return isWord(word, "minus"); }))
        return std::nullopt;
    auto integer = wholeNumber(whole);
    if (!integer)
        return std::nullopt;
    std::string fraction = "0.";
    for (auto word = words.begin() + static_cast<std::ptrdiff_t>(point) + 1; word != words.end(); ++word)
        fraction += static_cast<char>('0' + indexIn(kBelowTwenty, word->text));
    double value = static_cast<double>(*integer) + std::strtod(fraction.c_str(), nullptr);
    if (negative && value == 0)
        return std::nullopt; // "minus zero point zero" is left to ICU
    return Reading { shortestText(negative ? -value : value) };
}

// The words without an "and" between "hundred" or a scale word and a last word below a hundred
// ("one hundred and five", "two thousand three hundred and forty-one", "one million and five"),
// which ICU's verbose rules read as the number without it; none for a text without such an "and".
// An "and" elsewhere ("one hundred and five thousand") is left to ICU: its rules take it only in
// some places.
std::optional<std::vector<Word>> withoutFinalAnd(const std::vector<Word>& words)
{
    std::size_t count = words.size();
    if (count < 3 || !isWord(words[count - 2], "and") || !belowHundred(words[count - 1]))
        return std::nullopt;
    const Word& before = words[count - 3];
    if (!before.unit.empty() || !isScale(before.text) || before.text == "quadrillion")
        return std::nullopt;
    // Past a million the verbose rules want a comma before each later group ("one million, two
    // hundred and five"): with a scale above a thousand, only after that one scale word.
    bool largeScale = std::any_of(words.begin(), words.end(), [](const Word& word) {
        return isScale(word.text) && word.text != "hundred" && word.text != "thousand";
    });
    auto scaleWords
        = std::count_if(words.begin(), words.end(), [](const Word& word) { return isScale(word.text); });
    if (largeScale && scaleWords > 1)
        return std::nullopt;
    std::vector<Word> result(words.begin(), words.end() - 2);
    result.push_back(words[count - 1]);
    if (std::any_of(result.begin(), result.end(), [](const Word& word) { return isWord(word, "and"); }))
        return std::nullopt;
    return result;
}

// ICU writes a fraction through a double: one digit word after another behind "point", as long as
// the double holds the decimal's digits (15 of them).
std::optional<std::string> writeWithFraction(std::string_view decimalText, std::size_t point)
{
    std::string_view integer = decimalText.substr(0, point);
    std::string_view fraction = decimalText.substr(point + 1);
    bool negative = !integer.empty() && integer.front() == '-';
    std::string_view integerDigits = integer.substr(negative ? 1 : 0);
    auto isDigits = [](std::string_view text) {
        return !text.empty()
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!isDigits(integerDigits) || !isDigits(fraction) || fraction.back() == '0'
        || (integerDigits.size() > 1 && integerDigits.front() == '0'))
        return std::nullopt;
    std::size_t significant = integerDigits == "0"
        ? fraction.size() - std::min(fraction.find_first_not_of('0'), fraction.size())
        : integerDigits.size() + fraction.size();
    if (significant > 15 || fraction.size() > 15)
        return std::nullopt;
    auto words = write(integerDigits);
    if (!words)
        return std::nullopt;
    std::string text = (negative ? "minus " : "") + *words + " point";
    for (char digit : fraction) {
        text += ' ';
        text += kBelowTwenty[static_cast<std::size_t>(digit - '0')];
    }
    return text;
}

} // namespace

std::span<const std::string_view> ruleWords()
{
    return kRuleWords;
}

std::optional<Reading> read(std::string_view lowered)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(lowered.data());
    auto length = static_cast<int32_t>(lowered.size());
    bool letter = false, digit = false, infinity = false, lettersAndSpaces = true, plainWords = true;
    for (int32_t position = 0; position < length;) {
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        bool isLetter = scalar >= 0 && u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC);
        letter = letter || isLetter;
        digit = digit || (scalar >= 0 && u_isdigit(scalar));
        infinity = infinity || scalar == 0x221E;
        lettersAndSpaces = lettersAndSpaces && (isLetter || scalar == ' ');
        plainWords = plainWords && ((scalar >= 'a' && scalar <= 'z') || scalar == ' ' || scalar == '-');
    }
    if (!letter)
        // The rules' words and the numerals of their decimal rule are all ICU reads.
        return digit || infinity ? std::nullopt : std::optional<Reading>(Reading {});
    if (!plainWords)
        return std::nullopt;
    // A hyphen before one word ("-fifth", of "twenty-fifth") is no minus to the rules; infinity and
    // not-a-number words are left to ICU, whose numeral reader knows them too.
    if (lowered.starts_with('-') && lowered.size() > 1
        && lowered.find_first_of("- ", 1) == std::string_view::npos
        && lowered.find("inf") == std::string_view::npos && lowered.find("nan") == std::string_view::npos)
        return Reading {};
    auto words = splitWords(lowered, lettersAndSpaces);
    if (!words || words->empty())
        return std::nullopt;
    bool cardinalWords = std::all_of(words->begin(), words->end(), [](const Word& word) {
        return isCardinalWord(word.text) && (word.unit.empty() || isCardinalWord(word.unit));
    });
    auto findPoint = [](const std::vector<Word>& list) {
        return std::find_if(list.begin(), list.end(), [](const Word& word) { return isWord(word, "point"); });
    };
    // Only a value is taken from a text without its "and"; anything else stays as it was.
    if (auto stripped = withoutFinalAnd(*words))
        if (auto value = wholeNumber(*stripped))
            return Reading { std::to_string(*value) };
    if (auto point = findPoint(*words); point != words->end())
        return cardinalWords ? withPoint(*words, static_cast<std::size_t>(point - words->begin()))
                             : std::nullopt;
    if (auto value = wholeNumber(*words))
        return Reading { std::to_string(*value) };
    if (words->size() == 1 && (*words)[0].unit.empty() && indexIn(kLoneNonNumbers, (*words)[0].text) >= 0)
        return Reading {};
    // A scale word cannot begin a number ("hundred twenty three", the rest of "two hundred ...").
    if (cardinalWords && (*words)[0].unit.empty() && isScale((*words)[0].text))
        return Reading {};
    return std::nullopt;
}

std::optional<std::string> write(std::string_view decimalText)
{
    if (auto point = decimalText.find('.'); point != std::string_view::npos)
        return writeWithFraction(decimalText, point);
    bool negative = !decimalText.empty() && decimalText.front() == '-';
    std::string_view digits = decimalText.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 15 || (digits.size() > 1 && digits.front() == '0')
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    if (value == 0)
        return negative ? std::nullopt : std::optional<std::string>("zero");
    std::string words = negative ? "minus" : "";
    auto add = [&](std::string_view word) {
        if (!words.empty())
            words += ' ';
        words += word;
    };
    auto addGroup = [&](int group) {
        if (group >= 100) {
            add(kBelowTwenty[static_cast<std::size_t>(group / 100)]);
            add("hundred");
            group %= 100;
        }
        if (group >= 20) {
            add(NumberWords::tens[static_cast<std::size_t>(group / 10 - 2)]);
            if (group % 10 != 0) {
                words += '-';
                words += NumberWords::units[static_cast<std::size_t>(group % 10 - 1)];
            }
        } else if (group >= 10) {
            add(kTeens[static_cast<std::size_t>(group - 10)]);
        } else if (group > 0) {
            add(kBelowTwenty[static_cast<std::size_t>(group)]);
        }
    };
    for (auto [scale, size] : kScales) {
        if (value >= size) {
            addGroup(static_cast<int>(value / size));
            add(scale);
            value %= size;
        }
    }
    addGroup(static_cast<int>(value));
    return words;
}

} // namespace Abacor::SpelledOutNumbers
