/*
 * Checks that the text of a calculator's equation is well formed and that the result it shows can
 * follow from its left side. A text goes through tokenize, Parser and Evaluator in that order.
 * What travels along is not one value but a Range: the interval of numbers a shown or computed
 * value may stand for, with flags for a possible error and for an unbounded number. Arithmetic
 * widens the intervals by the calculator's rounding, and a result passes when the ranges of both
 * sides meet. Trouble in the text is thrown as Fault, which shapeFault and resultFault turn into a
 * message and evaluate lets through to its caller.
 */
#include "tests/Support/ShownEquation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ShownEquation {

namespace {

// The marks of the equation text.

enum class Kind { number, constant, error, open, close, binary, postfix };
enum class Binary { add, subtract, multiply, divide, root, power, exponent };
enum class Function {
    percent,
    square,
    cube,
    squareRoot,
    cubeRoot,
    factorial,
    powerOfTen,
    powerOfE,
    powerOfTwo,
    naturalLogarithm,
    commonLogarithm,
    binaryLogarithm,
    reciprocal,
    sin,
    cos,
    tan,
    sinh,
    cosh,
    tanh,
    asin,
    acos,
    atan,
    asinh,
    acosh,
    atanh,
};

// The binary field has a meaning only when kind is binary, and function only when it is postfix.
// For the other kinds they keep their defaults and must not be read.
struct Mark {
    std::string_view text;
    Kind kind;
    Binary binary = Binary::add;
    Function function = Function::percent;
};

// Each with the kind of item it is. The subtraction is the locale's (Notation); marks that begin
// with a digit ("10ˣ", "2ˣ", "1/x") are found at the end of the digits before them.
constexpr std::array kMarks {
    Mark { "+", Kind::binary, Binary::add },
    Mark { "×", Kind::binary, Binary::multiply },
    Mark { "÷", Kind::binary, Binary::divide },
    Mark { "ʸ√x", Kind::binary, Binary::root },
    Mark { "xʸ", Kind::binary, Binary::power },
    Mark { "EE", Kind::binary, Binary::exponent },
    Mark { "%", Kind::postfix, {}, Function::percent },
    Mark { "x²", Kind::postfix, {}, Function::square },
    Mark { "x³", Kind::postfix, {}, Function::cube },
    Mark { "√x", Kind::postfix, {}, Function::squareRoot },
    Mark { "³√x", Kind::postfix, {}, Function::cubeRoot },
    Mark { "x!", Kind::postfix, {}, Function::factorial },
    Mark { "10ˣ", Kind::postfix, {}, Function::powerOfTen },
    Mark { "eˣ", Kind::postfix, {}, Function::powerOfE },
    Mark { "2ˣ", Kind::postfix, {}, Function::powerOfTwo },
    Mark { "ln", Kind::postfix, {}, Function::naturalLogarithm },
    Mark { "log₁₀", Kind::postfix, {}, Function::commonLogarithm },
    Mark { "log₂", Kind::postfix, {}, Function::binaryLogarithm },
    Mark { "1/x", Kind::postfix, {}, Function::reciprocal },
    Mark { "sin⁻¹", Kind::postfix, {}, Function::asin },
    Mark { "cos⁻¹", Kind::postfix, {}, Function::acos },
    Mark { "tan⁻¹", Kind::postfix, {}, Function::atan },
    Mark { "sinh⁻¹", Kind::postfix, {}, Function::asinh },
    Mark { "cosh⁻¹", Kind::postfix, {}, Function::acosh },
    Mark { "tanh⁻¹", Kind::postfix, {}, Function::atanh },
    Mark { "sinh", Kind::postfix, {}, Function::sinh },
    Mark { "cosh", Kind::postfix, {}, Function::cosh },
    Mark { "tanh", Kind::postfix, {}, Function::tanh },
    Mark { "sin", Kind::postfix, {}, Function::sin },
    Mark { "cos", Kind::postfix, {}, Function::cos },
    Mark { "tan", Kind::postfix, {}, Function::tan },
    Mark { "(", Kind::open },
    Mark { ")", Kind::close },
    Mark { "π", Kind::constant },
    Mark { "e", Kind::constant },
    Mark { "Rand", Kind::constant },
};

constexpr std::string_view kSuperscriptX = "ˣ";

// One item of the text. It owns its text, so it stays readable after the source is gone; for a
// number that text includes its minus sign. As in Mark, binary and function count only for their
// own kinds.
struct Token {
    Kind kind;
    std::size_t at; // byte offset in the text
    std::string text;
    Binary binary = Binary::add;
    Function function = Function::percent;
    Range value {}; // numbers, constants, the error text
    // The parser needs this to refuse a grouped number after EE, since the range alone no longer
    // tells how the number was written.
    bool grouped = false; // a number written with grouping separators
};

// Thrown by tokenize and Parser for text that is no equation. The type is local to this source, so
// code outside can catch it only through its base std::invalid_argument.
struct Fault : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

std::string quoted(std::string_view text)
{
    std::string result(1, '"');
    result.append(text).push_back('"');
    return result;
}

// Exact powers of ten.
mpq_class tenTo(long exponent)
{
    // The power is computed for the absolute exponent, as GMP takes an unsigned one, and a
    // negative exponent puts it in the denominator. 1 over a power of ten is already in lowest
    // terms, so no canonicalize() is needed: tenTo(-2) is 1/100.
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    return exponent < 0 ? mpq_class(mpz_class(1), power) : mpq_class(power);
}

// Numbers.

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

const mpq_class& pi()
{
    // GMP expects fractions in lowest terms, and building one from a string does not reduce it.
    // The numerator ends in 7, so it shares no factor with a power of ten; a value ending in 0, 5
    // or an even digit would need canonicalize().
    static const mpq_class value(
        "3141592653589793238462643383279502884197/1000000000000000000000000000000000000000");
    return value;
}

const mpq_class& e()
{
    // Kept in lowest terms the same way: this numerator also ends in 7.
    static const mpq_class value(
        "2718281828459045235360287471352662497757/1000000000000000000000000000000000000000");
    return value;
}

// A constant as the calculator holds it: to some 30 digits of its true value.
Range constantRange(std::string_view text, bool negative)
{
    if (text == "Rand")
        return Range::between(0, 1);
    const mpq_class& value = text == "π" ? pi() : e();
    // The slack is relative to the value, so for π it is about 3.14 × 10^-30 on each side.
    mpq_class slack = value * tenTo(-30);
    mpq_class low = value - slack;
    mpq_class high = value + slack;
    // Negation swaps the ends, since the larger magnitude becomes the lower bound.
    if (negative)
        return Range::between(-high, -low);
    return Range::between(low, high);
}

// A number's text from `at`: its digits (grouped or not), its separator and fraction, and its
// exponent ("e-9"). Answers the length read (0 when none) and the range it stands for.
struct ReadNumber {
    std::size_t length = 0;
    Range value;
    bool grouped = false;
    bool badGrouping = false;
};

// Reads as far as the text still forms a number and leaves the rest to the caller. Wrong grouping
// is only flagged, not thrown, because tokenize may first have to cut the last digits off for a
// function such as 10ˣ and read again.
ReadNumber readNumber(std::string_view text, std::size_t at, const Settings& settings)
{
    const Notation& notation = settings.notation;
    ReadNumber read;
    std::size_t position = at;
    std::string integerDigits;
    std::vector<std::size_t> groups; // digits of each group
    std::size_t group = 0;
    for (;;) {
        if (position < text.size() && isDigit(text[position])) {
            integerDigits += text[position++];
            ++group;
            continue;
        }
        const auto& grouping = notation.groupingSeparator;
        // A separator counts only between two digits. With "," as separator "1,234" is read whole,
        // while in "12," the reading stops after the 12 and the comma stays in the text.
        if (!grouping.empty() && group > 0 && text.substr(position, grouping.size()) == grouping
            && position + grouping.size() < text.size() && isDigit(text[position + grouping.size()])) {
            groups.push_back(group);
            group = 0;
            position += grouping.size();
            read.grouped = true;
            continue;
        }
        break;
    }
    // The last group is added here even when no digit was read, so groups is never empty and
    // front() below is valid.
    groups.push_back(group);
    std::string fractionDigits;
    if (text.substr(position, notation.decimalSeparator.size()) == notation.decimalSeparator) {
        position += notation.decimalSeparator.size();
        while (position < text.size() && isDigit(text[position]))
            fractionDigits += text[position++];
    }
    // A separator without any digit is no number; the length of 0 tells the caller so.
    if (integerDigits.empty() && fractionDigits.empty())
        return {};
    if (read.grouped) {
        // The first group may be shorter than three digits, the others may not: "1,234" gives the
        // groups 1 and 3 and passes, "12,34" gives 2 and 2 and is flagged, and so is "1234,567"
        // for its first group of 4.
        read.badGrouping = groups.front() > 3
            || std::any_of(groups.begin() + 1, groups.end(), [](std::size_t size) { return size != 3; });
    }
    // The exponent of scientific notation; not the "e" of "eˣ".
    std::optional<long> exponent;
    // The position moves past the "e" only if digits follow, with or without a sign. In "2eˣ" none
    // do, so the number ends at 2 and the function is left for the next token.
    if (position < text.size() && text[position] == 'e') {
        std::size_t digitsAt = position + 1;
        bool negative = false;
        for (std::string_view sign :
            { std::string_view("-"), std::string_view("−"), std::string_view("+") }) {
            if (text.substr(digitsAt, sign.size()) == sign) {
                negative = sign != "+";
                digitsAt += sign.size();
                break;
            }
        }
        std::size_t end = digitsAt;
        // At most nine digits are taken, so std::stol cannot overflow even where long has 32 bits.
        while (end < text.size() && isDigit(text[end]) && end - digitsAt < 9)
            ++end;
        if (end > digitsAt) {
            long value = std::stol(std::string(text.substr(digitsAt, end - digitsAt)));
            exponent = negative ? -value : value;
            position = end;
        }
    }
    read.length = position - at;

    // The base is given because GMP would otherwise pick it from the prefix and read a leading 0
    // as octal, which the digits of "0.25" ("025") have.
    const mpz_class mantissa(integerDigits + fractionDigits, 10);
    const auto fraction = static_cast<long>(fractionDigits.size());
    // The digits are read as one whole number and then shifted. "1.5e-9" has the mantissa 15, one
    // fraction digit and the exponent -9, so it is 15 × 10^-10.
    mpq_class value = mpq_class(mantissa) * tenTo(exponent.value_or(0) - fraction);
    value.canonicalize();
    // The place the number was rounded at: its last digit in scientific notation; in a decimal
    // text the last one its digits allow (unless it shows more).
    long place = exponent.value_or(0) - fraction;
    // Without an exponent the display's digit count decides how fine the number could have been
    // shown. With 10 digits "3.14" has one integer digit, so the place is -max(2, 9) = -9: a
    // longer value would have shown more digits. A digit count of 0 or less leaves the place at
    // the last digit written, here -2.
    if (!exponent && settings.digits > 0) {
        // A shown 0 is taken as exactly 0, with no half place around it; an interval around 0
        // would make a division by it possibly a number.
        if (value == 0) {
            read.value = Range::point(0);
            return read;
        }
        const long integerCount = std::max<long>(static_cast<long>(integerDigits.size()), 1);
        // The maximum with the fraction length keeps the place at or below the units: "12345" with
        // 4 digits gives max(0, -1) = 0, so it is still rounded at the units.
        place = -std::max<long>(fraction, settings.digits - integerCount);
    }
    // Half a unit of that place on either side holds the numbers that round to the text: for the
    // place -2, "3.14" stands for 3.135 to 3.145.
    mpq_class half = tenTo(place) / 2;
    read.value = Range::between(value - half, value + half);
    return read;
}

// The ends change places as well as signs: 2 to 3 becomes -3 to -2. Copying the range first keeps
// its error and bounded flags.
Range negated(const Range& range)
{
    Range result = range;
    result.low = -range.high;
    result.high = -range.low;
    return result;
}

// The tokens of a text. A minus sign where an operand is due belongs to the number or constant
// after it; elsewhere the locale's subtraction is the binary operator.
std::vector<Token> tokenize(std::string_view text, const Settings& settings)
{
    const Notation& notation = settings.notation;
    std::vector<Token> tokens;
    // True at the start, after "(" and after a binary operator. It is what tells a sign from a
    // subtraction when the locale writes both alike.
    bool operandDue = true;
    std::size_t position = 0;
    auto starts = [&](std::size_t at, std::string_view what) {
        return !what.empty() && text.substr(at, what.size()) == what;
    };
    // The longest mark wins, whatever the order of the table, so "sinh⁻¹" is not cut to "sinh" or
    // "sin" and "eˣ" is not taken for the constant e. Answers null when no mark starts there.
    auto markAt = [&](std::size_t at) -> const Mark* {
        const Mark* best = nullptr;
        for (const auto& mark : kMarks) {
            if (starts(at, mark.text) && (!best || mark.text.size() > best->text.size()))
                best = &mark;
        }
        return best;
    };
    // Tokens must be added through here and not directly to the vector, or operandDue would go
    // stale and the next minus sign would be misread.
    auto push = [&](Token token) {
        operandDue = token.kind == Kind::open || token.kind == Kind::binary;
        tokens.push_back(std::move(token));
    };
    while (position < text.size()) {
        const std::size_t start = position;
        bool negative = false;
        if (operandDue) {
            for (std::string_view sign :
                { std::string_view(notation.minusSign), std::string_view(notation.subtraction) }) {
                if (!starts(position, sign))
                    continue;
                // The sign is taken into the operand only if a digit, a decimal separator or a
                // constant follows. Before "(" or a function it stays in the text and becomes a
                // subtraction further down, which the parser then refuses for want of a left
                // operand.
                std::size_t after = position + sign.size();
                const Mark* mark = markAt(after);
                if ((after < text.size() && isDigit(text[after])) || starts(after, notation.decimalSeparator)
                    || (mark && mark->kind == Kind::constant)) {
                    negative = true;
                    position = after;
                }
                break;
            }
        }
        // Tested before numbers and marks, so that an error text which begins like one of them is
        // not split.
        if (starts(position, notation.errorText)) {
            push({ Kind::error, start, notation.errorText, {}, {}, Range::error() });
            position += notation.errorText.size();
            continue;
        }
        if (isDigit(text[position]) || starts(position, notation.decimalSeparator)) {
            // This first reading takes all the digits, including those that may belong to a
            // function mark behind them. It only serves to find where the digits end.
            ReadNumber read = readNumber(text, position, settings);
            if (read.length == 0)
                throw Fault("no number at " + std::to_string(position) + " of " + quoted(text));
            std::string_view digits = text.substr(position, read.length);
            std::size_t end = position + read.length;
            // "510ˣ" is 5 and 10ˣ, "32ˣ" 3 and 2ˣ, "51/x" 5 and 1/x.
            std::string_view function;
            if (starts(end, kSuperscriptX) && digits.ends_with("10"))
                function = "10ˣ";
            else if (starts(end, kSuperscriptX) && digits.ends_with("2"))
                function = "2ˣ";
            else if (starts(end, "/x") && digits.ends_with("1"))
                function = "1/x";
            std::size_t functionDigits = function.empty() ? 0 : (function == "10ˣ" ? 2 : 1);
            if (functionDigits > 0) {
                digits.remove_suffix(functionDigits);
                // The number is read again without the function's digits, since its value,
                // rounding place and grouping all change: in "510ˣ" the first reading gave 510,
                // this one gives 5. The text is cut at its end only, so that position stays a
                // valid offset into it.
                read = digits.empty() ? ReadNumber {}
                                      : readNumber(text.substr(0, end - functionDigits), position, settings);
                // What is left must be a number by itself. With "," grouping, "1,2ˣ" leaves "1,",
                // of which only the 1 can be read, so the lengths differ.
                if (!digits.empty() && read.length != digits.size())
                    throw Fault("no number before " + quoted(function) + " in " + quoted(text));
            }
            // Grouping is judged only now, on the digits that truly belong to the number. When the
            // function took all of them, as in a bare "10ˣ", no number token is made.
            if (!digits.empty()) {
                if (read.badGrouping)
                    throw Fault("the number " + quoted(text.substr(start, position + digits.size() - start))
                        + " is grouped wrongly in " + quoted(text));
                Token number { Kind::number, start,
                    std::string(text.substr(start, position + digits.size() - start)) };
                number.value = negative ? negated(read.value) : read.value;
                number.grouped = read.grouped;
                push(std::move(number));
            } else if (negative) {
                // Reached for a minus before a bare function such as "10ˣ", whose digits are not
                // an operand the sign could belong to.
                throw Fault("a minus sign without its number in " + quoted(text));
            }
            position += digits.size();
            if (!function.empty()) {
                // Never null here: function was chosen because the text at this position spells
                // that very mark.
                const Mark* mark = markAt(position);
                push({ mark->kind, position, std::string(mark->text), mark->binary, mark->function });
                position += mark->text.size();
            }
            continue;
        }
        const Mark* mark = markAt(position);
        // The locale's subtraction competes with the table by length: it wins unless a longer mark
        // starts at the same place.
        if (starts(position, notation.subtraction)
            && (!mark || mark->text.size() <= notation.subtraction.size())) {
            push({ Kind::binary, start, notation.subtraction, Binary::subtract });
            position += notation.subtraction.size();
            continue;
        }
        if (!mark)
            throw Fault("an unknown mark at " + quoted(text.substr(position, 8)) + " in " + quoted(text));
        Token token { mark->kind, start, std::string(mark->text), mark->binary, mark->function };
        // The sign goes into the constant's range here. For the other marks negative stays false,
        // because it is set only in front of a number or constant.
        if (mark->kind == Kind::constant)
            token.value = constantRange(mark->text, negative);
        position += mark->text.size();
        push(std::move(token));
    }
    return tokens;
}

// The expression tree.

struct Node {
    // Both empty and missing arise only in an open equation: empty is a "()", missing an operand
    // the text ends before. They differ in evaluation, where an operator with a missing right side
    // is dropped and one with an empty group is not.
    enum class Type { operand, group, empty, missing, binary, postfix } type;
    // Points into the token vector, which must therefore outlive the tree and not change its size
    // while the tree is in use.
    const Token* token = nullptr; // operand, binary, postfix
    std::unique_ptr<Node> left {}; // binary; the operand of a postfix; a group's content
    std::unique_ptr<Node> right {}; // binary
};

// The levels match those that Parser::expression descends through; a new level also needs the
// limit of 3 there raised.
int level(Binary binary)
{
    switch (binary) {
    case Binary::add:
    case Binary::subtract:
        return 1;
    case Binary::multiply:
    case Binary::divide:
        return 2;
    default:
        return 3;
    }
}

std::string describe(const Token& token)
{
    switch (token.kind) {
    case Kind::number:
        return "the number " + quoted(token.text);
    case Kind::constant:
        return "the constant " + quoted(token.text);
    case Kind::error:
        return "the error";
    default:
        return quoted(token.text);
    }
}

// Recursive descent by the calculator's precedence: + and - bind least, then × and ÷, then the
// n-th root, power and EE; a postfix function binds to the operand right before it. All group
// from the left. An open equation may stop where a key can still go on.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::string_view text, bool open)
        : m_tokens(tokens)
        , m_text(text)
        , m_open(open)
    { }

