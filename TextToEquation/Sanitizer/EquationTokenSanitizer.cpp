#include "TextToEquation/Sanitizer/EquationTokenSanitizer.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"
#include "TextToEquation/Tokens/UncalculatedWords.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;

EquationTokenSanitizer::EquationTokenSanitizer(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

std::optional<EquationTextRefusal> EquationTokenSanitizer::firstUnreadableWord(
    const EquationTokens& tokens, const StringToNumberParser& reader) const
{
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const std::string& word = tokens[index].input();
        std::string_view next = index + 1 < tokens.size() ? std::string_view(tokens[index + 1].input()) : "";
        if (std::size_t words = UncalculatedWords::match(word, next))
            return EquationTextRefusal { "cannot calculate",
                words == 2 ? word + " " + std::string(next) : word, "" };
        if (!tokens[index].item().isUnknown())
            continue;
        if (auto problem = reader.numeralProblem(word))
            return EquationTextRefusal { "cannot read the number", word, *problem };
    }
    return std::nullopt;
}

void EquationTokenSanitizer::sanitizeUnknowns(EquationTokens& tokens) const
{
    std::erase_if(tokens, [](const EquationToken& token) { return token.item().isUnknown(); });
}

void EquationTokenSanitizer::sanitizeEmptyNumbers(EquationTokens& tokens) const
{
    std::erase_if(
        tokens, [](const EquationToken& token) { return token.item().isNumber() && !token.value(); });
}

EquationTokens EquationTokenSanitizer::sanitizeNegativeNumberOperandsMissingBinaryOperator(
    const EquationTokens& tokens) const
{
    // A handled token becomes a subtraction and a number that is not negative, which no later
    // check handles again; the token after them sees a number before it, as it did. So one walk
    // gives what restarting from the start after each change gives.
    auto isHandled = [](const EquationToken& token, const EquationToken* previous) {
        if (!token.item().isNumber() || !token.value())
            return false;
        const DecimalNumber& value = *token.value();
        bool negative = value < DecimalNumber::zero();
        if (!negative) {
            bool zeroWithMinus = value == DecimalNumber::zero() && beginsWithMinus(token.input());
            if (!zeroWithMinus)
                return false;
        }
        if (!previous)
            return false;
        const Item& before = previous->item();
        return before.isUnaryLeftOperator() || before.isNumber() || before.isNumberScale()
            || before.isCloseParenthesis();
    };
    EquationTokens result;
    result.reserve(tokens.size());
    for (const auto& token : tokens) {
        if (!isHandled(token, result.empty() ? nullptr : &result.back())) {
            result.push_back(token);
            continue;
        }
        std::string_view input = token.input();
        auto first = input.find_first_not_of('-');
        input = first == std::string_view::npos ? std::string_view() : input.substr(first);
        input = input.substr(0, input.find_last_not_of('-') + 1);
        result.emplace_back(Item::binaryOperator(EquationToken::OperatorToken::subtraction), "-");
        result.emplace_back(Item::number(), std::string(input), absoluteValue(*token.value()));
    }
    return result;
}

bool EquationTokenSanitizer::holdsUnplaceableSymbol(const EquationTokens& tokens) const
{
    auto isSymbol = [](const EquationToken& token) {
        if (!token.item().isUnknown())
            return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(token.input().data());
        auto length = static_cast<int32_t>(token.input().size());
        int32_t position = 0;
        while (position < length) {
            UChar32 scalar;
            U8_NEXT(bytes, position, length, scalar);
            if (scalar >= 0
                && (u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC)
                    || u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE))
                return false;
        }
        return true;
    };
    auto endsOperand = [](const Item& item) {
        return item.isNumber() || item.isNumberScale() || item.isCloseParenthesis();
    };
    auto startsOperand = [](const Item& item) {
        return item.isNumber() || item.isNumberScale() || item.isOpenParenthesis()
            || item == Item::mergeableOperator(EquationToken::MergeableOperatorToken::subtraction);
    };
    // The token before the current run of unknown tokens, when it ends an operand.
    const EquationToken* before = nullptr;
    bool symbolSince = false;
    for (const auto& token : tokens) {
        if (token.item().isUnknown()) {
            symbolSince = symbolSince || isSymbol(token);
            continue;
        }
        if (symbolSince && before && startsOperand(token.item()))
            return true;
        before = endsOperand(token.item()) ? &token : nullptr;
        symbolSince = false;
    }
    return false;
}

