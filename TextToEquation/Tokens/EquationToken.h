#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Abacor {

// One word of a text on its way to an equation: what it stands for (item), the text it was made
// from (one word, or merged words joined by one space) and, for numbers and scale words, its value.
// None of these, nor the functions below, fail.
class ABACOR_EXPORT EquationToken {
public:
    enum class OperatorToken { addition, subtraction, multiplication, division };
    enum class UnaryLeftOperatorToken { percent, square, squareRoot };
    // A word whose meaning depends on its neighbours: "minus" is a sign or a subtraction, "root"
    // may finish "square root". tryMerge resolves it.
    enum class MergeableOperatorToken { root, subtraction };
    // "(" and ")", replayed as the engine's parenthesis keys.
    enum class ParenthesisToken { open, close };

    // What a token is: one of seven cases, four of them with a payload.
    class ABACOR_EXPORT Item {
    public:
        enum class Case {
            binaryOperator,
            unaryLeftOperator,
            mergeableOperator,
            number,
            numberScale,
            unknown,
            parenthesis
        };

        static Item binaryOperator(OperatorToken token)
        {
            return Item(Case::binaryOperator, static_cast<int>(token));
        }
        static Item unaryLeftOperator(UnaryLeftOperatorToken token)
        {
            return Item(Case::unaryLeftOperator, static_cast<int>(token));
        }
        static Item mergeableOperator(MergeableOperatorToken token)
        {
            return Item(Case::mergeableOperator, static_cast<int>(token));
        }
        static Item number() { return Item(Case::number, 0); }
        static Item numberScale() { return Item(Case::numberScale, 0); }
        static Item unknown() { return Item(Case::unknown, 0); }
        static Item parenthesis(ParenthesisToken token)
        {
            return Item(Case::parenthesis, static_cast<int>(token));
        }

        Case case_() const { return m_case; }
        // The payload of the matching case; none for the other cases.
        std::optional<OperatorToken> binaryOperatorToken() const;
        std::optional<UnaryLeftOperatorToken> unaryLeftOperatorToken() const;
        std::optional<MergeableOperatorToken> mergeableOperatorToken() const;
        std::optional<ParenthesisToken> parenthesisToken() const;

        bool isBinaryOperator() const { return m_case == Case::binaryOperator; }
        bool isUnaryLeftOperator() const { return m_case == Case::unaryLeftOperator; }
        bool isMergeableOperator() const { return m_case == Case::mergeableOperator; }
        bool isNumber() const { return m_case == Case::number; }
        bool isNumberScale() const { return m_case == Case::numberScale; }
        bool isUnknown() const { return m_case == Case::unknown; }
        bool isParenthesis() const { return m_case == Case::parenthesis; }
        bool isOpenParenthesis() const { return *this == parenthesis(ParenthesisToken::open); }
        bool isCloseParenthesis() const { return *this == parenthesis(ParenthesisToken::close); }

        // "addition", "square root", "number", "number scale", "open parenthesis", ...: the
        // payload's text for the cases with a payload.
        std::string debugDescription() const;

        bool operator==(const Item&) const = default;
        std::size_t hash() const
        {
            return static_cast<std::size_t>(m_case) * 31 + static_cast<std::size_t>(m_payload);
        }

    private:
        Item(Case value, int payload)
            : m_case(value)
            , m_payload(payload)
        { }
        Case m_case;
        int m_payload;
    };

    EquationToken(Item item, std::string input, std::optional<Foundation::DecimalNumber> value = std::nullopt)
        : m_item(item)
        , m_input(std::move(input))
        , m_value(value)
    { }

    const Item& item() const { return m_item; }
    const std::string& input() const { return m_input; }
    const std::optional<Foundation::DecimalNumber>& value() const { return m_value; }

    // "Item: " + the item's debug text + ", input: " + the input.
    std::string debugDescription() const;

    // Items, inputs and values equal (two missing values are equal).
    bool operator==(const EquationToken&) const = default;
    std::size_t hash() const;

    // Resolves the mergeable token at `aroundIndex` of the list (MergeableOperatorToken.tryMerge):
    // "minus" before a number that is not negative, at the start, after a binary operator or
    // after "(", becomes that number made negative, and before a "(" the number -1 (which the
    // sanitizer multiplies with the parenthesis); any other "minus" a binary subtraction. "root" after
    // "square" joins it into one square root; any other "root" is a square root. A position outside
    // the list, or one that holds no mergeable token of that kind, leaves the list as it is.
    static std::vector<EquationToken> tryMerge(
        MergeableOperatorToken token, std::vector<EquationToken> tokens, std::size_t aroundIndex);

private:
    Item m_item;
    std::string m_input;
    std::optional<Foundation::DecimalNumber> m_value;
};

using EquationTokens = std::vector<EquationToken>;

ABACOR_EXPORT std::string debugDescription(EquationToken::OperatorToken token);
ABACOR_EXPORT std::string debugDescription(EquationToken::UnaryLeftOperatorToken token);
ABACOR_EXPORT std::string debugDescription(EquationToken::MergeableOperatorToken token);
ABACOR_EXPORT std::string debugDescription(EquationToken::ParenthesisToken token);

// Whether a token's input begins with a minus word or sign ("minus", "Subtract", "-", "−", ...),
// in any case: how a zero said with a minus ("minus zero", "-0"), whose value has no sign, is told
// from a zero.
ABACOR_EXPORT bool beginsWithMinus(std::string_view input);
// Whether the input is a minus word or sign alone, in any case: the input of the -1 that a sign
// said before a bracket or a function becomes.
ABACOR_EXPORT bool isMinusWord(std::string_view input);

// Resolving mergeable tokens, shared by tryMerge and the merger's single walk: the mergeable token
// `token` (of kind `kind`) is resolved against the token before it (none at the start) and the one
// after it (none at the end). Gives the resolved token and whether it took the following token in
// (a merged negative number) or the previous one (a "square root").
struct ABACOR_EXPORT MergeableResolution {
    EquationToken token;
    bool consumedNext = false;
    bool consumedPrevious = false;
};
ABACOR_EXPORT MergeableResolution resolveMergeable(EquationToken::MergeableOperatorToken kind,
    const EquationToken& token, const EquationToken* previous, const EquationToken* next);

} // namespace Abacor

template<> struct std::hash<Abacor::EquationToken> {
    std::size_t operator()(const Abacor::EquationToken& token) const noexcept { return token.hash(); }
};
template<> struct std::hash<Abacor::EquationToken::Item> {
    std::size_t operator()(const Abacor::EquationToken::Item& item) const noexcept { return item.hash(); }
};
