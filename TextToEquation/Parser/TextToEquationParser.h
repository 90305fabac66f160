#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "TextToEquation/Parser/InputToEquationHelper.h"
#include "TextToEquation/Parser/TextToEquationCommonStringIssuesFixer.h"
#include "TextToEquation/Parser/TokensToEquationItemsParser.h"
#include "TextToEquation/Sanitizer/EquationTokenSanitizer.h"
#include "TextToEquation/Sanitizer/EquationTokensMerger.h"
#include "TextToEquation/Tokens/EquationTextTokenizer.h"
#include "TextToEquation/Tokens/EquationTokenSplitter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Abacor {

class QVAbacor;
class QVCalculatorEquation;

// Typed, pasted or dictated English ("five plus 3 percent", "two hundred times 4") becomes an
// equation of the standard engine: the text is cleaned, split into words, tokenized, sanitized
// and merged, turned into items, and the items are replayed into a new current equation of the
// given engine as key presses, so that the engine shows, computes and reports it as if typed.
//
// Besides the words, the keyboard's signs are read: "*" and "/", "(" and ")" as the engine's
// parenthesis keys, and "=" (or "equals"), which ends the calculation: "5+3=8" is 5 + 3.
//
// A text is calculated whole or not at all. The words a question is wrapped in ("what is",
// "please", "the") are dropped as filler. A text without a usable word gives no equation (the
// engine is left with a new, empty one), and so does one that would otherwise be answered as
// another question; with the word or number at fault named (`refusal`) where there is one:
// - a word of arithmetic the reader does not calculate ("cube root of 27", "one half", "10 mod 3":
//   UncalculatedWords), or a key the engine does not take where the text puts it (a second
//   percent);
// - a number it cannot read: separators en_US does not use so ("1,5"), two decimal separators
//   or points ("1.2.3", "eleven point zero point five"), more than a decimal's 38 digits (numbers
//   keep every digit up to them), outside its range;
// - a text of more than maximumWords words;
// and, without a word to name, a text whose numbers cannot all be placed, which would otherwise
// give a number made by joining or dropping some of them: a symbol that stands between two numbers
// and is no operator ("5 & 3"), words dropped between two numbers ("5 and 3"), a number after a
// function that follows its number ("5 percent 3"), a function without its operand ("5 plus
// square root") or said before one it cannot be placed behind ("square root of minus (16)").
// Numbers said one after the other are joined digit by digit, as written ("5 3" is 53, "1 000"
// 1000). A spoken function before a number ("square root of 16") applies to the number (or
// bracket) right after it, whatever follows: "square root of 144 plus 1" is 12 + 1; a minus said
// as a sign before it is -1 times it ("minus square root of 9" is -1 x 3). A spoken sign stays
// with its number ("minus zero point five" is -0.5). A text that replaces an equation being
// edited ends edit mode first.
//
// The items are replayed as keys; when the engine shows an error for one of them (a division by
// zero, say), the replay stops there (`endedInError`), as a line of keys does: nothing after it
// is built on the new equation the engine starts. Runs on the engine's thread; one parser serves
// one caller at a time, and keeps its readers (and what words read as) from one text to the next.
class ABACOR_EXPORT TextToEquationParser {
public:
    struct Input {
        Input(std::string string, std::shared_ptr<QVAbacor> abacor)
            : string(std::move(string))
            , abacor(std::move(abacor))
        { }
        std::string string;
        std::shared_ptr<QVAbacor> abacor;
    };
    struct Options {
        // The text is complete: a trailing binary operator is dropped.
        bool isFinalInput = false;
    };
    struct Result {
        Input input; // as given, not cleaned
        // None when the text gave no item, was refused, or when the replay ended in an error.
        std::shared_ptr<QVCalculatorEquation> equation;
        // Why the text gives nothing to calculate, naming the word or number at fault; none when
        // it gave an equation, or when there is no word to name ("hello there", "5 and 3").
        std::optional<EquationTextRefusal> refusal {};
        // The engine showed an error for a replayed item: the items after it were not replayed,
        // and the engine has started a new equation.
        bool endedInError = false;
    };

    // A longer text is refused whole. The engine re-solves its whole equation on every key, so an
    // unbounded text would take time that grows with the square of its length; no dictated
    // calculation comes near it. Words after "=" do not count.
    static constexpr std::size_t maximumWords = 1000;

    explicit TextToEquationParser(std::shared_ptr<Log> logger = nullptr);
    ~TextToEquationParser();
    TextToEquationParser(const TextToEquationParser&) = delete;
    TextToEquationParser& operator=(const TextToEquationParser&) = delete;

    // Never throws: what fails is told in the Result. Without an engine the text is not read: no
    // equation, no refusal.
    Result parse(const Input& input, Options options);

    const std::shared_ptr<Log>& logger() const { return m_logger; }
    const TextToEquationCommonStringIssuesFixer& commonStringIssuesFixer() const
    {
        return m_commonStringIssuesFixer;
    }
    EquationTokenSplitter& equationTokenSplitter() { return m_equationTokenSplitter; }
    EquationTextTokenizer& equationTextTokenizer() { return m_equationTextTokenizer; }
    const EquationTokenSanitizer& equationTokenSanitizer() const { return m_equationTokenSanitizer; }
    EquationTokensMerger& equationTokensMerger() { return m_equationTokensMerger; }
    const TokensToEquationItemsParser& tokensToEquationItemsParser() const
    {
        return m_tokensToEquationItemsParser;
    }
    InputToEquationHelper& inputToEquationHelper() { return m_inputToEquationHelper; }

    // Steps 1 to 4 alone: the cleaned, split, tokenized, sanitized and merged tokens of a text.
    EquationTokens tokens(const std::string& string);

private:
    struct Tokens {
        EquationTokens tokens;
        std::optional<EquationTextRefusal> refusal {};
    };
    Tokens readTokens(const std::string& string);

    std::shared_ptr<Log> m_logger;
    TextToEquationCommonStringIssuesFixer m_commonStringIssuesFixer;
    EquationTokenSplitter m_equationTokenSplitter;
    EquationTextTokenizer m_equationTextTokenizer;
    EquationTokenSanitizer m_equationTokenSanitizer;
    EquationTokensMerger m_equationTokensMerger;
    TokensToEquationItemsParser m_tokensToEquationItemsParser;
    InputToEquationHelper m_inputToEquationHelper;
};

} // namespace Abacor