bool EquationTokenSanitizer::holdsNumbersApartByWords(const EquationTokens& tokens) const
{
    auto isNumberLike = [](const EquationToken& token) {
        return (token.item().isNumber() && token.value()) || token.item().isNumberScale();
    };
    // The number-like token before the current run of words that are dropped, and that run.
    const EquationToken* before = nullptr;
    std::size_t dropped = 0;
    bool loneAnd = false;
    for (const auto& token : tokens) {
        if (!isNumberLike(token) && (token.item().isUnknown() || token.item().isNumber())) {
            loneAnd
                = dropped == 0 && token.item().isUnknown() && Foundation::lowercased(token.input()) == "and";
            ++dropped;
            continue;
        }
        bool partOfNumber = dropped == 1 && loneAnd && before && before->item().isNumberScale();
        if (isNumberLike(token) && before && dropped > 0 && !partOfNumber)
            return true;
        before = isNumberLike(token) ? &token : nullptr;
        dropped = 0;
    }
    return false;
}

bool EquationTokenSanitizer::holdsUnplaceableNumber(const EquationTokens& tokens) const
{
    for (std::size_t index = 1; index < tokens.size(); ++index) {
        const EquationToken& before = tokens[index - 1];
        const EquationToken& token = tokens[index];
        bool startsOperand = token.item().isNumber() || token.item().isOpenParenthesis();
        if (before.item().isUnaryLeftOperator() && startsOperand)
            return true;
    }
    return false;
}

namespace {

bool endsOperandOrFunction(const Item& item)
{
    return item.isNumber() || item.isNumberScale() || item.isCloseParenthesis() || item.isUnaryLeftOperator();
}

bool isSubtraction(const EquationToken& token)
{
    return token.item() == Item::binaryOperator(EquationToken::OperatorToken::subtraction);
}

// Whether the last token is a minus said as a sign: at the start, after another operator or
// first inside a bracket.
bool endsInSign(const EquationTokens& tokens)
{
    if (tokens.empty() || !isSubtraction(tokens.back()))
        return false;
    if (tokens.size() == 1)
        return true;
    const Item& before = tokens[tokens.size() - 2].item();
    return before.isBinaryOperator() || before.isOpenParenthesis();
}

// Follows the -1 that ends the list, a minus said as a sign before a bracket or a function, with
// the operator that makes it -1 times what comes next: a multiplication, or after a division a
// division (a ÷ -(b) is a ÷ -1 ÷ b, not a ÷ -1 × b).
void joinSign(EquationTokens& result)
{
    bool afterDivision = result.size() >= 2
        && result[result.size() - 2].item() == Item::binaryOperator(EquationToken::OperatorToken::division);
    if (afterDivision)
        result.emplace_back(Item::binaryOperator(EquationToken::OperatorToken::division), "÷");
    else
        result.emplace_back(Item::binaryOperator(EquationToken::OperatorToken::multiplication), "×");
}

// The operand a function said before it takes at `index` when that is a minus and a number not
// below zero ("square root of minus 16" is the square root of -16): the negative number, merged
// as a sign at the start is. None otherwise.
std::optional<EquationToken> signedOperandAt(const EquationTokens& tokens, std::size_t index)
{
    if (index + 1 >= tokens.size() || !isSubtraction(tokens[index]))
        return std::nullopt;
    auto merged = resolveMergeable(
        EquationToken::MergeableOperatorToken::subtraction, tokens[index], nullptr, &tokens[index + 1]);
    if (!merged.consumedNext)
        return std::nullopt;
    return std::move(merged.token);
}

} // namespace

bool EquationTokenSanitizer::holdsUnplacedPrefixFunction(const EquationTokens& tokens) const
{
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        bool saidBefore = index == 0 || !endsOperandOrFunction(tokens[index - 1].item());
        if (tokens[index].item().isUnaryLeftOperator() && saidBefore
            && (index + 1 == tokens.size() || tokens[index + 1].item().isBinaryOperator()))
            return true;
    }
    return false;
}

