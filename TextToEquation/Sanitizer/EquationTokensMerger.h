#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "TextToEquation/Tokens/EquationToken.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"

#include <memory>

namespace Abacor {

// Merges tokens that belong together: a "minus" that is a sign into its number, "square root"
// into one operator, and runs of number words with a scale word ("two hundred", "3 thousand",
// "five million two") into one number. A spelled-out tens word directly followed by a spelled-out
// units word is one number too ("twenty five" is 25), as English speakers mean it; numbers said
// one by one ("five three") stay apart, for the parser to join digit by digit.
//
// Where the rules restart from the start of the list after each change, one walk gives the same
// list, so that no text, however long, makes a pass slow.
class ABACOR_EXPORT EquationTokensMerger {
public:
    explicit EquationTokensMerger(std::shared_ptr<Log> logger = nullptr);

    // Resolves every mergeable token (EquationToken::tryMerge), from the first to the last.
    EquationTokens performMerge(const EquationTokens& tokens) const;
    // Merges the runs of number and scale tokens after the position `startAfterIndex` (-1 for the
    // whole list) that hold a scale word and read as one number.
    EquationTokens performSpecialNumbersMerge(const EquationTokens& tokens, std::ptrdiff_t startAfterIndex);

    const std::shared_ptr<Log>& logger() const { return m_logger; }
    StringToNumberParser& numberParser() { return *m_numberParser; }

private:
    // "twenty" "five" -> 25 (and "minus twenty" "five" -> -25) after the position.
    EquationTokens mergeTensAndUnits(const EquationTokens& tokens, std::size_t from) const;

    std::shared_ptr<Log> m_logger;
    std::unique_ptr<StringToNumberParser> m_numberParser;
};

} // namespace Abacor
