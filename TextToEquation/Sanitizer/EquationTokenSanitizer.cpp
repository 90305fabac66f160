#include "TextToEquation/Sanitizer/EquationTokenSanitizer.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;

namespace {

// Whether a zero was written with a minus: the input begins with a minus word or sign, as written
// (case-sensitive).
bool beginsWithMinus(std::string_view input)
{
    constexpr std::string_view minuses[] = { "minus", "subtract", "-", "\u2796", "\u2212", "\uFF0D" };
    return std::any_of(std::begin(minuses), std::end(minuses),
        [&](std::string_view minus) { return input.starts_with(minus); });
}

} // namespace

EquationTokenSanitizer::EquationTokenSanitizer(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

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

EquationTokens EquationTokenSanitizer::sanitizeParenthesesMultiplication(const EquationTokens& tokens) const
{
    EquationTokens result;
    result.reserve(tokens.size());
    for (const auto& token : tokens) {
        if (!result.empty()) {
            const Item& before = result.back().item();
            const Item& item = token.item();
            bool numberBeforeOpen = item.isOpenParenthesis() && (before.isNumber() || before.isCloseParenthesis());
            bool closeBeforeNumber = before.isCloseParenthesis() && item.isNumber();
            if (numberBeforeOpen || closeBeforeNumber)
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
