#include "TextToEquation/Sanitizer/EquationTokenSanitizer.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"

#include <algorithm>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;

EquationTokenSanitizer::EquationTokenSanitizer(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
    , m_minusPrefix(Foundation::RegularExpression::create("^(minus|subtract|-|\u2796|\u2212|\uFF0D)"))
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
    auto isHandled = [this](const EquationToken& token, const EquationToken* previous) {
        if (!token.item().isNumber() || !token.value())
            return false;
        const DecimalNumber& value = *token.value();
        bool negative = value < DecimalNumber::zero();
        if (!negative) {
            bool zeroWithMinus = value == DecimalNumber::zero() && m_minusPrefix
                && m_minusPrefix->firstMatch(token.input(), true).has_value();
            if (!zeroWithMinus)
                return false;
        }
        if (!previous)
            return false;
        const Item& before = previous->item();
        return before.isUnaryLeftOperator() || before.isNumber() || before.isNumberScale();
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