    // Parses one whole expression and then insists that no token is left. Operators and functions
    // are consumed on the way, so what can remain is a ")" or an operand or "(" directly after
    // another operand, as in "π2".
    std::unique_ptr<Node> parse()
    {
        auto tree = expression(1);
        if (m_next < m_tokens.size()) {
            const Token& token = m_tokens[m_next];
            if (token.kind == Kind::close)
                fail("a \")\" without its \"(\"", token);
            // There is a token before this one, because expression(1) has either consumed at least
            // one or thrown.
            const Token& before = m_tokens[m_next - 1];
            fail(describe(token) + " right after " + describe(before), token);
        }
        return tree;
    }

private:
    [[noreturn]] void fail(const std::string& what, const Token& token) const
    {
        throw Fault(what + " at " + std::to_string(token.at) + " of " + quoted(m_text));
    }
    [[noreturn]] void failAtEnd(const std::string& what) const
    {
        throw Fault(what + " in " + quoted(m_text));
    }
    const Token* peek() const { return m_next < m_tokens.size() ? &m_tokens[m_next] : nullptr; }

    // Reads operators of one level, with operands from the next tighter level. Taking the right
    // side from atLevel + 1 and looping gives grouping from the left: "8-3-2" first builds 8-3,
    // then makes that the left side of the second operator, for 3 and not 7.
    std::unique_ptr<Node> expression(int atLevel)
    {
        if (atLevel > 3)
            return operand();
        auto tree = expression(atLevel + 1);
        while (const Token* token = peek()) {
            if (token->kind != Kind::binary || level(token->binary) != atLevel)
                break;
            ++m_next;
            auto node = std::make_unique<Node>(Node { Node::Type::binary, token });
            node->left = std::move(tree);
            node->right = expression(atLevel + 1);
            // An exponent is written as it is typed, never grouped.
            if (token->binary == Binary::exponent && node->right->type == Node::Type::operand
                && node->right->token->grouped)
                fail("a grouped exponent " + quoted(node->right->token->text), *node->right->token);
            tree = std::move(node);
        }
        return tree;
    }

