#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "TextToEquation/Tokens/EquationTextRefusal.h"
#include "TextToEquation/Tokens/EquationToken.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"

#include <memory>
#include <optional>

namespace Abacor {

// Merges tokens that belong together: a "minus" that is a sign into its number, "square root"
// into one operator, and runs of number words with a scale word ("two hundred", "3 thousand",
// "five million two", "1.5 million") into one number. A spelled-out tens word directly followed by
// a spelled-out units word is one number too ("twenty five" is 25), as English speakers mean it,
// and so is a dictated decimal ("three point five" is 3.5, "minus zero point five" -0.5). Numbers
// said one after the other are then joined digit by digit ("five three" is 53, "1 000" 1000).
//
// Where the rules restart from the start of the list after each change, one walk gives the same
// list, so that no text, however long, makes a pass slow. None of these fail: a refusal is a
// returned EquationTextRefusal.
class ABACOR_EXPORT EquationTokensMerger {
public:
    explicit EquationTokensMerger(std::shared_ptr<Log> logger = nullptr);

    // The word "point" followed by numbers becomes the number of those digits after a decimal
    // point ("point one four" is 0.14, "point 25" is 0.25); performSpecialNumbersMerge then joins
    // it to a whole number right before it. Runs on the tokenizer's list, before unknown words
    // (which "point" is) are dropped.
    EquationTokens mergeSpokenDecimalPoints(const EquationTokens& tokens) const;
    // A spoken decimal point after a number that has one ("eleven point zero point five", "2.5
    // point 5"): the number named, with all its words. For the tokens mergeSpokenDecimalPoints
    // gives.
    std::optional<EquationTextRefusal> holdsSecondDecimalPoint(const EquationTokens& tokens) const;
    // Resolves every mergeable token (EquationToken::tryMerge), from the first to the last.
    EquationTokens performMerge(const EquationTokens& tokens) const;
    // Merges the runs of number and scale tokens after the position `startAfterIndex` (-1 for the
    // whole list) that hold a scale word and read as one number: as the spell-out reader reads
    // their words, else as English composes numbers and scales ("1.5 million" is 1500000). First
    // a spoken decimal joins the whole number before it ("three" "point five" is 3.5).
    EquationTokens performSpecialNumbersMerge(const EquationTokens& tokens, std::ptrdiff_t startAfterIndex);

    // Numbers said one right after the other become one number of their digits, joined as written:
    // "5 3" is 53, "one two three" 123, "1 000" 1000 (zeros kept), "minus 5 3" -53, "2.5 5" 2.55.
    // A join that is no number a decimal holds exactly (more than one decimal separator, more than
    // 38 digits) gives the refusal instead, naming the words joined.
    struct Joined {
        EquationTokens tokens;
        std::optional<EquationTextRefusal> refusal;
    };
    Joined joinNumbersSaidApart(const EquationTokens& tokens);

    const std::shared_ptr<Log>& logger() const { return m_logger; }
    StringToNumberParser& numberParser() { return *m_numberParser; }

private:
    // "twenty" "five" -> 25 (and "minus twenty" "five" -> -25) after the position.
    EquationTokens mergeTensAndUnits(const EquationTokens& tokens, std::size_t from) const;
    // "three" "point five" -> 3.5 (and "minus three" "point five" -> -3.5) after the position.
    EquationTokens attachSpokenFractions(const EquationTokens& tokens, std::size_t from) const;

    std::shared_ptr<Log> m_logger;
    std::unique_ptr<StringToNumberParser> m_numberParser;
};

} // namespace Abacor
