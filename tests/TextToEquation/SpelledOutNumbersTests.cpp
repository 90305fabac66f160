// The own reader and writer of English number words against ICU's spell-out rules: wherever the
// own one answers, it answers as ICU's readers (strict on the joined words, then lenient) would.
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Text/NumberFormatter.h"
#include "TextToEquation/Tokens/SpelledOutNumbers.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"

#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <unicode/rbnf.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

// ICU's spell-out writer, as the reader had it before it wrote English itself.
std::string icuWords(const std::string& decimalText)
{
    // The formatter is static, so its locale and style are set up once on the first call and
    // shared by the calls that follow, which run into the thousands.
    static const Foundation::NumberFormatter writer = [] {
        Foundation::NumberFormatter formatter;
        formatter.setLocale(Foundation::Locale("en_US"));
        formatter.setNumberStyle(Foundation::NumberFormatter::Style::spellOut);
        return formatter;
    }();
    return writer.string(decimalText).value_or("<none>");
}

std::string describeValue(const std::optional<std::string>& value)
{
    return value ? *value : "<none>";
}

// Works on its own copy and turns "twenty-three" into "twenty three", so one sample gives both
// spellings of a compound number.
std::string replacedHyphens(std::string text)
{
    std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

// Whole numbers of every size the own writer knows, a few of each shape.
std::vector<std::string> sampleValues()
{
    std::vector<std::string> values;
    // Every whole number up to just past a thousand is taken, which covers all shapes of a
    // three-digit group and the first step into the next scale.
    for (int value = 0; value <= 1010; ++value)
        values.push_back(std::to_string(value));
    // The fixed seed gives the same sequence on every run, so a failing value can be reproduced.
    std::mt19937_64 random(48);
    for (int index = 0; index < 400; ++index) {
        std::int64_t value = 0;
        // Groups of three digits, many of them zero, up to hundreds of trillions.
        int groups = 1 + static_cast<int>(random() % 5);
        // Each round moves the value up three digits and adds a group: groups 5, 0 and 42 give 5,
        // 5000, then 5000042. Five groups at most keep it below a quadrillion, where the own
        // writer still has to answer.
        for (int group = 0; group < groups; ++group)
            value = value * 1000 + (random() % 3 == 0 ? 0 : static_cast<std::int64_t>(random() % 1000));
        // Negating the integer 0 leaves 0, so this cannot produce "-0", a text that the own writer
        // must leave to ICU.
        if (random() % 3 == 0)
            value = -value;
        values.push_back(std::to_string(value));
    }
    // The edges that random groups would rarely hit: the largest magnitudes of fifteen digits,
    // bare scale words, and a one in each group.
    for (const char* value : { "999999999999999", "-999999999999999", "1000000", "1000000000",
             "1000000000000", "1001001001001", "100000000000000", "-1" })
        values.push_back(value);
    return values;
}

// Cuts ICU's own rule text into runs of letters and compares them as a set with the own word list.
// A word missing on either side fails the test, so a change in ICU's rules shows up here.
TEST(SpelledOutNumbersTests, TheWordListIsTheWordsOfICUsRules)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, icu::Locale("en_US"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::string rules;
    // The rules are lowered first, so that capitals in them do not count as different words.
    format.getRules().toLower().toUTF8String(rules);
    std::set<std::string> fromRules;
    const auto* bytes = reinterpret_cast<const uint8_t*>(rules.data());
    auto length = static_cast<int32_t>(rules.size());
    // Byte offset at which the current word began; -1 means that no word is open.
    int32_t start = -1;
    // The loop makes one extra pass at position == length. The scalar stays -1 there and counts as
    // no letter, which closes a word that ends at the last byte.
    for (int32_t position = 0; position <= length;) {
        // U8_NEXT moves position past the character, so its first byte is kept here. It serves as
        // the start of a word or as the exclusive end: in "five;" the semicolon sits at 4, and
        // bytes 0 to 3 are taken.
        int32_t here = position;
        UChar32 scalar = -1;
        if (position < length)
            U8_NEXT(bytes, position, length, scalar);
        else
            ++position;
        // U8_NEXT gives a negative scalar for ill-formed bytes, so the sign is checked before the
        // property is asked for; such bytes separate words.
        bool letter = scalar >= 0 && u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC);
        if (letter && start < 0)
            start = here;
        if (!letter && start >= 0) {
            fromRules.insert(
                rules.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(here - start)));
            start = -1;
        }
    }
    auto own = SpelledOutNumbers::ruleWords();
    // Both sides are sets, so neither the order of the own list nor a repeated word matters.
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), fromRules);
}