    // Reads a number, constant, error or group, then the postfix functions behind it. Every call
    // consumes a token, throws or, at the end of an open equation, answers a missing node.
    std::unique_ptr<Node> operand()
    {
        const Token* token = peek();
        if (!token) {
            if (!m_open)
                failAtEnd(m_tokens.empty() ? "nothing" : "no operand after " + describe(m_tokens.back()));
            return std::make_unique<Node>(Node { Node::Type::missing });
        }
        std::unique_ptr<Node> tree;
        switch (token->kind) {
        case Kind::number:
        case Kind::constant:
        case Kind::error:
            ++m_next;
            tree = std::make_unique<Node>(Node { Node::Type::operand, token });
            break;
        case Kind::open: {
            ++m_next;
            // Checked before the content is parsed, since expression(1) would refuse the ")" as
            // something that is not an operand.
            if (peek() && peek()->kind == Kind::close) {
                if (!m_open)
                    fail("an empty \"()\"", *token);
                ++m_next;
                tree = std::make_unique<Node>(Node { Node::Type::empty, token });
                break;
            }
            tree = std::make_unique<Node>(Node { Node::Type::group, token });
            // Starts again at the loosest level. In an open equation the content may itself end in
            // a missing node, and the group may lack its ")", but only at the very end of the
            // text.
            tree->left = expression(1);
            if (peek() && peek()->kind == Kind::close)
                ++m_next;
            else if (peek())
                fail(describe(*peek()) + " right after " + describe(m_tokens[m_next - 1]), *peek());
            else if (!m_open)
                failAtEnd("a \"(\" without its \")\"");
            break;
        }
        // Binary operators, functions and ")" end up here: none of them can begin an operand.
        default: {
            std::string where = m_next == 0 ? "first" : "right after " + describe(m_tokens[m_next - 1]);
            fail(describe(*token) + " " + where, *token);
        }
        }
        // Each function wraps what was built so far, so functions apply in written order: "3x²x!"
        // is the factorial of 9.
        while (const Token* next = peek()) {
            if (next->kind != Kind::postfix)
                break;
            ++m_next;
            auto node = std::make_unique<Node>(Node { Node::Type::postfix, next });
            node->left = std::move(tree);
            tree = std::move(node);
        }
        return tree;
    }

