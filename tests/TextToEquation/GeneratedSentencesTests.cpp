// Sentences built from random expressions whose value this test knows: numbers in digits and in
// English words (spelled here, not by the reader), the operator words and signs of the reader's
// table, filler words around them. Each goes through the host's text path and must give its value
// exactly (or, after a division, to within the decimal's rounding); a sentence with a word of
// arithmetic the reader does not calculate, or a number it cannot read, must be refused with that
// word named. Values are computed here with exact rational arithmetic (GMP).
//
// A few hundred sentences run with the suite; TEXT_SENTENCES=N runs N of them (by hand, for a
// longer search), TEXT_SENTENCES_SEED=S starts from another seed.
#include "TextThroughHost.h"
#include "tests/Abacor/EngineTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {
// The helpers are named after this file: a unity batch compiles it with the other tests.
namespace GeneratedSentences {

using Rational = mpq_class;
using Random = std::mt19937_64;

std::size_t below(Random& random, std::size_t bound)
{
    return static_cast<std::size_t>(random() % bound);
}

bool chance(Random& random, double probability)
{
    return std::uniform_real_distribution<double>(0, 1)(random) < probability;
}

template<class List> const auto& pick(Random& random, const List& list)
{
    return list[below(random, std::size(list))];
}

Rational tenTo(unsigned power)
{
    mpz_class value;
    mpz_ui_pow_ui(value.get_mpz_t(), 10, power);
    return Rational(value);
}

// ---- Numbers as this test writes and says them -------------------------------------------------

// A decimal value as digits: sign, integer digits (no leading zeros but a lone 0), fraction digits.
struct Digits {
    bool negative = false;
    std::string whole = "0";
    std::string fraction;