// Decimals of up to 15 significant digits, as number tokens hold them ("1.5", "-0.25").
std::vector<std::string> sampleDecimals()
{
    std::vector<std::string> values = { "1.5", "0.5", "-0.5", "-3.5", "2.25", "3.14159", "0.05", "100.01",
        "0.0000000000001", "1234.5678", "123456789012.5", "999999999999.999", "0.123456789012345", "-1.1" };
    std::mt19937_64 random(15);
    for (int index = 0; index < 400; ++index) {
        // Up to 8 fraction digits behind a whole part of at most 7 keep the text within 15
        // significant digits. Longer ones are among the texts that the writer must decline.
        std::size_t fractionDigits = 1 + random() % 8;
        std::string fraction;
        for (std::size_t digit = 0; digit < fractionDigits; ++digit)
            fraction += static_cast<char>('0' + random() % 10);
        // The last digit is replaced by one from 1 to 9, because a trailing zero as in "1.50"
        // makes the writer decline. It also keeps the fraction from being all zeros, so "-0.0"
        // cannot arise.
        fraction.back() = static_cast<char>('1' + random() % 9);
        // Half of the whole parts stay below a thousand, so short numbers are as common as those
        // with thousands and millions.
        std::int64_t whole = random() % 2 == 0 ? static_cast<std::int64_t>(random() % 1000)
                                               : static_cast<std::int64_t>(random() % 10000000);
        values.push_back((random() % 4 == 0 ? "-" : "") + std::to_string(whole) + "." + fraction);
    }
    return values;
}

// Two halves: for each sample the own writer must answer, and with ICU's exact words; for the
// texts listed at the end it must give no answer, so that the caller can turn to ICU.
TEST(SpelledOutNumbersTests, WritesNumbersAsICUWritesThem)
{
    auto values = sampleValues();
    for (const auto& decimal : sampleDecimals())
        values.push_back(decimal);
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        auto own = SpelledOutNumbers::write(value);
        // Ends the test on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(own);
        EXPECT_EQ(*own, icuWords(value));
    }
    // Quadrillions, a negative zero, more digits than a double holds, and texts that are no plain
    // decimal are ICU's.
    for (const char* text : { "1000000000000000", "-0", "007", "1e5", "", "-", "NaN", "1.50", ".5", "5.",
             "1.2.3", "0.1234567890123456", "1234567890.1234567", "1000000000000000.5", "-0.0" })
        EXPECT_FALSE(SpelledOutNumbers::write(text)) << text;
}