    const std::vector<Token>& m_tokens;
    std::string_view m_text;
    bool m_open;
    std::size_t m_next = 0;
};

// Arithmetic on ranges.

// The decimal's range: every number up to 10^165 in magnitude and, but for 0, from 10^-128.
const mpq_class& largestSure()
{
    // With 38 digits the largest number below 10^165 is 38 nines times 10^127, which is this
    // value. Results between it and beyondLargest() may round either way, so there both a number
    // and an error are accepted.
    static const mpq_class value = tenTo(165) - tenTo(127);
    return value;
}
const mpq_class& beyondLargest()
{
    static const mpq_class value = tenTo(165) + tenTo(128);
    return value;
}
const mpq_class& smallestSure()
{
    static const mpq_class value = tenTo(-128);
    return value;
}
const mpq_class& belowSmallest()
{
    static const mpq_class value = tenTo(-128) / 2;
    return value;
}

mpq_class magnitude(const mpq_class& value)
{
    return value < 0 ? mpq_class(-value) : value;
}

// Numbers beyond the decimal's range are errors; those that may or may not be make either outcome
// possible.
Range inDecimalRange(Range range)
{
    // Without bounds there is nothing to compare; the flags pass through unchanged.
    if (!range.mayBeNumber || !range.bounded)
        return range;
    // The smallest magnitude in the interval is 0 if it holds 0, otherwise that of the end nearer
    // to 0. For -5 to -2 it is 2, and the highest is 5.
    mpq_class lowest = range.low <= 0 && range.high >= 0
        ? mpq_class(0)
        : std::min(magnitude(range.low), magnitude(range.high));
    mpq_class highest = std::max(magnitude(range.low), magnitude(range.high));
    // An error for certain only if the whole interval lies outside. The test for lowest > 0
    // exempts an exact 0, which is a valid number however small.
    if (lowest > beyondLargest() || (highest < belowSmallest() && lowest > 0)) {
        range.mayBeNumber = false;
        range.mayBeError = true;
        return range;
    }
    // Part of the interval may be too large, so an error becomes possible and the bounds are cut
    // back to what a number could still be.
    if (highest > largestSure()) {
        range.mayBeError = true;
        range.low = std::max(range.low, mpq_class(-beyondLargest()));
        range.high = std::min(range.high, beyondLargest());
    }
    // An interval that reaches close to 0 may hold numbers too small to represent. The exact 0 has
    // highest == 0 and stays without an error.
    if (lowest < smallestSure() && highest > 0)
        range.mayBeError = true;
    return range;
}

// A result of the calculator's exact decimal arithmetic: rounded to 38 significant digits, and
// no finer than 10^-128.
Range rounded(Range range)
{
    if (range.mayBeNumber && range.bounded) {
        static const mpq_class relative = tenTo(-37);
        static const mpq_class absolute = tenTo(-128);
        // Rounding keeps the sign (and 0 exact): a bound never crosses zero.
        const mpq_class zero(0);
        const bool lowAtLeastZero = range.low >= 0;
        const bool highAtMostZero = range.high <= 0;
        // Each end moves outward by its own rounding error: an end at 1 moves by 10^-37 + 10^-128.
        // The sign tests above are taken first because these lines change the ends they look at.
        range.low -= magnitude(range.low) * relative + absolute;
        range.high += magnitude(range.high) * relative + absolute;
        if (lowAtLeastZero && range.low < 0)
            range.low = zero;
        if (highAtMostZero && range.high > 0)
            range.high = zero;
    }
    return inDecimalRange(std::move(range));
}

// The outcomes of an operation on operands that may be errors: an error in either is the result's.
Range combined(const Range& a, const Range& b, const std::function<Range()>& numbers)
{
    // The callback runs only if both operands may be numbers, but they may still be unbounded, so
    // each callback has to check that before it uses their ends.
    Range result;
    if (a.mayBeNumber && b.mayBeNumber) {
        result = numbers();
    } else {
        result = Range::error();
    }
    if (a.mayBeError || b.mayBeError)
        result.mayBeError = true;
    return result;
}

// The values must not be empty, as there would be no least or greatest element to read. Their
// order does not matter, so callers can pass ends of falling functions as they come.
Range hull(const std::vector<mpq_class>& values)
{
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    return Range::between(*low, *high);
}

Range add(const Range& a, const Range& b, bool subtract)
{
    return combined(a, b, [&] {
        if (!a.bounded || !b.bounded)
            return Range::anyNumber();
        // The smallest difference takes the largest subtrahend: 1 to 2 minus 3 to 5 is -4 to -1.
        if (subtract)
            return rounded(Range::between(a.low - b.high, a.high - b.low));
        return rounded(Range::between(a.low + b.low, a.high + b.high));
    });
}

Range multiply(const Range& a, const Range& b)
{
    return combined(a, b, [&] {
        if (!a.bounded || !b.bounded)
            return Range::anyNumber();
        // The extremes of a product over two intervals lie at the corners, but which corners
        // depends on the signs, so all four are tried: -2 to 3 times 4 to 5 gives -8, -10, 12 and
        // 15, hence -10 to 15.
        return rounded(hull({ a.low * b.low, a.low * b.high, a.high * b.low, a.high * b.high }));
    });
}

Range divide(const Range& a, const Range& b)
{
    return combined(a, b, [&] {
        // A divisor that is exactly 0 is settled first, even under an unbounded dividend, because
        // the outcome is then an error and no number.
        if (b.bounded && b.low == 0 && b.high == 0)
            return Range::error();
        // A divisor interval that merely contains 0 allows quotients of any size as well as an
        // error. This also keeps a zero out of the exact divisions below, which GMP cannot carry
        // out.
        if (!a.bounded || !b.bounded || (b.low <= 0 && b.high >= 0)) {
            Range any = Range::anyNumber();
            any.mayBeError = true;
            return any;
        }
        return rounded(hull({ a.low / b.low, a.low / b.high, a.high / b.low, a.high / b.high }));
    });
}

// Functions of doubles.