EquationTokens EquationTokenSanitizer::placePrefixFunctions(const EquationTokens& tokens) const
{
    EquationTokens result;
    result.reserve(tokens.size() + 1);
    // Functions waiting for their bracket to close, innermost last, each with the depth it opened at.
    std::vector<std::pair<std::size_t, EquationTokens>> waiting;
    std::size_t depth = 0;
    auto placeWaiting = [&] {
        while (!waiting.empty() && waiting.back().first == depth) {
            auto functions = std::move(waiting.back().second);
            waiting.pop_back();
            result.insert(result.end(), functions.rbegin(), functions.rend());
        }
    };
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const EquationToken& token = tokens[index];
        std::size_t end = index;
        while (end < tokens.size() && tokens[end].item().isUnaryLeftOperator())
            ++end;
        bool saidBefore = end > index && end < tokens.size()
            && (result.empty() || !endsOperandOrFunction(result.back().item()));
        auto signedOperand = saidBefore ? signedOperandAt(tokens, end) : std::nullopt;
        bool prefix = saidBefore
            && (signedOperand || tokens[end].item().isNumber() || tokens[end].item().isOpenParenthesis());
        if (!prefix) {
            if (token.item().isCloseParenthesis() && depth > 0) {
                result.push_back(token);
                --depth;
                placeWaiting();
                continue;
            }
            if (token.item().isOpenParenthesis())
                ++depth;
            result.push_back(token);
            continue;
        }
        EquationTokens functions(tokens.begin() + static_cast<std::ptrdiff_t>(index),
            tokens.begin() + static_cast<std::ptrdiff_t>(end));
        // A sign before the function is -1 times its value, as before a bracket: as a subtraction
        // it would be dropped at the start, or take the place of the operator before it.
        if (endsInSign(result)) {
            result.back() = EquationToken(Item::number(), result.back().input(), DecimalNumber(-1));
            joinSign(result);
        }
        if (signedOperand) {
            result.push_back(std::move(*signedOperand));
            result.insert(result.end(), functions.rbegin(), functions.rend());
            index = end + 1;
            continue;
        }
        result.push_back(tokens[end]);
        if (tokens[end].item().isNumber()) {
            result.insert(result.end(), functions.rbegin(), functions.rend());
        } else {
            waiting.emplace_back(depth, std::move(functions));
            ++depth;
        }
        index = end;
    }
    // A bracket left open is closed here, so that its functions follow it.
    while (!waiting.empty()) {
        for (; depth > waiting.back().first; --depth)
            result.emplace_back(Item::parenthesis(EquationToken::ParenthesisToken::close), ")");
        placeWaiting();
    }
    return result;
}

EquationTokens EquationTokenSanitizer::sanitizeParenthesesMultiplication(const EquationTokens& tokens) const
{
    EquationTokens result;
    result.reserve(tokens.size());
    for (const auto& token : tokens) {
        if (!result.empty()) {
            const Item& before = result.back().item();
            const Item& item = token.item();
            bool numberBeforeOpen
                = item.isOpenParenthesis() && (before.isNumber() || before.isCloseParenthesis());
            bool closeBeforeNumber = before.isCloseParenthesis() && item.isNumber();
            // The -1 of a sign said before the bracket ("6 divided by minus (2)").
            bool signBeforeOpen = numberBeforeOpen && before.isNumber() && isMinusWord(result.back().input());
            if (signBeforeOpen)
                joinSign(result);
            else if (numberBeforeOpen || closeBeforeNumber)
                result.emplace_back(Item::binaryOperator(EquationToken::OperatorToken::multiplication), "×");
        }
        result.push_back(token);
    }
    return result;
}

EquationTokenSanitizer::Result EquationTokenSanitizer::sanitizeNumberScales(const Input& input) const
{
    Result result { input, {} };
    result.tokens.reserve(input.tokens.size());
    for (const auto& token : input.tokens) {
        if (token.item().isNumberScale())
            result.tokens.emplace_back(Item::number(), token.input(), token.value());
        else
            result.tokens.push_back(token);
    }
    return result;
}

EquationTokens EquationTokenSanitizer::sanitizeDoubleBinaryOperators(const EquationTokens& tokens) const
{
    // Removing the first of a pair never makes an earlier pair, so a binary operator stays exactly
    // when the token after it is not one.
    EquationTokens result;
    result.reserve(tokens.size());
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        bool doubled = tokens[index].item().isBinaryOperator() && index + 1 < tokens.size()
            && tokens[index + 1].item().isBinaryOperator();
        if (!doubled)
            result.push_back(tokens[index]);
    }
    return result;
}

EquationTokens EquationTokenSanitizer::sanitizeBinaryUnaryOperators(const EquationTokens& tokens) const
{
    // A unary operator goes when the token that stays before it is a binary operator.
    EquationTokens result;
    result.reserve(tokens.size());
    for (const auto& token : tokens) {
        if (token.item().isUnaryLeftOperator() && !result.empty() && result.back().item().isBinaryOperator())
            continue;
        result.push_back(token);
    }
    return result;
}

EquationTokenSanitizer::Result EquationTokenSanitizer::removeBinaryOperatorAtStart(const Input& input) const
{
    Result result { input, input.tokens };
    if (!result.tokens.empty() && result.tokens.front().item().isBinaryOperator())
        result.tokens.erase(result.tokens.begin());
    return result;
}

} // namespace Abacor
