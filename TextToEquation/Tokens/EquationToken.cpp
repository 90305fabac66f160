/*
 * Gives tokens their typed payloads, debug texts and hashes, and decides what a word such as
 * "minus" or "root" means next to its neighbours. The decision is made in resolveMergeable, which
 * changes no list and only reports the resolved token and which neighbour it took in. tryMerge
 * applies that answer to a list. Minus words are recognised by their text, either as a whole input
 * or as its beginning.
 */
#include "TextToEquation/Tokens/EquationToken.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Platform/Foundation/Text/StringFunctions.h"

#include <algorithm>
#include <iterator>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// The words and signs of the minus pattern, lower case; the longest has 8 bytes.
constexpr std::string_view minusWords[] = { "minus", "subtract", "-", "\u2796", "\u2212", "\uFF0D" };
// "subtract" sets this limit; the three non-ASCII signs take 3 bytes each in UTF-8. A longer minus
// word needs a larger limit, or both functions below would miss it.
constexpr std::size_t longestMinusWord = 8;

} // namespace

bool beginsWithMinus(std::string_view input)
{
    // The lower case of a cut character is no minus either.
    std::string start = Foundation::lowercased(input.substr(0, longestMinusWord));
    // Only the beginning counts, so "minus zero" (cut to "minus ze") and "-0" both match. Empty
    // input matches nothing.
    return std::any_of(std::begin(minusWords), std::end(minusWords),
        [&](std::string_view minus) { return start.starts_with(minus); });
}

bool isMinusWord(std::string_view input)
{
    if (input.size() > longestMinusWord)
        return false;
    std::string lowered = Foundation::lowercased(input);
    // The whole input must equal an entry: "Minus" passes, "-0" does not.
    return std::find(std::begin(minusWords), std::end(minusWords), lowered) != std::end(minusWords);
}

// The payload is a bare int whose meaning depends on the case: 1 is subtraction for a binary
// operator, square for a unary one and close for a parenthesis. The case is therefore checked
// before the cast, here and in the three accessors below.
std::optional<EquationToken::OperatorToken> EquationToken::Item::binaryOperatorToken() const
{
    if (m_case != Case::binaryOperator)
        return std::nullopt;
    return static_cast<OperatorToken>(m_payload);
}

std::optional<EquationToken::UnaryLeftOperatorToken> EquationToken::Item::unaryLeftOperatorToken() const
{
    if (m_case != Case::unaryLeftOperator)
        return std::nullopt;
    return static_cast<UnaryLeftOperatorToken>(m_payload);
}

std::optional<EquationToken::MergeableOperatorToken> EquationToken::Item::mergeableOperatorToken() const
{
    if (m_case != Case::mergeableOperator)
        return std::nullopt;
    return static_cast<MergeableOperatorToken>(m_payload);
}

std::optional<EquationToken::ParenthesisToken> EquationToken::Item::parenthesisToken() const
{
    if (m_case != Case::parenthesis)
        return std::nullopt;
    return static_cast<ParenthesisToken>(m_payload);
}

std::string EquationToken::Item::debugDescription() const
{
    switch (m_case) {
    case Case::binaryOperator:
        // The qualification is needed because the member function of the same name hides the
        // namespace overloads.
        return Abacor::debugDescription(static_cast<OperatorToken>(m_payload));
    case Case::unaryLeftOperator:
        return Abacor::debugDescription(static_cast<UnaryLeftOperatorToken>(m_payload));
    case Case::mergeableOperator:
        return Abacor::debugDescription(static_cast<MergeableOperatorToken>(m_payload));
    case Case::number:
        return "number";
    case Case::numberScale:
        return "number scale";
    case Case::unknown:
        return "unknown";
    case Case::parenthesis:
        return Abacor::debugDescription(static_cast<ParenthesisToken>(m_payload));
    }
    return "unknown";
}

std::string EquationToken::debugDescription() const
{
    return "Item: " + m_item.debugDescription() + ", input: " + m_input;
}

// Mixes in the item, the input and the value, the same parts that operator== compares, so equal
// tokens hash alike. A missing value adds a fixed number instead.
std::size_t EquationToken::hash() const
{
    std::size_t seed = m_item.hash();
    auto combine
        = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    combine(std::hash<std::string> {}(m_input));
    // Equal decimals have one canonical form, so their plain text is the same.
    combine(m_value ? std::hash<std::string> {}(m_value->description()) : 0x51ed270b);
    return seed;
}

std::string debugDescription(EquationToken::OperatorToken token)
{
    switch (token) {
    case EquationToken::OperatorToken::addition:
        return "addition";
    case EquationToken::OperatorToken::subtraction:
        return "subtraction";
    case EquationToken::OperatorToken::multiplication:
        return "multiplication";
    case EquationToken::OperatorToken::division:
        return "division";
    }
    return "";
}