// The double nearest to a number (GMP's own conversion truncates); of two as near, the lower or the
// higher one as asked.
double nearestDouble(const mpq_class& value, bool higherOnTie)
{
    // Truncation goes towards 0, so the value lies between this double and the next one away from
    // 0; the nearer of the two is picked below by exact comparison.
    double truncated = mpq_get_d(value.get_mpq_t());
    if (!std::isfinite(truncated))
        return truncated;
    double away = std::nextafter(truncated,
        value < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    if (!std::isfinite(away) || mpq_class(truncated) == value)
        return truncated;
    mpq_class toTruncated = magnitude(value - mpq_class(truncated));
    mpq_class toAway = magnitude(mpq_class(away) - value);
    if (toTruncated != toAway)
        return toTruncated < toAway ? truncated : away;
    // The answer on a tie depends on the sign, as "away" is the higher one only for positive
    // values. 2^53 + 1 lies midway between 9007199254740992 and 9007199254740994: asked for the
    // lower it gives the first, for the higher the second.
    return higherOnTie == (away > truncated) ? away : truncated;
}

// The doubles the calculator may take for the numbers of [low, high] (its conversion rounds to
// the nearest double).
std::pair<double, double> asDoubles(const Range& range)
{
    // Ties are resolved outward at both ends, so the pair holds the double whichever way the
    // conversion breaks a tie.
    return { nearestDouble(range.low, false), nearestDouble(range.high, true) };
}

// Relative error allowed for a function of doubles; kSnap, by contrast, is an absolute distance
// from a whole number.
constexpr double kFunctionMargin = 1e-12;
constexpr double kSnap = 1e-14;

// The result of a function of doubles whose values lie in [low, high] (already spread by the
// function's own error): off by the margin, snapped to a whole number within 10^-14 (when the
// function snaps), then back in decimals. Non-finite values are errors.
Range fromDoubles(std::vector<double> values, bool snaps)
{
    // Only the error flag of this range is used; the numbers are collected apart and form their
    // own range.
    Range result = Range::between(0, 0);
    std::vector<mpq_class> finite;
    for (double value : values) {
        if (!std::isfinite(value)) {
            result.mayBeError = true;
            continue;
        }
        double slack = std::fabs(value) * kFunctionMargin; // a 0 stays 0, as it does in the engine
        finite.emplace_back(value - slack);
        finite.emplace_back(value + slack);
    }
    // With no finite value there is no number to offer, and hull must not be given an empty list.
    if (finite.empty())
        return Range::error();
    Range numbers = hull(finite);
    numbers.mayBeError = result.mayBeError;
    if (snaps) {
        double low = mpq_get_d(numbers.low.get_mpq_t());
        double high = mpq_get_d(numbers.high.get_mpq_t());
        // From about 0.01 on the relative margin is already wider than the snap, so this matters
        // for values next to 0. For 1.2e-16, first and last both come to 0, and the low bound
        // moves down to take in the exact 0.
        double first = std::ceil(low - kSnap);
        double last = std::floor(high + kSnap);
        if (first <= last && std::isfinite(first) && std::isfinite(last)) {
            numbers.low = std::min(numbers.low, mpq_class(first));
            numbers.high = std::max(numbers.high, mpq_class(last));
        }
    }
    return inDecimalRange(std::move(numbers));
}

// A function that grows (or shrinks) over [low, high]: its values at the two ends.
Range monotone(const Range& x, double (*function)(double), bool snaps)
{
    // Two ends suffice only while the function has no turning point between them. For functions
    // that do turn, as cosh and the gamma function, the caller has to add the extreme itself.
    auto [low, high] = asDoubles(x);
    return fromDoubles({ function(low), function(high) }, snaps);
}

Range withError(Range range)
{
    range.mayBeError = true;
    return range;
}

// The numbers of x that lie in [from, to] (bounds are open when told so); none when none do.
std::optional<Range> within(const Range& x, std::optional<mpq_class> from, std::optional<mpq_class> to)
{
    // The ends given are part of the domain. An interval that only touches one is cut to a single
    // point: -2 to 0 with from = 0 leaves 0 to 0.
    Range part = x;
    if (from && part.low < *from)
        part.low = *from;
    if (to && part.high > *to)
        part.high = *to;
    if (part.low > part.high)
        return std::nullopt;
    return part;
}

// A function defined on [from, to] only: an error outside it.
Range onDomain(const Range& x, std::optional<mpq_class> from, std::optional<mpq_class> to,
    const std::function<Range(const Range&)>& function)
{
    if (!x.mayBeNumber)
        return x;
    if (!x.bounded)
        return withError(Range::anyNumber());
    auto inside = within(x, from, to);
    if (!inside)
        return Range::error();
    Range result = function(*inside);
    // If anything was cut off, part of x lay outside the domain, so an error is possible besides
    // the number. For a square root, -1 to 4 is computed on 0 to 4 and marked this way.
    if (inside->low != x.low || inside->high != x.high || x.mayBeError)
        result.mayBeError = true;
    return result;
}

double radians(double value, bool degrees)
{
    return degrees ? value * 3.141592653589793 / 180 : value;
}

// Sine, cosine and tangent over an interval: monotone within a quarter turn; across one the
// extremes (or, for the tangent, any number) are possible.
Range trigonometric(const Range& x, Function function, bool degrees)
{
    if (!x.mayBeNumber)
        return x;
    if (!x.bounded)
        return withError(Range::anyNumber());
    auto [low, high] = asDoubles(x);
    double from = radians(low, degrees);
    double to = radians(high, degrees);
    auto apply = [&](double value) {
        return function == Function::sin ? std::sin(value)
            : function == Function::cos  ? std::cos(value)
                                         : std::tan(value);
    };
    constexpr double quarter = 3.141592653589793 / 2;
    // The same floor at both ends means that no multiple of a quarter turn lies between them, so
    // the two end values bound the function. For 30 degrees, 0.5236 / 1.5708 has the floor 0 at
    // both ends. From 1e15 on neighbouring doubles are 0.125 or more apart, too coarse to place an
    // angle.
    bool oneQuarter = std::fabs(to) < 1e15 && std::floor(from / quarter) == std::floor(to / quarter);
    // Near a quarter's boundary the calculator's own conversion may fall in the next one.
    bool nearBoundary
        = std::fabs(std::remainder(from, quarter)) < 1e-9 || std::fabs(std::remainder(to, quarter)) < 1e-9;
    // An operand at or next to a multiple of 90 degrees takes one of the wide branches: -1 to 1
    // for sine and cosine, any number or an error for the tangent.
    Range result;
    if (oneQuarter && !nearBoundary)
        result = fromDoubles({ apply(from), apply(to) }, true);
    else if (function == Function::tan)
        result = withError(Range::anyNumber());
    else
        result = fromDoubles({ -1.0, 1.0, apply(from), apply(to) }, true);
    if (x.mayBeError)
        result.mayBeError = true;
    return result;
}

// An inverse trigonometric function: snapped, then in degrees when asked (without a second snap).
Range arcus(const Range& x, double (*function)(double), bool degrees, std::optional<mpq_class> from,
    std::optional<mpq_class> to)
{
    // The lambda works on the part of x inside the domain; onDomain adds the error for the part
    // outside. Leaving out both limits, as for the arc tangent, means nothing is cut.
    return onDomain(x, from, to, [&](const Range& inside) {
        Range angle = monotone(inside, function, true);
        if (!degrees || !angle.mayBeNumber)
            return angle;
        // Uses the exact value of the double 3.141592653589793, not the longer pi() above, so the
        // factor matches the one radians works with.
        static const mpq_class factor = mpq_class(180) / mpq_class(3.141592653589793);
        Range scaled = Range::between(angle.low * factor, angle.high * factor);
        // The scaling gets a margin of its own, relative plus a small absolute part; the absolute
        // part keeps an angle near 0 from having almost none.
        scaled.low -= magnitude(scaled.low) * mpq_class(1, 1000000000000) + mpq_class(1, 1000000000000000);
        scaled.high += magnitude(scaled.high) * mpq_class(1, 1000000000000) + mpq_class(1, 1000000000000000);
        scaled.mayBeError = angle.mayBeError;
        return scaled;
    });
}

// x! of the numbers of x: exact products for whole numbers 0 to 102, the gamma function of x + 1
// (printed with six decimals) between them, an error below 0 and from 103 on.
Range factorial(const Range& x)
{
    if (!x.mayBeNumber)
        return x;
    if (!x.bounded)
        return withError(Range::anyNumber());
    Range result;
    // Starts as no number, so that an early return without any value is purely an error.
    result.mayBeNumber = false;
    if (x.low < 0 || x.high >= 103)
        result.mayBeError = true;
    auto inside = within(x, mpq_class(0), mpq_class(103));
    if (!inside) {
        result.mayBeError = true;
        return result;
    }
    std::vector<mpq_class> values;
    // The conversion drops the fraction, which for the non-negative low end rounds down; the step
    // after it makes this the first whole number inside. From 2.5 it goes to 2, then 3.
    mpz_class first(inside->low);
    if (first < inside->low)
        ++first;
    for (mpz_class whole = first; whole <= inside->high && whole <= 102; ++whole) {
        mpz_class product = 1;
        for (mpz_class factor = 2; factor <= whole; ++factor)
            product *= factor;
        values.emplace_back(product);
    }
    // A single whole number needs no gamma function, and keeping it out leaves the result as tight
    // as the exact product allows. Otherwise both are merged: 2.5 to 3.5 holds 3! = 6 and the
    // gamma values 3.3234 and 11.6317, so the hull runs from 3.3234 to 11.6317.
    bool whole = inside->low == inside->high && values.size() == 1;
    if (!whole) {
        auto [low, high] = asDoubles(*inside);
        low = std::max(low, 0.0);
        // The ends alone would not do for an interval around the minimum: 0 to 1 has the value 1
        // at both ends but dips to about 0.8856 between them.
        std::vector<double> gammas { std::tgamma(low + 1), std::tgamma(high + 1) };
        // The gamma function's least value on the way, at x = 0.4616...
        if (low < 0.4616321449683623 && high > 0.4616321449683623)
            gammas.push_back(std::tgamma(1.4616321449683623));
        Range gamma = fromDoubles(gammas, false);
        if (gamma.mayBeNumber) {
            values.emplace_back(gamma.low - mpq_class(1, 1000000));
            values.emplace_back(gamma.high + mpq_class(1, 1000000));
        }
        if (gamma.mayBeError)
            result.mayBeError = true;
    }
    if (values.empty())
        return result;
    // A fresh range, so the possible errors noted along the way are merged back in below.
    Range numbers = rounded(hull(values));
    static const mpq_class relative = tenTo(-35);
    numbers.low -= magnitude(numbers.low) * relative;
    numbers.high += magnitude(numbers.high) * relative;
    numbers.mayBeError = numbers.mayBeError || result.mayBeError || x.mayBeError;
    return numbers;
}

// Whether the doubles of x are all one whole number (a shown "3" is 3.0 as a double), and which.
std::optional<double> wholeDouble(const Range& x)
{
    if (!x.bounded || !x.mayBeNumber)
        return std::nullopt;
    auto [low, high] = asDoubles(x);
    // Both ends must round to the same whole number; that alone is not enough, as 2.6 and 3.4 both
    // round to 3, hence the slack test below.
    double rounded = std::round(low);
    if (rounded != std::round(high) || std::fabs(rounded) > 1e15)
        return std::nullopt;
    mpq_class exact(rounded);
    // For 3 the slack is 4 × 10^-17, far below the spacing of doubles there (4.4 × 10^-16), so a
    // range inside it converts to exactly 3.0. Any wider range is refused.
    mpq_class slack = magnitude(exact) * mpq_class(1, 100000000000000000) + mpq_class(1, 100000000000000000);
    if (x.low < exact - slack || x.high > exact + slack)
        return std::nullopt;
    return rounded;
}

// a to the power b, in doubles without a snap: over a box it grows or shrinks in each operand.
Range power(const Range& a, const Range& b)
{
    return combined(a, b, [&] {
        if (!a.bounded || !b.bounded)
            return withError(Range::anyNumber());
        // For a base of 0 or more the extremes lie at the corners of the box. A base of 0 with a
        // negative exponent gives infinity, which fromDoubles turns into a possible error.
        auto [aLow, aHigh] = asDoubles(a);
        auto [bLow, bHigh] = asDoubles(b);
        if (a.low >= 0)
            return fromDoubles(
                { std::pow(aLow < 0 ? 0.0 : aLow, bLow), std::pow(aLow < 0 ? 0.0 : aLow, bHigh),
                    std::pow(aHigh, bLow), std::pow(aHigh, bHigh) },
                false);
        // A negative base takes whole exponents only.
        auto exponent = wholeDouble(b);
        // std::pow gives no number for a negative base with a fractional exponent, so if the
        // exponent is not surely whole, either outcome is accepted.
        if (!exponent)
            return withError(Range::anyNumber());
        // The third value covers a base interval that contains 0, where an even power turns: -2 to
        // 3 squared gives 4 and 9 at the ends, and only the added 0 makes the range 0 to 9.
        Range result = fromDoubles({ std::pow(aLow, *exponent), std::pow(aHigh, *exponent),
                                       a.high >= 0 ? std::pow(0.0, *exponent) : std::pow(aHigh, *exponent) },
            false);
        return result;
    });
}

// The b-th root of a: of |a|, signed as a, snapped.
Range root(const Range& a, const Range& b)
{
    return combined(a, b, [&] {
        // A degree of 0 has no reciprocal, and an interval that contains 0 gives reciprocals of
        // any size.
        if (!a.bounded || !b.bounded || (b.low <= 0 && b.high >= 0))
            return withError(Range::anyNumber());
        auto [aLow, aHigh] = asDoubles(a);
        auto [bLow, bHigh] = asDoubles(b);
        double largest = std::max(std::fabs(aLow), std::fabs(aHigh));
        // The size of the root is found from magnitudes, so std::pow never sees a negative base.
        // If a contains 0 the smallest magnitude is 0, not that of either end.
        double smallest = a.low <= 0 && a.high >= 0 ? 0.0 : std::min(std::fabs(aLow), std::fabs(aHigh));
        Range size = fromDoubles({ std::pow(smallest, 1 / bLow), std::pow(smallest, 1 / bHigh),
                                     std::pow(largest, 1 / bLow), std::pow(largest, 1 / bHigh) },
            true);
        if (!size.mayBeNumber)
            return size;
        if (a.low > 0)
            return size;
        // For -8 and the degree 3 the size is about 2 and the answer about -2.
        if (a.high < 0)
            return negated(size);
        // With 0 inside a, both signs are possible and the larger size is used for both. This may
        // be wider than needed: -1 to 8 with the degree 3 gives about -2 to 2, though no root lies
        // below -1.
        Range both = Range::between(-size.high, size.high);
        both.mayBeError = size.mayBeError;
        return both;
    });
}

// a × 10^b: a whole b shifts exactly; any other goes through doubles.
Range exponent(const Range& a, const Range& b)
{
    return combined(a, b, [&] {
        if (!a.bounded || !b.bounded)
            return withError(Range::anyNumber());
        // Settled first, since 0 stays 0 under every shift, while the loop below would report an
        // error for an exponent beyond 400.
        if (a.low == 0 && a.high == 0)
            return Range::point(0);
        std::vector<mpq_class> values;
        Range result;
        result.mayBeNumber = false;
        // Whole exponents: beyond 400 every non-zero number leaves the range.
        mpz_class first(b.low);
        if (first < b.low)
            ++first;
        // True when b is one exact whole number; the shift is then complete and the doubles are
        // not needed.
        bool allWhole = b.low == b.high && first == b.low;
        for (mpz_class whole = first; whole <= b.high; ++whole) {
            if (whole > 400 || whole < -400) {
                result.mayBeError = true;
                if (whole > 400)
                    break;
                // Jumps over the exponents below the limit instead of walking through them: the
                // loop's own increment turns -401 into -400, the first one worth computing.
                whole = -401;
                continue;
            }
            mpq_class shift = tenTo(whole.get_si());
            values.insert(values.end(), { a.low * shift, a.high * shift });
        }
        // An interval of exponents needs the values between the whole ones too. For 1 and the
        // exponents 2.9 to 3.1 the loop gives 1000, and these corners widen that to about 794.3 to
        // 1258.9.
        if (!allWhole) {
            auto [aLow, aHigh] = asDoubles(a);
            auto [bLow, bHigh] = asDoubles(b);
            Range doubles = fromDoubles({ aLow * std::pow(10.0, bLow), aLow * std::pow(10.0, bHigh),
                                            aHigh * std::pow(10.0, bLow), aHigh * std::pow(10.0, bHigh) },
                false);
            if (doubles.mayBeNumber)
                values.insert(values.end(), { doubles.low, doubles.high });
            if (doubles.mayBeError)
                result.mayBeError = true;
        }
        if (values.empty())
            return Range::error();
        Range numbers = rounded(hull(values));
        numbers.mayBeError = numbers.mayBeError || result.mayBeError;
        return numbers;
    });
}

// Declared ahead because applyFunction calls it. Call it through applyFunction: it relies on x
// being a bounded number, which is checked there.
Range computeFunction(Function function, const Range& x, const Settings& settings);

// A function of an operand that may be an error, or any number: its error is the result's.
Range applyFunction(Function function, const Range& x, const Settings& settings)
{
    // An operand that can only be an error passes through as it is, so the functions below need
    // not handle it.
    if (!x.mayBeNumber)
        return x;
    if (!x.bounded)
        return withError(Range::anyNumber());
    Range result = computeFunction(function, x, settings);
    if (x.mayBeError)
        result.mayBeError = true;
    return result;
}

Range computeFunction(Function function, const Range& x, const Settings& settings)
{
    // Stands for a side on which the domain has no limit.
    const std::optional<mpq_class> none;
    // Shared by the three logarithms. The domain includes 0, where the logarithm of doubles is
    // minus infinity, and fromDoubles turns that into an error.
    auto logarithm = [&](double (*log)(double)) {
        return onDomain(
            x, mpq_class(0), none, [&](const Range& inside) { return monotone(inside, log, true); });
    };
    switch (function) {
    case Function::percent:
        return divide(x, Range::point(100));
    case Function::square:
        // The two factors are treated as independent, so an interval across 0 comes out wider than
        // its true squares: -1 to 2 gives -2 to 4. It never leaves out a true square.
        return multiply(x, x);
    case Function::cube:
        return multiply(multiply(x, x), x);
    case Function::reciprocal:
        // Relies on divide for an x of 0 (an error) and for an interval that contains 0 (any
        // number or an error).
        return divide(Range::point(1), x);
    case Function::squareRoot:
        return onDomain(x, mpq_class(0), none, [](const Range& inside) {
            auto [low, high] = asDoubles(inside);
            return fromDoubles({ std::sqrt(std::max(low, 0.0)), std::sqrt(high) }, false);
        });
    case Function::cubeRoot:
        // Taken through root and not std::cbrt, so it accepts negative numbers and snaps to whole
        // numbers like any other root.
        return root(x, Range::point(3));
    case Function::factorial:
        return factorial(x);
    case Function::powerOfTen:
        return monotone(
            x, [](double value) { return std::pow(10.0, value); }, true);
    case Function::powerOfE:
        return monotone(
            x, [](double value) { return std::pow(2.718281828459045, value); }, true);
    case Function::powerOfTwo:
        return monotone(
            x, [](double value) { return std::exp2(value); }, true);
    case Function::naturalLogarithm:
        return logarithm([](double value) { return std::log(value); });
    case Function::commonLogarithm:
        return logarithm([](double value) { return std::log10(value); });
    case Function::binaryLogarithm:
        return logarithm([](double value) { return std::log2(value); });
    case Function::sin:
    case Function::cos:
    case Function::tan:
        return trigonometric(x, function, settings.degrees);
    case Function::sinh:
        return monotone(
            x, [](double value) { return std::sinh(value); }, true);
    case Function::tanh:
        return monotone(
            x, [](double value) { return std::tanh(value); }, true);
    case Function::cosh: {
        Range result = monotone(
            x, [](double value) { return std::cosh(value); }, true);
        // cosh falls up to 0 and grows after it, so an interval across 0 contains the minimum 1,
        // which the ends miss: for -1 to 2 they give about 1.543 and 3.762.
        if (result.mayBeNumber && x.bounded && x.low < 0 && x.high > 0)
            result.low = std::min(result.low, mpq_class(1));
        return result;
    }
    case Function::asinh:
        return monotone(
            x, [](double value) { return std::asinh(value); }, true);
    case Function::acosh:
        return onDomain(x, mpq_class(1), none, [](const Range& inside) {
            return monotone(
                inside, [](double v) { return std::acosh(v); }, true);
        });
    case Function::atanh:
        // The ends -1 and 1 belong to the domain here, but std::atanh is infinite there, so
        // fromDoubles makes them errors.
        return onDomain(x, mpq_class(-1), mpq_class(1), [](const Range& inside) {
            return monotone(
                inside, [](double v) { return std::atanh(v); }, true);
        });
    case Function::asin:
        return arcus(
            x, [](double value) { return std::asin(value); }, settings.degrees, mpq_class(-1), mpq_class(1));
    case Function::acos:
        return arcus(
            x, [](double value) { return std::acos(value); }, settings.degrees, mpq_class(-1), mpq_class(1));
    case Function::atan:
        return arcus(
            x, [](double value) { return std::atan(value); }, settings.degrees, none, none);
    }
    return withError(Range::anyNumber());
}

// The value of a tree. A percentage of the number right after "+" or "-" is that share of the
// terms before the operator, as the calculator rewrites it.
class Evaluator {
public:
    // Keeps a reference, so the settings must outlive the evaluator. Use one evaluator per tree:
    // the shares it remembers are found by node address.
    explicit Evaluator(const Settings& settings)
        : m_settings(settings)
    { }

    // Computes the range of a node from those of its children. The left side comes first because a
    // percentage on the right may need its value.
    Range value(const Node& node)
    {
        switch (node.type) {
        case Node::Type::operand:
            return node.token->value;
        case Node::Type::group:
            return value(*node.left);
        case Node::Type::empty:
        case Node::Type::missing:
            return Range::anyNumber();
        case Node::Type::postfix: {
            // A percentage that a "+" or "-" further up has claimed already has its value;
            // otherwise it is plain division by 100.
            if (auto found = m_shares.find(&node); found != m_shares.end())
                return found->second;
            return applyFunction(node.token->function, value(*node.left), m_settings);
        }
        case Node::Type::binary:
            break;
        }
        Range left = value(*node.left);
        // What "=" completes: a binary operator without its right operand is dropped.
        if (isMissing(*node.right))
            return left;
        // In "200+10%" left is 200 and the share 200 × (10 ÷ 100) = 20, so the sum is 220. As
        // operators group from the left, left is everything before the operator within the same
        // group: in "100+20-10%" it is 120, the share is 12 and the result 108.
        Binary binary = node.token->binary;
        if (binary == Binary::add || binary == Binary::subtract) {
            if (const Node* percentage = shareAfterAdditive(*node.right)) {
                // share = left × (b ÷ 100), as two operations of the calculator.
                Range share = multiply(left, divide(value(*percentage->left), Range::point(100)));
                m_shares.emplace(percentage, share);
            }
        }
        // Must follow the entry in m_shares, since evaluating the right side is what looks the
        // share up.
        Range right = value(*node.right);
        switch (binary) {
        case Binary::add:
            return add(left, right, false);
        case Binary::subtract:
            return add(left, right, true);
        case Binary::multiply:
            return multiply(left, right);
        case Binary::divide:
            return divide(left, right);
        case Binary::root:
            return root(left, right);
        case Binary::power:
            return power(left, right);
        case Binary::exponent:
            return exponent(left, right);
        }
        return withError(Range::anyNumber());
    }

private:
    // Looks through open groups, so that "5×(" and "5×((" drop their operator just like "5×". An
    // empty "()" does not count as missing.
    static bool isMissing(const Node& node)
    {
        return node.type == Node::Type::missing || (node.type == Node::Type::group && isMissing(*node.left));
    }

    // The percentage the calculator rewrites in a term after "+" or "-": on the number that stands
    // first in the term, right after the operator.
    static const Node* shareAfterAdditive(const Node& term)
    {
        // Walks down the left edge of the term. In "200+10%×2" the term is a product whose left
        // side is the percentage, so the share 20 is doubled and the result is 240.
        const Node* node = &term;
        for (;;) {
            if (node->type == Node::Type::binary) {
                node = node->left.get();
                continue;
            }
            if (node->type != Node::Type::postfix)
                return nullptr;
            // Only the innermost function, the one directly on the number, can be the percentage.
            // A group as operand ends the walk on the next turn with null, so "(10)%" is an
            // ordinary percentage.
            const Node* operand = node->left.get();
            if (operand->type == Node::Type::operand)
                return node->token->function == Function::percent ? node : nullptr;
            node = operand;
        }
    }

    const Settings& m_settings;
    // Shares found so far, keyed by the address of their percentage node; the tree must therefore
    // stay alive and in place during evaluation.
    std::map<const Node*, Range> m_shares;
};

// Keeps the tokens together with the tree that points into them. Moving the pair is fine, as a
// moved vector keeps its elements where they are; copying the tokens elsewhere and dropping these
// would leave the nodes dangling.
struct Parsed {
    std::vector<Token> tokens;
    std::unique_ptr<Node> tree;
};

Parsed parsed(std::string_view text, const Settings& settings, bool open)
{
    Parsed result;
    result.tokens = tokenize(text, settings);
    result.tree = Parser(result.tokens, text, open).parse();
    return result;
}

// The two sides of a closed equation; none for an open one.
std::optional<std::pair<std::string_view, std::string_view>> sides(std::string_view text)
{
    // Splits at the first "="; a second one stays in the result part, where it is no known mark
    // and makes the number invalid.
    auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return std::pair { text.substr(0, equals), text.substr(equals + 1) };
}

} // namespace

