/*
 * Translates tokens into engine items one for one, in order, and records the text behind each.
 * itemFor picks the item by the token's kind, and parse collects the results. A token without an
 * item is left out of both lists, so the same index in `items` and `inputs` refers to the same
 * token; the caller relies on this to name the word behind an item the engine does not take.
 */
#include "TextToEquation/Parser/TokensToEquationItemsParser.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/DivisionOperator.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Operators/SquareOperator.h"
#include "Abacor/Operators/SquareRootOperator.h"
#include "Abacor/Operators/SubtractionOperator.h"

namespace Abacor {

namespace {

std::shared_ptr<EquationItem> itemFor(const EquationToken& token)
{
    const auto& item = token.item();
    if (item.isNumber()) {
        // A number token may carry no value; it is then skipped like a token of an unusable kind.
        if (!token.value())
            return nullptr;
        return QVCalculatorOperatorNumberInput::create(*token.value());
    }
    if (auto binary = item.binaryOperatorToken()) {
        switch (*binary) {
        case EquationToken::OperatorToken::addition:
            return AdditionOperator::create();
        case EquationToken::OperatorToken::subtraction:
            return SubtractionOperator::create();
        case EquationToken::OperatorToken::multiplication:
            return MultiplicationOperator::create();
        case EquationToken::OperatorToken::division:
            return DivisionOperator::create();
        }
    }
    if (auto unary = item.unaryLeftOperatorToken()) {
        switch (*unary) {
        case EquationToken::UnaryLeftOperatorToken::percent:
            return PercentageOperator::create();
        case EquationToken::UnaryLeftOperatorToken::square:
            return SquareOperator::create();
        case EquationToken::UnaryLeftOperatorToken::squareRoot:
            return SquareRootOperator::create();
        }
    }
    if (auto parenthesis = item.parenthesisToken()) {
        if (*parenthesis == EquationToken::ParenthesisToken::open)
            return OpenParenthesesOperator::create();
        return CloseParenthesesOperator::create();
    }
    // Kinds with no counterpart in the engine, such as an unknown word, end up here, and parse
    // skips them.
    return nullptr;
}

} // namespace

TokensToEquationItemsParser::TokensToEquationItemsParser(std::shared_ptr<Log> logger)
    : m_logger(std::move(logger))
{ }

TokensToEquationItemsParser::Result TokensToEquationItemsParser::parse(const Input& input) const
{
    Result result { input, {} };
    std::size_t count = input.tokens.size();
    // Only the count is lowered, so the returned input keeps its tokens as given: 5, +, 3, + has
    // four tokens and the first three are used. Just one operator is dropped, so a second one
    // before it would stay.
    if (input.isFinalInput && count > 0 && input.tokens.back().item().isBinaryOperator())
        --count;
    result.items.reserve(count);
    result.inputs.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        // Both lists grow together inside this branch; adding to one alone would shift the words
        // against their items.
        if (auto item = itemFor(input.tokens[index])) {
            result.items.push_back(std::move(item));
            result.inputs.push_back(input.tokens[index].input());
        }
    }
    return result;
}

} // namespace Abacor
