#include "TextToEquation/Tokens/EquationTokenRegexProvider.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Abacor {

using Foundation::RegularExpression;
using TokenItem = EquationToken::Item;

namespace {

// How a pattern reads without a regular expression.
enum class Shape {
    wholeWord, // ^(a|b|...)$: the word is one of the alternatives
    prefix, // ^(a|b|...): the word begins with one of them
    numeral, // ^[0-9]+([,.][0-9]+)?$
};

struct Entry {
    std::string_view pattern;
    TokenItem (*token)();
    Shape shape;
    // The alternatives in lower case. "per\scent" needs white space inside the word, which no
    // word told here holds.
    std::array<std::string_view, 8> words;
};

// The last alternatives are the heavy, modifier-letter and fullwidth forms of each sign, as
// dictation and emoji keyboards write them.
constexpr Entry table[] = {
    { "^(plus|add|addition|\\+|\u2795|\u02D6|\uFF0B)$",
        [] { return TokenItem::binaryOperator(EquationToken::OperatorToken::addition); }, Shape::wholeWord,
        { "plus", "add", "addition", "+", "\u2795", "\u02D6", "\uFF0B" } },
    { "^(minus|subtract|-|\u2796|\u2212|\uFF0D)$",
        [] { return TokenItem::mergeableOperator(EquationToken::MergeableOperatorToken::subtraction); },
        Shape::wholeWord, { "minus", "subtract", "-", "\u2796", "\u2212", "\uFF0D" } },
    // "*" is how a keyboard writes the multiplication.
    { "^(times|multiply|multiplied|x|\\*|\u00D7|\u2716\uFE0F|\u2715)$",
        [] { return TokenItem::binaryOperator(EquationToken::OperatorToken::multiplication); },
        Shape::wholeWord,
        { "times", "multiply", "multiplied", "x", "*", "\u00D7", "\u2716\uFE0F", "\u2715" } },
    { "^(divide|divided|/|\u00F7|\u2797)$",
        [] { return TokenItem::binaryOperator(EquationToken::OperatorToken::division); }, Shape::wholeWord,
        { "divide", "divided", "/", "\u00F7", "\u2797" } },
    { "^(%|percent|percentage|per\\scent)$",
        [] { return TokenItem::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::percent); },
        Shape::wholeWord, { "%", "percent", "percentage" } },
    { "^[0-9]+([,.][0-9]+)?$", [] { return TokenItem::number(); }, Shape::numeral, {} },
    { "^(square|squared)",
        [] { return TokenItem::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::square); },
        Shape::prefix, { "square", "squared" } },
    { "^(root)", [] { return TokenItem::mergeableOperator(EquationToken::MergeableOperatorToken::root); },
        Shape::prefix, { "root" } },
    { "^\\($", [] { return TokenItem::parenthesis(EquationToken::ParenthesisToken::open); }, Shape::wholeWord,
        { "(" } },
    { "^\\)$", [] { return TokenItem::parenthesis(EquationToken::ParenthesisToken::close); },
        Shape::wholeWord, { ")" } },
};

} // namespace

// A character that case folding leaves alone matches only itself, and ill-formed bytes read as
// U+FFFD, which no pattern holds. White space is left out for "\s", and for "$", which also
// matches before a final line end.
std::optional<std::string> EquationTokenRegexProvider::foldedForMatching(std::string_view word)
{
    std::string folded;
    folded.reserve(word.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    auto length = static_cast<int32_t>(word.size());
    for (int32_t position = 0; position < length;) {
        int32_t start = position;
        UChar32 scalar;
        U8_NEXT(bytes, position, length, scalar);
        if (scalar < 0) {
            folded += "\uFFFD";
            continue;
        }
        if (u_hasBinaryProperty(scalar, UCHAR_WHITE_SPACE)
            || (scalar >= 0x80 && u_hasBinaryProperty(scalar, UCHAR_CHANGES_WHEN_CASEFOLDED)))
            return std::nullopt;
        if (scalar >= 'A' && scalar <= 'Z')
            folded += static_cast<char>(scalar - 'A' + 'a');
        else
            folded.append(
                word.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(position - start)));
    }
    return folded;
}

namespace {

bool isNumeral(std::string_view word)
{
    auto digits = [&](std::size_t from) {
        std::size_t end = from;
        while (end < word.size() && word[end] >= '0' && word[end] <= '9')
            ++end;
        return end;
    };
    std::size_t end = digits(0);
    if (end == 0)
        return false;
    if (end == word.size())
        return true;
    if (word[end] != ',' && word[end] != '.')
        return false;
    std::size_t fraction = digits(end + 1);
    return fraction > end + 1 && fraction == word.size();
}

} // namespace

std::vector<EquationTokenRegexProvider::Item> EquationTokenRegexProvider::allItems() const
{
    std::vector<Item> items;
    for (const auto& entry : table)
        if (auto regex
            = RegularExpression::create(entry.pattern, RegularExpression::Options::caseInsensitive))
            items.push_back({ std::move(regex), entry.token() });
    return items;
}

std::size_t EquationTokenRegexProvider::itemCount()
{
    return std::size(table);
}

EquationToken::Item EquationTokenRegexProvider::token(std::size_t index)
{
    return table[index].token();
}

bool EquationTokenRegexProvider::matchesFolded(std::size_t index, std::string_view folded)
{
    const Entry& entry = table[index];
    auto alternatives = std::span(
        entry.words.begin(), std::find(entry.words.begin(), entry.words.end(), std::string_view()));
    switch (entry.shape) {
    case Shape::wholeWord:
        return std::find(alternatives.begin(), alternatives.end(), folded) != alternatives.end();
    case Shape::prefix:
        return std::any_of(alternatives.begin(), alternatives.end(),
            [&](std::string_view alternative) { return folded.starts_with(alternative); });
    case Shape::numeral:
        return isNumeral(folded);
    }
    return false;
}

} // namespace Abacor