Range Range::between(const mpq_class& low, const mpq_class& high)
{
    // The flags keep their defaults. The caller must give the bounds in order, as they are not
    // sorted here.
    Range range;
    range.low = low;
    range.high = high;
    return range;
}

Range Range::error()
{
    Range range;
    range.mayBeError = true;
    range.mayBeNumber = false;
    return range;
}

Range Range::anyNumber()
{
    // The bounds of such a range mean nothing; check bounded before reading low or high.
    Range range;
    range.bounded = false;
    return range;
}

bool Range::meets(const Range& other) const
{
    // One outcome in common is enough: two possible errors meet even if the numbers of both sides
    // lie far apart.
    if (mayBeError && other.mayBeError)
        return true;
    if (!mayBeNumber || !other.mayBeNumber)
        return false;
    if (!bounded || !other.bounded)
        return true;
    // The ends belong to the ranges, so 1 to 2 and 2 to 3 meet at 2.
    return low <= other.high && other.low <= high;
}

std::string Range::description() const
{
    auto text = [](const mpq_class& value) {
        // Twenty-five significant digits are enough to tell the ranges of a check apart.
        double approximate = mpq_get_d(value.get_mpq_t());
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.25g", approximate);
        return std::string(buffer);
    };
    std::string description;
    if (mayBeNumber)
        description = bounded ? "[" + text(low) + ", " + text(high) + "]" : "any number";
    if (mayBeError)
        description += description.empty() ? "an error" : " or an error";
    return description;
}

