#include "TextToEquation/Tokens/EquationTokenRegexProvider.h"

#include <string_view>

namespace Abacor {

using Foundation::RegularExpression;
using TokenItem = EquationToken::Item;

std::vector<EquationTokenRegexProvider::Item> EquationTokenRegexProvider::allItems() const
{
    // The last alternatives are the heavy, modifier-letter and fullwidth forms of each sign, as
    // dictation and emoji keyboards write them.
    const struct {
        std::string_view pattern;
        TokenItem token;
    } table[] = {
        { "^(plus|add|addition|\\+|\u2795|\u02D6|\uFF0B)$",
            TokenItem::binaryOperator(EquationToken::OperatorToken::addition) },
        { "^(minus|subtract|-|\u2796|\u2212|\uFF0D)$",
            TokenItem::mergeableOperator(EquationToken::MergeableOperatorToken::subtraction) },
        // "*" is how a keyboard writes the multiplication.
        { "^(times|multiply|multiplied|x|\\*|\u00D7|\u2716\uFE0F|\u2715)$",
            TokenItem::binaryOperator(EquationToken::OperatorToken::multiplication) },
        { "^(divide|divided|/|\u00F7|\u2797)$",
            TokenItem::binaryOperator(EquationToken::OperatorToken::division) },
        { "^(%|percent|percentage|per\\scent)$",
            TokenItem::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::percent) },
        { "^[0-9]+([,.][0-9]+)?$", TokenItem::number() },
        { "^(square|squared)", TokenItem::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::square) },
        { "^(root)", TokenItem::mergeableOperator(EquationToken::MergeableOperatorToken::root) },
        { "^\\($", TokenItem::parenthesis(EquationToken::ParenthesisToken::open) },
        { "^\\)$", TokenItem::parenthesis(EquationToken::ParenthesisToken::close) },
    };
    std::vector<Item> items;
    for (const auto& entry : table)
        if (auto regex
            = RegularExpression::create(entry.pattern, RegularExpression::Options::caseInsensitive))
            items.push_back({ std::move(regex), entry.token });
    return items;
}

} // namespace Abacor