    Rational value() const
    {
        Rational result(mpz_class(whole + fraction, 10), 1);
        result /= tenTo(static_cast<unsigned>(fraction.size()));
        result.canonicalize();
        return negative ? Rational(-result) : result;
    }
};

std::string randomDigitString(Random& random, std::size_t count, bool leadingZeroAllowed)
{
    std::string digits;
    for (std::size_t index = 0; index < count; ++index) {
        char digit = static_cast<char>('0' + below(random, 10));
        if (index == 0 && !leadingZeroAllowed && digit == '0')
            digit = static_cast<char>('1' + below(random, 9));
        digits += digit;
    }
    return digits;
}

// Mostly small numbers, now and then long ones (up to the decimal's 38 digits in all).
Digits randomDigits(Random& random, bool decimals)
{
    static constexpr std::array<std::size_t, 11> wholeLengths { 1, 1, 1, 2, 2, 3, 4, 6, 12, 25, 38 };
    Digits digits;
    std::size_t length = pick(random, wholeLengths);
    digits.whole = length == 1 ? std::string(1, static_cast<char>('0' + below(random, 10)))
                               : randomDigitString(random, length, false);
    if (decimals && digits.whole.size() < 30 && chance(random, 0.3)) {
        std::size_t fraction = 1 + below(random, chance(random, 0.1) ? 12 : 3);
        digits.fraction = randomDigitString(random, fraction, true);
        // Fraction digits end in a digit that counts: "2.50" would be read as 2.5 all the same.
        if (digits.fraction.back() == '0')
            digits.fraction.back() = '5';
    }
    return digits;
}

std::string grouped(const std::string& whole, const char* separator)
{
    std::string text;
    for (std::size_t index = 0; index < whole.size(); ++index) {
        if (index > 0 && (whole.size() - index) % 3 == 0)
            text += separator;
        text += whole[index];
    }
    return text;
}

constexpr std::array<const char*, 20> unitWords { "zero", "one", "two", "three", "four", "five", "six",
    "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
    "seventeen", "eighteen", "nineteen" };
constexpr std::array<const char*, 10> tensWords { "", "", "twenty", "thirty", "forty", "fifty", "sixty",
    "seventy", "eighty", "ninety" };

struct WordStyle {
    bool hyphen = false; // "twenty-five" or "twenty five"
    bool andAfterHundred = false; // "one hundred and five"
};

// 1 ... 999 in words.
std::string belowThousandInWords(unsigned number, const WordStyle& style, bool last)
{
    std::string text;
    unsigned hundreds = number / 100;
    unsigned rest = number % 100;
    if (hundreds > 0)
        text = std::string(unitWords[hundreds]) + " hundred";
    if (rest == 0)
        return text;
    if (!text.empty())
        text += style.andAfterHundred && last ? " and " : " ";
    if (rest < 20)
        return text + unitWords[rest];
    text += tensWords[rest / 10];
    if (rest % 10 != 0)
        text += std::string(style.hyphen ? "-" : " ") + unitWords[rest % 10];
    return text;
}

// 0 ... 999,999,999,999 in words.
std::string integerInWords(unsigned long long number, const WordStyle& style)
{
    if (number == 0)
        return "zero";
    static constexpr std::array<std::pair<unsigned long long, const char*>, 3> scales {
        std::pair { 1'000'000'000ULL, "billion" }, std::pair { 1'000'000ULL, "million" },
        std::pair { 1'000ULL, "thousand" }
    };
    std::string text;
    for (const auto& [scale, name] : scales) {
        if (number < scale)
            continue;
        text += (text.empty() ? "" : " ")
            + belowThousandInWords(static_cast<unsigned>(number / scale), style, false) + " " + name;
        number %= scale;
    }
    if (number > 0)
        text += (text.empty() ? "" : " ") + belowThousandInWords(static_cast<unsigned>(number), style, true);
    return text;
}

enum class Case { lower, title, upper };

std::string inCase(std::string text, Case letterCase)
{
    bool wordStart = true;
    for (char& character : text) {
        bool letter = character >= 'a' && character <= 'z';
        if (letter && (letterCase == Case::upper || (letterCase == Case::title && wordStart)))
            character = static_cast<char>(character - 'a' + 'A');
        wordStart = !letter && character != '\'';
    }
    return text;
}

Case randomCase(Random& random)
{
    double roll = std::uniform_real_distribution<double>(0, 1)(random);
    return roll < 0.75 ? Case::lower : roll < 0.9 ? Case::title : Case::upper;
}

// A number as the sentence says it, and its value.
struct Said {
    std::string text;
    Rational value;
    bool inDigits = false; // written with digits only (may be glued to a sign)
};

const char* minusWord(Random& random)
{
    static constexpr std::array<const char*, 4> words { "minus", "minus", "Minus", "MINUS" };
    return pick(random, words);
}

// A number that is not negative, in one of the ways a user writes or says it.
Said saidNumber(Random& random, bool decimals)
{
    switch (below(random, 7)) {
    case 0:
    case 1: { // digits
        Digits digits = randomDigits(random, decimals);
        std::string text = digits.whole;
        if (digits.whole.size() > 3 && chance(random, 0.4))
            text = grouped(digits.whole, ",");
        if (!digits.fraction.empty())
            text = (digits.whole == "0" && chance(random, 0.2) ? "" : text) + "." + digits.fraction;
        return { text, digits.value(), true };
    }
    case 2: { // digits grouped by spaces: "1 000 000"
        Digits digits = randomDigits(random, decimals);
        if (digits.whole.size() < 4)
            digits.whole = "1" + randomDigitString(random, 3 + below(random, 6), true);
        std::string text = grouped(digits.whole, " ");
        if (!digits.fraction.empty())
            text += "." + digits.fraction;
        return { text, digits.value(), false };
    }
    case 3:
    case 4: { // words
        WordStyle style { chance(random, 0.5), chance(random, 0.3) };
        static constexpr std::array<unsigned long long, 5> bounds { 20, 100, 1000, 1'000'000,
            1'000'000'000'000 };
        unsigned long long number
            = std::uniform_int_distribution<unsigned long long>(0, pick(random, bounds) - 1)(random);
        std::string text = integerInWords(number, style);
        Rational value(mpz_class(std::to_string(number), 10), 1);
        if (decimals && chance(random, 0.25)) {
            // "three point one four", "point five": the fraction digits said one by one.
            std::string fraction = randomDigitString(random, 1 + below(random, 4), true);
            if (fraction.back() == '0')
                fraction.back() = '5';
            std::string said = number == 0 && chance(random, 0.3) ? "point" : text + " point";
            for (char digit : fraction)
                said += std::string(" ") + unitWords[static_cast<std::size_t>(digit - '0')];
            text = said;
            value += Rational(mpz_class(fraction, 10), 1) / tenTo(static_cast<unsigned>(fraction.size()));
        }
        return { inCase(text, randomCase(random)), value, false };
    }
    case 5: { // digits with a spoken point: "5 point 25", "3 point one four"
        Digits digits = randomDigits(random, false);
        if (digits.whole.size() > 30)
            digits.whole.resize(30);
        std::string fraction = randomDigitString(random, 1 + below(random, 3), true);
        if (fraction.back() == '0')
            fraction.back() = '5';
        std::string text = digits.whole + (chance(random, 0.5) ? " point" : " Point");
        if (chance(random, 0.5)) {
            text += " " + fraction;
        } else {
            for (char digit : fraction)
                text += std::string(" ") + unitWords[static_cast<std::size_t>(digit - '0')];
        }
        digits.fraction = fraction;
        return { text, digits.value(), false };
    }
    default: { // digits said one by one: "one two three" is 123
        std::string digits = randomDigitString(random, 2 + below(random, chance(random, 0.1) ? 20 : 4), true);
        std::string text;
        for (char digit : digits)
            text += (text.empty() ? "" : " ") + std::string(unitWords[static_cast<std::size_t>(digit - '0')]);
        return { inCase(text, randomCase(random)), Rational(mpz_class(digits, 10), 1), false };
    }
    }
}

// The same with a sign now and then, said ("minus five") or glued to the digits ("-5").
Said signedNumber(Random& random, bool decimals)
{
    Said said = saidNumber(random, decimals);
    if (!chance(random, 0.25))
        return said;
    said.value = -said.value;
    if (said.inDigits && chance(random, 0.5))
        said.text = "-" + said.text;
    else
        said.text = std::string(minusWord(random)) + " " + said.text;
    said.inDigits = false;
    return said;
}

// ---- Expressions ----------------------------------------------------------------------------

enum class Operation { add, subtract, multiply, divide };

const char* operatorText(Random& random, Operation operation)
{
    // The reader's table, and the words said around them.
    static constexpr std::array<const char*, 9> add { "plus", "Plus", "PLUS", "add", "addition", "+", "➕",
        "˖", "＋" };
    static constexpr std::array<const char*, 8> subtract { "minus", "Minus", "subtract", "-", "➖", "−", "－",
        "minus" };
    static constexpr std::array<const char*, 12> multiply { "times", "Times", "multiply", "multiplied by",
        "multiplied", "x", "X", "×", "✖️", "✕", "*", "times" };
    static constexpr std::array<const char*, 8> divide { "divide", "divided by", "Divided By", "divided", "/",
        "÷", "➗", "divided by" };
    switch (operation) {
    case Operation::add:
        return pick(random, add);
    case Operation::subtract:
        return pick(random, subtract);
    case Operation::multiply:
        return pick(random, multiply);
    case Operation::divide:
        return pick(random, divide);
    }
    return "";
}

bool isSymbol(std::string_view text)
{
    return !text.empty() && !(text.front() >= 'a' && text.front() <= 'z')
        && !(text.front() >= 'A' && text.front() <= 'Z');
}

// What the evaluation knows of the values met on the way.
struct Evaluation {
    Rational largest; // the largest magnitude of any value on the way
    bool exact = true; // every value on the way has a decimal of at most 38 digits
    bool percent = false; // a percent was said
    // A value on the way is near the decimal's range (10^-128 ... 10^165), where the engine
    // rightly shows an error: such a sentence is not asked.
    bool nearTheLimits = false;
};

// Whether the value is a decimal of at most 38 significant digits.
bool fitsTheDecimal(const Rational& value)
{
    mpz_class denominator = value.get_den();
    unsigned twos = 0;
    unsigned fives = 0;
    for (; mpz_divisible_ui_p(denominator.get_mpz_t(), 2); ++twos)
        denominator /= 2;
    for (; mpz_divisible_ui_p(denominator.get_mpz_t(), 5); ++fives)
        denominator /= 5;
    if (denominator != 1)
        return false;
    mpz_class digits = abs(value.get_num()) * (tenTo(std::max(twos, fives)).get_num() / value.get_den());
    while (digits != 0 && mpz_divisible_ui_p(digits.get_mpz_t(), 10))
        digits /= 10;
    return digits.get_str().size() <= 38;
}

void note(Evaluation& evaluation, const Rational& value)
{
    if (abs(value) > evaluation.largest)
        evaluation.largest = abs(value);
    if (!fitsTheDecimal(value))
        evaluation.exact = false;
    if (value != 0 && (abs(value) > tenTo(150) || abs(value) < 1 / tenTo(110)))
        evaluation.nearTheLimits = true;
}

// A chain of operands and operators, written out and evaluated as the calculator does: times and
// divide before plus and minus, a squared number before either, a percent after plus or minus
// taken of everything before that operator, elsewhere a hundredth.
class Expression {
public:
    Expression(Random& random, int depth, Evaluation& evaluation)
        : m_random(random)
        , m_evaluation(evaluation)
        , m_depth(depth)
    { }

    // A chain of `operands` operands.
    void chain(std::size_t operands)
    {
        operand(std::nullopt);
        for (std::size_t index = 1; index < operands; ++index) {
            auto operation = static_cast<Operation>(below(m_random, 4));
            std::string said = operatorText(m_random, operation);
            m_pendingOperator = said;
            operand(operation);
        }
        finishTerm();
    }

    std::string text;
    Rational value;

private:
    void append(const std::string& piece, bool glued = false)
    {
        if (!text.empty() && !glued)
            text += ' ';
        text += piece;
    }

    // The operator said before the operand, glued to digits on both sides now and then ("5+3").
    void appendOperator(const std::string& said, bool operandInDigits)
    {
        bool glue = isSymbol(said) && m_lastInDigits && operandInDigits && chance(m_random, 0.4);
        append(said, glue);
        m_glueNext = glue;
        if (!glue && chance(m_random, 0.05))
            append("the"); // filler after an operator is dropped
    }

    void operand(std::optional<Operation> operation)
    {
        Said said;
        bool percent = false;
        double roll = std::uniform_real_distribution<double>(0, 1)(m_random);
        bool divisor = operation == Operation::divide;
        if (m_depth < 2 && roll < 0.08) {
            Evaluation inner = m_evaluation;
            Expression bracket(m_random, m_depth + 1, m_evaluation);
            bracket.chain(2 + below(m_random, 2));
            if (divisor && bracket.value == 0) {
                m_evaluation = inner;
                return operand(operation);
            }
            bool negative = chance(m_random, 0.2);
            std::string open
                = negative ? (chance(m_random, 0.5) ? "-(" : std::string(minusWord(m_random)) + " (") : "(";
            said = { open + bracket.text + ")", negative ? Rational(-bracket.value) : bracket.value, false };
        } else if (roll < 0.16) {
            // "square root of 16": a perfect square, so the root is exact.
            unsigned root = static_cast<unsigned>(below(m_random, 40));
            if (divisor && root == 0)
                root = 3;
            static constexpr std::array<const char*, 5> roots { "square root of", "the square root of",
                "square root", "Square Root of", "root of" };
            std::string square = std::to_string(root * root);
            if (chance(m_random, 0.4))
                square = integerInWords(
                    static_cast<unsigned long long>(root) * root, { chance(m_random, 0.5), false });
            bool negative = chance(m_random, 0.15);
            said = { (negative ? std::string(minusWord(m_random)) + " " : "") + pick(m_random, roots) + " "
                    + square,
                negative ? Rational(-Rational(root)) : Rational(root), false };
        } else if (m_depth == 0 && !m_evaluation.percent && roll < 0.24) {
            // "10 percent": a number that is not negative, read as a percent of what comes before.
            // One to a sentence: the calculator takes no second plain percent in an equation.
            m_evaluation.percent = true;
            said = saidNumber(m_random, true);
            if (divisor && said.value == 0)
                said = { "4", Rational(4), true };
            static constexpr std::array<const char*, 8> percents { " percent", "%", " %", " percentage",
                " per cent", " Per cent", " PER CENT", " Percent" };
            said.text += pick(m_random, percents);
            said.inDigits = false;
            percent = true;
        } else {
            said = signedNumber(m_random, true);
            if (divisor && said.value == 0)
                said = { "7", Rational(7), true };
            if (chance(m_random, 0.1)) {
                said.text += chance(m_random, 0.8) ? " squared" : " Squared";
                said.value *= said.value;
                said.inDigits = false;
            }
        }
        if (operation)
            appendOperator(m_pendingOperator, said.inDigits && said.text.front() != '-');
        append(said.text, m_glueNext);
        m_glueNext = false;
        m_lastInDigits = said.inDigits;
        note(m_evaluation, said.value);
        combine(operation, said.value, percent);
    }

    void finishTerm()
    {
        if (!m_term)
            return;
        value = m_sum + *m_term;
        note(m_evaluation, value);
        m_sum = value;
        m_term.reset();
    }

    void combine(std::optional<Operation> operation, Rational operandValue, bool percent)
    {
        if (!operation) {
            m_term = percent ? Rational(operandValue / 100) : operandValue;
            return;
        }
        if (*operation == Operation::add || *operation == Operation::subtract) {
            Rational before = m_sum + *m_term;
            finishTerm();
            Rational amount = percent ? Rational(before * operandValue / 100) : operandValue;
            note(m_evaluation, amount); // the engine computes the percent on its own
            m_term = *operation == Operation::add ? amount : Rational(-amount);
            return;
        }
        if (percent) {
            operandValue /= 100;
            note(m_evaluation, operandValue);
        }
        if (*operation == Operation::multiply) {
            *m_term *= operandValue;
        } else {
            *m_term /= operandValue;
            m_evaluation.exact = false;
        }
        note(m_evaluation, *m_term);
    }

    Random& m_random;
    Evaluation& m_evaluation;
    int m_depth;
    std::string m_pendingOperator;
    bool m_lastInDigits = false;
    bool m_glueNext = false;
    Rational m_sum;
    std::optional<Rational> m_term;
};

std::string withFiller(Random& random, const std::string& calculation)
{
    static constexpr std::array<const char*, 10> before { "", "", "", "what is", "What is", "calculate",
        "please calculate", "how much is", "compute", "tell me" };
    static constexpr std::array<const char*, 9> after { "", "", "", "please", "?", "=", "equals", "thanks",
        "equals what" };
    std::string text = pick(random, before);
    text += (text.empty() ? "" : " ") + calculation;
    std::string ending = pick(random, after);
    if (ending == std::string_view("?"))
        text += ending;
    else if (!ending.empty())
        text += " " + ending;
    return text;
}

Rational rationalOf(const Foundation::DecimalNumber& number)
{
    std::string text = number.description();
    bool negative = text.starts_with('-');
    if (negative)
        text.erase(0, 1);
    auto point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::string digits = text.substr(0, point) + fraction;
    Rational value(mpz_class(digits, 10), 1);
    value /= tenTo(static_cast<unsigned>(fraction.size()));
    value.canonicalize();
    return negative ? Rational(-value) : value;
}

std::string decimalText(const Rational& value)
{
    mpf_class approximate(value, 256);
    mp_exp_t exponent = 0;
    std::string digits = approximate.get_str(exponent, 10, 40);
    return digits + "e" + std::to_string(exponent);
}

// ---- Sentences the reader must refuse ---------------------------------------------------------

struct Refused {
    std::string text; // the operand as said
    std::string named; // the word or number the refusal names, as the host quotes it
};

// The host quotes at most 60 characters of a word, then "...".
std::string quotedByTheHost(const std::string& word)
{
    return word.size() <= 60 ? word : word.substr(0, 60) + "...";
}

Refused refusedOperand(Random& random)
{
    // Words of arithmetic the reader does not calculate, said as users say them.
    static constexpr std::array<std::pair<const char*, const char*>, 23> words { {
        { "10 divided into 5", "divided into" },
        { "cube root of 27", "cube" },
        { "27 cubed", "cubed" },
        { "half of 10", "half" },
        { "one half", "half" },
        { "twice 4", "twice" },
        { "double 4", "double" },
        { "triple 4", "triple" },
        { "2 to the power of 3", "power" },
        { "log of 100", "log" },
        { "the logarithm of 100", "logarithm" },
        { "sine of 30", "sine" },
        { "cosine of 0", "cosine" },
        { "tangent of 45", "tangent" },
        { "5 factorial", "factorial" },
        { "10 modulo 3", "modulo" },
        { "10 mod 3", "mod" },
        { "9 over 3", "over" },
        { "a third of 9", "third" },
        { "a quarter of 8", "quarter" },
        { "two thirds", "thirds" },
        { "Cube root of 8", "Cube" },
        { "4 CUBED", "CUBED" },
    } };
    // Numbers the reader cannot read: separators en_US does not use so, two decimal separators,
    // beyond the decimal's range, more than its 38 digits, two spoken decimal points.
    static const std::vector<std::string> numbers { "1,5", "12,34", "1.2.3", "1.000,5", "5..3", "321.72.76",
        std::string(170, '9'), "1234567890123456789012345678901234567890",
        "0.12345678901234567890123456789012345678901", "eleven point zero point five", "2.5 point 5" };
    double roll = std::uniform_real_distribution<double>(0, 1)(random);
    if (roll < 0.55) {
        const auto& [text, word] = pick(random, words);
        return { text, word };
    }
    if (roll < 0.9) {
        const auto& number = pick(random, numbers);
        return { number, quotedByTheHost(number) };
    }
    // Digits said one by one beyond the decimal's 38.
    std::string said;
    for (std::size_t index = 0, count = 39 + below(random, 10); index < count; ++index)
        said += (said.empty() ? "" : " ") + std::string(unitWords[1 + below(random, 9)]);
    return { said, quotedByTheHost(said) };
}

std::size_t sentenceCount()
{
    const char* count = std::getenv("TEXT_SENTENCES");
    return count ? std::strtoull(count, nullptr, 10) : 500;
}

std::uint64_t firstSeed()
{
    const char* seed = std::getenv("TEXT_SENTENCES_SEED");
    return seed ? std::strtoull(seed, nullptr, 10) : 2024;
}

TEST(GeneratedSentencesTests, EverySentenceGivesItsValueOrIsRefusedNamingTheWord)
{
    EngineTesting::EngineEnvironment environment;
    std::size_t count = sentenceCount();
    std::size_t failures = 0;
    std::size_t refusals = 0;
    std::size_t skipped = 0;
    std::size_t exact = 0;
    for (std::size_t index = 0; index < count && failures < 20; ++index) {
        std::uint64_t seed = firstSeed() + index;
        Random random(seed);
        Evaluation evaluation;
        Expression expression(random, 0, evaluation);
        expression.chain(1 + below(random, 5));
        bool refuse = chance(random, 0.2);
        std::string calculation = expression.text;
        Refused refused;
        if (refuse) {
            refused = refusedOperand(random);
            static constexpr std::array<const char*, 4> joins { "plus", "times", "minus", "divided by" };
            std::string join = std::string(" ").append(pick(random, joins)).append(" ");
            if (chance(random, 0.5))
                calculation = refused.text + join.append(calculation);
            else
                calculation.append(join).append(refused.text);
        }
        if (evaluation.nearTheLimits) {
            ++skipped;
            continue;
        }
        std::string sentence = withFiller(random, calculation);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + sentence);
        auto answer = TextToEquationTesting::answerThroughHost(sentence);
        bool failed = false;
        if (refuse) {
            ++refusals;
            EXPECT_TRUE(answer.nothingToCalculate) << answer.out;
            EXPECT_TRUE(answer.names(refused.named))
                << "should name \"" << refused.named << "\": " << answer.err;
            failed = !answer.nothingToCalculate || !answer.names(refused.named);
        } else if (!answer.value) {
            ADD_FAILURE() << "no value; expected " << decimalText(expression.value) << "\n"
                          << answer.err << answer.out;
            failed = true;
        } else {
            Rational got = rationalOf(*answer.value);
            if (evaluation.exact) {
                ++exact;
                EXPECT_EQ(got, expression.value) << "got " << answer.value->description() << ", expected "
                                                 << decimalText(expression.value);
                failed = got != expression.value;
            } else {
                // Each operation rounds to 38 digits: a far larger error is no rounding.
                Rational tolerance = (1 + evaluation.largest) / tenTo(30);
                EXPECT_LE(abs(got - expression.value), tolerance)
                    << "got " << answer.value->description() << ", expected "
                    << decimalText(expression.value);
                failed = abs(got - expression.value) > tolerance;
            }
        }
        if (failed)
            ++failures;
    }
    if (count >= 100) {
        EXPECT_GT(refusals, count / 10);
    }
    std::cout << count << " sentences: " << count - refusals - skipped << " calculated (" << exact
              << " of them exactly), " << refusals << " refused, " << skipped
              << " not asked (near the decimal's limits)\n";
}

} // namespace GeneratedSentences
} // namespace