std::optional<Range> numberRange(std::string_view text, const Settings& settings)
{
    if (text == settings.notation.errorText)
        return Range::error();
    try {
        auto tokens = tokenize(text, settings);
        // A sign before a number is part of its token, so "-5" passes as one token, while "2+3"
        // has three and is refused.
        if (tokens.size() != 1 || (tokens[0].kind != Kind::number && tokens[0].kind != Kind::constant))
            return std::nullopt;
        return tokens[0].value;
    } catch (const Fault&) {
        return std::nullopt;
    }
}

std::string shapeFault(std::string_view text, const Settings& settings)
{
    try {
        // With an "=" the left side must be complete and the right side a single number, constant
        // or the error text. Without one the text may stop short, as after an operator or inside
        // an open group.
        if (auto closed = sides(text)) {
            parsed(closed->first, settings, false);
            if (!numberRange(closed->second, settings))
                return "the result " + quoted(closed->second) + " is no number in " + quoted(text);
        } else {
            parsed(text, settings, true);
        }
    } catch (const Fault& fault) {
        return fault.what();
    }
    return {};
}

Range evaluate(std::string_view expression, const Settings& settings)
{
    // Parsed as a closed expression, so an unfinished one throws Fault. The result is held in a
    // variable because the evaluator reads its nodes and tokens.
    auto tree = parsed(expression, settings, false);
    return Evaluator(settings).value(*tree.tree);
}