// Sorts texts into two lists. For those in `answered` the own reader must give an answer that
// agrees with ICU's; for those in `compared` it may decline, but an answer it does give must
// agree. A text that the reader newly covers can move from the second list to the first.
TEST(SpelledOutNumbersTests, ReadsWhereverItAnswersAsICUsReadersRead)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    const std::vector<std::string> scales
        = { "hundred", "thousand", "million", "billion", "trillion", "quadrillion" };
    // Texts the own reader must answer: they are what sentences ask for.
    std::vector<std::string> answered;
    for (const auto& value : sampleValues()) {
        std::string words = icuWords(value);
        answered.push_back(words);
        answered.push_back(replacedHyphens(words));
    }
    // Decimals as the writer gives them, alone, with "zero" before "point" where the rules take
    // it, and with scale words after them ("one point five million", which ICU does not read).
    auto decimals = sampleDecimals();
    // Keeps the 14 hand-picked decimals, which come first, and 106 of the random ones; each of
    // them adds four texts below.
    decimals.resize(120);
    for (const auto& value : decimals) {
        std::string words = icuWords(value);
        answered.push_back(words);
        answered.push_back(replacedHyphens(words));
        answered.push_back(words + " million");
        answered.push_back(words + " thousand three hundred");
    }
    for (const char* text :
        { "two hundred zero point five", "two thousand zero point five", "forty zero point one",
            "one million two hundred zero point five", "minus two hundred zero point five",
            "two hundred zero point zero", "one point five zero zero zero", "minus one point zero",
            "minus one hundred and five", "one hundred twenty-three thousand four hundred and five",
            "zero point zero", "minus zero point five", "one point", "point five", "minus point five",
            "one point ten", "one point twenty five", "one point five point five", "one point five and",
            "one point minus five", "hundred point five", "million point five", "two hundred zero point",
            "zero point five million", "one point five hundred",
            "nine hundred ninety-nine trillion nine hundred ninety-nine billion nine hundred ninety-nine "
            "million nine "
            "hundred ninety-nine thousand nine hundred ninety-nine point nine",
            "zero point one two three four five six seven eight nine one two three four five six seven" })
        answered.push_back(text);
    // "and" after "hundred" or a scale word before a last word below a hundred ("one hundred and
    // five", "two thousand and five"); "and" elsewhere is compared below.
    std::vector<std::string> otherAnds;
    for (const auto& value : sampleValues()) {
        std::istringstream stream(icuWords(value));
        // Splits at white space only, so "twenty-three" stays one word and counts as a single last
        // word below.
        std::vector<std::string> list(std::istream_iterator<std::string>(stream), {});
        auto isScaleWord = [&](const std::string& word) {
            return std::find(scales.begin(), scales.end(), word) != scales.end();
        };
        // Two variants of the same words are built side by side: one with "and" before the very
        // last word, one with "and" after an earlier scale word.
        std::string lastAnd, firstAnd;
        for (std::size_t index = 0; index < list.size(); ++index) {
            lastAnd += (index ? " " : "") + list[index];
            firstAnd += (index ? " " : "") + list[index];
            bool scale = isScaleWord(list[index]);
            // True when exactly one word follows the scale word: "one thousand two hundred five"
            // becomes "one thousand two hundred and five".
            if (scale && index + 2 == list.size())
                lastAnd += " and";
            // Takes the first scale word with at least two words after it, and only that one: "one
            // thousand and two hundred five". The space in " and" matters, as "thousand" itself
            // ends in "and".
            if (scale && index + 2 < list.size() && firstAnd.find(" and") == std::string::npos)
                firstAnd += " and";
        }
        bool largeScale = std::any_of(list.begin(), list.end(), [&](const std::string& word) {
            return isScaleWord(word) && word != "hundred" && word != "thousand";
        });
        // Exactly one scale word in the whole number, as in "one million five".
        bool oneScale = std::count_if(list.begin(), list.end(), isScaleWord) == 1;
        // With a word above "thousand" and a second scale word, the own reader may decline. So
        // "one million and five" must be answered, while "one million two hundred and five" is
        // only compared.
        if (lastAnd.find(" and") != std::string::npos)
            (largeScale && !oneScale ? otherAnds : answered).push_back(lastAnd);
        // The limit of 200 holds back only this variant; the push above adds to the same list
        // without looking at its size.
        if (firstAnd.find(" and") != std::string::npos && otherAnds.size() < 200)
            otherAnds.push_back(firstAnd);
    }
    // Every word of the rules after a hyphen ("-fifth"), but for infinity and not-a-number.
    for (std::string_view word : SpelledOutNumbers::ruleWords())
        if (word.find("inf") == std::string_view::npos && word != "nan")
            answered.push_back("-" + std::string(word));
    // Having to answer does not mean having to find a number: for texts such as symbols or broken
    // bytes the answer can be that there is none, as long as ICU's readers agree.
    for (const char* text : { "", "hundred", "thousand", "million", "billion", "trillion", "quadrillion",
             "point", "and", "minus", "a", "o", "hundred twenty three", "hundred twenty-three",
             "thousand five hundred", "hundred thousand million billion trillion", "hundred hundred",
             "hundred and five", "million point five", "  two   hundred  ", "twenty three", "ninety nine",
             "two hundred twenty five", "minus five hundred", "five million two", "twenty-five thousand",
             "nine hundred ninety-nine trillion nine hundred ninety-nine billion", "^", "**", "=", ",", "//",
             "-×÷", "−−−", "√", "🙂", "👍🏽", "\xff\xfe", "  " })
        answered.push_back(text);
    // Texts it may leave to ICU; where it answers them, it must answer alike.
    std::vector<std::string> compared = { "nineteen hundred", "one hundred and five",
        "one hundred and twenty three", "a hundred", "one point five", "one point five million",
        "zero point five million", "two point five thousand three hundred", "two hundred zero point five",
        "fifth", "first", "second", "-five", "-fifth", "five-", "twenty-", "-twenty", "five-hundred",
        "twenty three-four", "twenty-three four", "twenty  -three", "twenty - three", "minus zero",
        "minus minus five", "zero zero", "zero one", "one one", "twenty twenty", "twenty ten", "ten hundred",
        "twenty hundred", "nineteen eighty four", "ten twenty", "one thousand thousand",
        "one million thousand", "thousand million", "one thousand two million", "two hundred hundred",
        "one hundred one hundred", "one hundred zero", "one thousand zero", "one quadrillion",
        "two hundred quadrillion five", "quadrillion", "infinity", "infinite", "nan", "not a number",
        "oh five", "one oh five", "twenty and three", "and five", "five and", "point five", "one two three",
        "eleven hundred", "twelve hundred thirty four", "minus", "minus and", "one -five",
        "twenty-three-four", "one hundred twenty three", "twenty-five", "one  hundred", " one", "one ", "∞",
        "-∞", "5", "five5", "1,2,3,4", "5..3", "five!", "?", "$", "&", "%%", "++++" };
    // Any few words of the cardinal rules, "point", "and" and "minus" among them.
    const std::vector<std::string> cardinal = { "zero", "one", "five", "nine", "ten", "twelve", "twenty",
        "forty", "twenty-one", "hundred", "thousand", "million", "billion", "trillion", "quadrillion",
        "minus", "and", "point", "point", "zero", "three", "seven" };
    // A fixed seed again, so the 700 mixed texts are the same on every run.
    std::mt19937 grammar(48);
    for (int index = 0; index < 700; ++index) {
        std::string text;
        // Draws one to six words with no regard for grammar, so most orders are ones nobody would
        // say. "point" and "zero" stand twice in the list and come up twice as often as the
        // others.
        for (std::size_t word = 0, count = 1 + grammar() % 6; word < count; ++word)
            text += (text.empty() ? "" : " ") + cardinal[grammar() % cardinal.size()];
        compared.push_back(text);
    }
    // Texts led by a scale word, a sample of every two- and three-word one.
    const std::vector<std::string> vocabulary
        = { "zero", "one", "five", "nine", "ten", "thirteen", "twenty", "ninety", "hundred", "thousand",
              "million", "billion", "trillion", "quadrillion", "minus", "and", "point" };
    std::mt19937 random(8);
    for (int index = 0; index < 60; ++index) {
        std::string text = scales[random() % scales.size()] + " " + vocabulary[random() % vocabulary.size()];
        // Odd rounds get a third word, which makes 30 texts of two words and 30 of three.
        if (index % 2 == 1)
            text += " " + vocabulary[random() % vocabulary.size()];
        // These go to the strict list: a text led by a scale word must be settled by the own
        // reader, without ICU.
        answered.push_back(text);
    }

    for (const auto& text : answered) {
        SCOPED_TRACE("'" + text + "'");
        // The result has two layers. No result at all leaves the text to ICU; a result with an
        // empty value says that the text is no number. The assertion checks the first, the
        // comparison the second.
        auto own = SpelledOutNumbers::read(text);
        ASSERT_TRUE(own);
        auto icu = parser.icuWordsReading(text);
        EXPECT_EQ(describeValue(own->value), icu ? icu->description() : "<none>");
    }
    // Joined only now, since the loop over the samples had to fill `otherAnds` first.
    compared.insert(compared.end(), otherAnds.begin(), otherAnds.end());
    for (const char* text : { "one hundred and five thousand", "two thousand and five hundred",
             "one hundred and eleven thousand and eleven", "one hundred and zero", "one quadrillion and five",
             "one hundred and five point five", "one hundred and", "and five", "one and five",
             "twenty and five", "one hundred and and five" })
        compared.push_back(text);
    // Counts the texts that were really compared. Declined ones are skipped without a check, so a
    // reader that declined everything would otherwise pass this loop.
    std::size_t ownAnswers = 0;
    for (const auto& text : compared) {
        SCOPED_TRACE("'" + text + "'");
        auto own = SpelledOutNumbers::read(text);
        if (!own)
            continue;
        ++ownAnswers;
        auto icu = parser.icuWordsReading(text);
        EXPECT_EQ(describeValue(own->value), icu ? icu->description() : "<none>");
    }
    // A lower bound and not an exact count, so the reader may learn more texts without a change
    // here, but cannot quietly lose most of them.
    EXPECT_GT(ownAnswers, 400u);
}