std::string debugDescription(EquationToken::UnaryLeftOperatorToken token)
{
    switch (token) {
    case EquationToken::UnaryLeftOperatorToken::percent:
        return "percent";
    case EquationToken::UnaryLeftOperatorToken::square:
        return "square";
    case EquationToken::UnaryLeftOperatorToken::squareRoot:
        return "square root";
    }
    return "";
}

std::string debugDescription(EquationToken::MergeableOperatorToken token)
{
    switch (token) {
    case EquationToken::MergeableOperatorToken::root:
        return "root";
    case EquationToken::MergeableOperatorToken::subtraction:
        return "subtraction";
    }
    return "";
}

std::string debugDescription(EquationToken::ParenthesisToken token)
{
    switch (token) {
    case EquationToken::ParenthesisToken::open:
        return "open parenthesis";
    case EquationToken::ParenthesisToken::close:
        return "close parenthesis";
    }
    return "";
}

namespace {

// Accepts a null pointer, so callers can pass a missing neighbour. Zero counts as not below zero;
// a number token without a value does not qualify.
bool isNumberNotBelowZero(const EquationToken* token)
{
    return token && token->item().isNumber() && token->value() && !(*token->value() < DecimalNumber::zero());
}

} // namespace

// The caller must remove the neighbour that a flag names; at most one flag is set. Resolving from
// left to right matters: in "minus minus 5" the first minus has no number after it and becomes a
// subtraction, which puts the second in sign position, giving -5.
MergeableResolution resolveMergeable(EquationToken::MergeableOperatorToken kind, const EquationToken& token,
    const EquationToken* previous, const EquationToken* next)
{
    using Item = EquationToken::Item;
    switch (kind) {
    case EquationToken::MergeableOperatorToken::subtraction: {
        // A sign stands at the start, after a binary operator, or first inside a parenthesis.
        bool signPosition
            = !previous || previous->item().isBinaryOperator() || previous->item().isOpenParenthesis();
        // In "5 times minus 3" the minus follows a binary operator, so it becomes -3 with the
        // input "minus 3" and takes the 3 in. In "5 minus 3" the previous token is a number, so
        // the subtraction below applies.
        if (signPosition && isNumberNotBelowZero(next))
            return { EquationToken(
                         Item::number(), token.input() + " " + next->input(), negativeValue(*next->value())),
                true, false };
        // The sign of a parenthesis ("-(3+2)", "5 times minus (3)") is -1 times it: as a
        // subtraction it would be dropped at the start, or take the place of the operator before.
        if (signPosition && next && next->item().isOpenParenthesis())
            return { EquationToken(Item::number(), token.input(), DecimalNumber(-1)), false, false };
        // Also reached in sign position when neither a number of at least zero nor an open
        // parenthesis follows, as with "minus" before "-5".
        return { EquationToken(
                     Item::binaryOperator(EquationToken::OperatorToken::subtraction), token.input()),
            false, false };
    }
    // Only a plain square before it is absorbed. After a percent or a finished square root, "root"
    // stands as a square root of its own.
    case EquationToken::MergeableOperatorToken::root:
        if (previous
            && previous->item() == Item::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::square))
            return { EquationToken(Item::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::squareRoot),
                         previous->input() + " " + token.input()),
                false, true };
        return { EquationToken(Item::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::squareRoot),
                     token.input()),
            false, false };
    }
    return { token, false, false };
}

std::vector<EquationToken> EquationToken::tryMerge(
    MergeableOperatorToken token, std::vector<EquationToken> tokens, std::size_t aroundIndex)
{
    // The bounds check must come first, since the second condition indexes the list.
    if (aroundIndex >= tokens.size() || tokens[aroundIndex].item() != Item::mergeableOperator(token))
        return tokens;
    const EquationToken* previous = aroundIndex > 0 ? &tokens[aroundIndex - 1] : nullptr;
    const EquationToken* next = aroundIndex + 1 < tokens.size() ? &tokens[aroundIndex + 1] : nullptr;
    // The neighbour pointers point into the list, so the resolution is finished, with a token of
    // its own, before anything is replaced or erased.
    auto resolution = resolveMergeable(token, tokens[aroundIndex], previous, next);
    auto position = static_cast<std::ptrdiff_t>(aroundIndex);
    if (resolution.consumedPrevious) {
        // The merged token takes the earlier place and the "root" entry goes: "square", "root", 9
        // around index 1 becomes "square root", 9. What followed the root has then moved down to
        // aroundIndex.
        tokens[aroundIndex - 1] = std::move(resolution.token);
        tokens.erase(tokens.begin() + position);
    } else {
        tokens[aroundIndex] = std::move(resolution.token);
        // For "minus", 3 around index 0 the first entry is now -3, and erasing the old 3 keeps it
        // from being counted twice.
        if (resolution.consumedNext)
            tokens.erase(tokens.begin() + position + 1);
    }
    return tokens;
}

} // namespace Abacor
