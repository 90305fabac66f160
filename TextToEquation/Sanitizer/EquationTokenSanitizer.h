#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "TextToEquation/Tokens/EquationTextRefusal.h"
#include "TextToEquation/Tokens/EquationToken.h"

#include <memory>
#include <optional>

namespace Abacor {

class StringToNumberParser;

// The clean-up passes over a token list: unreadable words out, a minus glued to a number after an
// operand told apart from a subtraction, left-over scale words made numbers, and doubled or
// misplaced operators removed. A pass that the rules describe as "start again after each change"
// is done in one walk with the same result, so that no text, however long, makes it slow. None
// of these fail: a refusal is told by firstUnreadableWord and the holds... questions.
class ABACOR_EXPORT EquationTokenSanitizer {
public:
    struct Input {
        EquationTokens tokens;
    };
    struct Result {
        Input input;
        EquationTokens tokens;
    };

    explicit EquationTokenSanitizer(std::shared_ptr<Log> logger = nullptr);

    // The first word, in text order, that makes the text one the reader cannot calculate: a word
    // of arithmetic it does not calculate (UncalculatedWords: "cube", "half", ..., "divided
    // into"), or an unknown word written as a numeral that `reader` cannot read ("1,5", "1.2.3",
    // more than 38 digits), with the reader's reason. For the tokenizer's tokens, before unknown
    // words are dropped.
    std::optional<EquationTextRefusal> firstUnreadableWord(
        const EquationTokens& tokens, const StringToNumberParser& reader) const;
    // Removes every unknown token.
    void sanitizeUnknowns(EquationTokens& tokens) const;
    // Removes every number token without a value.
    void sanitizeEmptyNumbers(EquationTokens& tokens) const;
    // Whether a symbol that is no operator ("&", "^", "?", ...) stands between two operands
    // ("5 & 3", "(2) ^ 2"): such a text cannot be calculated as written, and dropping the symbol
    // would join the numbers into another one. Unknown words between them do not count.
    bool holdsUnplaceableSymbol(const EquationTokens& tokens) const;
    // Whether unknown words stand between two numbers ("two to the power of three", "5 and 3"):
    // dropped, they would leave the numbers side by side, to be joined digit by digit into a number
    // the text does not say. The "and" of a spelled-out number after a scale word ("one hundred and
    // five") is part of the number. For the tokens before unknowns are dropped.
    bool holdsNumbersApartByWords(const EquationTokens& tokens) const;
    // Whether a number of the finished list has no place: right after a unary function that follows
    // its own operand ("5 percent 3" would drop the 5).
    bool holdsUnplaceableNumber(const EquationTokens& tokens) const;
    // A negative number (or a zero written with a minus) right after a unary operator, a number,
    // a scale word or ")" becomes a subtraction "-" and the number's magnitude: "5 -3" is 5 - 3.
    EquationTokens sanitizeNegativeNumberOperandsMissingBinaryOperator(const EquationTokens& tokens) const;
    // Every scale token becomes a number token with the same input and value.
    Result sanitizeNumberScales(const Input& input) const;
    // A multiplication between a number or ")" and "(", and between ")" and a number: "2(3+4)"
    // and "(1+2)(3+4)" are products, typed with the multiplication key. After a division the -1
    // of a sign said before "(" divides instead: "6 divided by minus (2)" is 6 / -1 / (2).
    EquationTokens sanitizeParenthesesMultiplication(const EquationTokens& tokens) const;
    // A unary function said before its operand ("square root of 16", "square root of (4 + 5)") is
    // moved right behind that operand, the number or bracket right after it (a bracket left open
    // is closed at the end), where the engine's keys take it: "square root of 144 plus 1" is
    // 144, square root, +, 1; "square root of 9 squared" is 9, square root, square. Functions said
    // one after the other apply inside out ("square root of square root of 16" is 16, square
    // root, square root). A function is said before its operand where no operand ends before it.
    // A minus said as a sign before the functions is -1 times their value ("minus square root of
    // 9" is -1 x 9, square root; "5 times minus square root of 9" is 5 x -1 x 9, square root;
    // after a division it divides: "8 divided by minus square root of 4" is 8 / -1 / 4, square
    // root); a minus right after them signs the number that follows ("square root of minus 16" is
    // -16, square root).
    EquationTokens placePrefixFunctions(const EquationTokens& tokens) const;
    // Whether a function said before its operand is left unplaced in front of a binary operator
    // ("square root of minus (16)", "square root of plus 5") or at the end ("percent", "5 plus
    // square root"), for the tokens placePrefixFunctions gives: it would apply to a 0 no one said,
    // or be dropped after an operator.
    bool holdsUnplacedPrefixFunction(const EquationTokens& tokens) const;
    // Of a row of binary operators only the last stays.
    EquationTokens sanitizeDoubleBinaryOperators(const EquationTokens& tokens) const;
    // A unary operator right after a binary operator is removed.
    EquationTokens sanitizeBinaryUnaryOperators(const EquationTokens& tokens) const;
    // A binary operator at the start is removed (one at most).
    Result removeBinaryOperatorAtStart(const Input& input) const;

    const std::shared_ptr<Log>& logger() const { return m_logger; }

private:
    std::shared_ptr<Log> m_logger;
};

} // namespace Abacor