// Plain numerals are read without ICU's decimal reader, as it reads them.
TEST(SpelledOutNumbersTests, ReadsPlainNumeralsAsICUsDecimalReaderReadsThem)
{
    // The locale is set explicitly, so the comma groups and the point separates decimals whatever
    // locale the machine runs in.
    Foundation::NumberFormatter decimal;
    decimal.setLocale(Foundation::Locale("en_US"));
    decimal.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
    // Numerals that must be read without ICU, among them leading zeros, digits of other scripts,
    // more digits than a double holds, and a point with digits on one side only.
    std::vector<std::string> answered = { "0", "5", "-3", "-0", "007", "00", "2.50", "0.0", "-0.5", "1,000",
        "1,000,000", "12,345.5", "1,234,567.891", "٣", "٣٤", "1٣", "३", "١٢٣,٤٥٦", "１２", "𝟓",
        "99999999999999999999", "12345678901234567890123456789012345678901234",
        "0.000000000000000000000000001", ".5", "5.", "1,000.", "-.5", "0,001", "NaN", "nan", "-NaN" };
    // Left to ICU: other separators and signs, a lone sign, a grouping out of threes.
    std::vector<std::string> compared = { "", "-", ".", ",", "1,00", "1000,000", "1,2,3,4", "5..3", "1.2.3",
        "+5", "5-", "--5", "1e5", "1 000", "−5", "5%", "∞", "NaN", "፩", std::string(200, '9') };
    // Pieces of two and three digits let well-formed groups such as "1" "," "345" come up by
    // chance; the comma stands twice to make grouping, right or wrong, more frequent.
    const std::vector<std::string> pieces
        = { "0", "1", "5", "9", "12", "345", "٣", ",", ",", ".", "-", " ", "e", "+" };
    std::mt19937 random(13);
    for (int index = 0; index < 4000; ++index) {
        std::string text;
        for (std::size_t piece = 0, count = 1 + random() % 7; piece < count; ++piece)
            text += pieces[random() % pieces.size()];
        compared.push_back(text);
    }
    // Same guard as in the words test: only texts that `plainNumeral` answers are compared, so
    // their number needs a lower bound.
    std::size_t ownAnswers = 0;
    for (const auto& text : compared) {
        SCOPED_TRACE("'" + text + "'");
        auto own = StringToNumberParser::plainNumeral(text);
        if (!own)
            continue;
        ++ownAnswers;
        EXPECT_EQ(*own, decimal.number(text).value_or("<none>"));
    }
    EXPECT_GT(ownAnswers, 500u);
    // The strict list: here declining is a failure too.
    for (const auto& text : answered) {
        SCOPED_TRACE("'" + text + "'");
        auto own = StringToNumberParser::plainNumeral(text);
        ASSERT_TRUE(own);
        EXPECT_EQ(*own, decimal.number(text).value_or("<none>"));
    }
}