std::string resultFault(std::string_view text, const Settings& settings)
{
    // An open equation shows no result yet, so there is nothing to find fault with and the answer
    // is empty.
    auto closed = sides(text);
    if (!closed)
        return {};
    std::optional<Range> shown = numberRange(closed->second, settings);
    if (!shown)
        return "the result " + quoted(closed->second) + " is no number in " + quoted(text);
    Range left;
    try {
        left = evaluate(closed->first, settings);
    } catch (const Fault& fault) {
        return fault.what();
    }
    // A result rounded to fixed places may differ from the left side by half a unit of the last
    // one: with 2 places each end moves out by 0.005. An unbounded left side has no ends to move
    // and meets any number anyway.
    if (settings.resultPlaces && left.mayBeNumber && left.bounded) {
        mpq_class half = tenTo(-*settings.resultPlaces) / 2;
        left.low -= half;
        left.high += half;
    }
    if (left.meets(*shown))
        return {};
    return quoted(text) + ": the left side is " + left.description() + ", the result stands for "
        + shown->description();
}

bool mayGiveError(std::string_view text, const Settings& settings)
{
    try {
        // Parsed as open, so an equation still being typed can be asked about too. Text that does
        // not parse, including one that contains "=", answers false.
        auto tree = parsed(text, settings, true);
        return Evaluator(settings).value(*tree.tree).mayBeError;
    } catch (const Fault&) {
        return false;
    }
}

} // namespace ShownEquation