// The parser does not ask ICU's decimal reader about texts without a digit, infinity sign or "nan".
TEST(SpelledOutNumbersTests, ICUReadsNoNumeralWithoutADigit)
{
    Foundation::NumberFormatter decimal;
    decimal.setLocale(Foundation::Locale("en_US"));
    decimal.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
    // Words, lone signs and separators, infinity in letters and an ill-formed byte. If ICU read
    // just one of them, not asking it would change what the parser gives for that text.
    for (const char* text : { "five", "hundred", "minus", "e", "E", "-", "+", ".", ",", "%", "‰", "-.", ",,",
             "(", "$", "€", "infinity", "Infinity", "INF", "inf", "-inf", "twenty-five", "one point five",
             "√", "−", "🙂", " ", "\xff" })
        EXPECT_FALSE(decimal.number(text)) << text;
    // What it does read without a digit, the parser still asks it about.
    EXPECT_TRUE(decimal.number("NaN"));
}

// Runs the whole parser, where own readers and ICU work together, so it pins the final value
// whichever of them supplied it. The cases include capitals, which the reader tests above do not
// try for number words.
TEST(SpelledOutNumbersTests, TheParserReadsAndWritesWordsAsBefore)
{
    StringToNumberParser parser(Foundation::Locale("en_US"));
    const struct Case {
        const char* text;
        const char* value; // "" for none
    } cases[] = {
        { "Two Hundred Twenty Three", "223" },
        { "NINETY NINE", "99" },
        { "hundred", "" },
        { "one hundred and five", "105" }, // the verbose rules' "and"
        { "nineteen hundred", "1900" }, // ICU's, as a year
        { "one point five", "1.5" },
        { "minus one trillion two", "-1000000000002" },
        { "-five", "" },
        { "NaN", "NaN" },
        { "5", "5" },
        { "٣", "3" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto number = parser.parse({ test.text }).number;
        EXPECT_EQ(number ? number->description() : std::string(), test.value);
    }
    // The way back, from a number to words: tens and units are joined by a hyphen and no "and" is
    // written, although the reader accepts one.
    EXPECT_EQ(parser.spelledOut(DecimalNumber(-1234)), "minus one thousand two hundred thirty-four");
    EXPECT_EQ(parser.spelledOut(DecimalNumber("2.5")), "two point five");
}

} // namespace
