#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Shared/Log.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"
#include "TextToEquation/Tokens/EquationToken.h"
#include "TextToEquation/Tokens/EquationTokenRegexProvider.h"
#include "TextToEquation/Tokens/StringToNumberParser.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Abacor {

// Turns each word into one token: an operator word or sign from the pattern table, a number in
// digits or English words (read in en_US), a scale word ("hundred" ... "trillion", in any case),
// or else an unknown word. Nothing fails: a word no pattern or reader takes is an unknown token.
//
// What a word gives is a pure function of the word: while no log records the reading, it is
// remembered (the pattern table and the readers cost more than a look-up).
class ABACOR_EXPORT EquationTextTokenizer {
public:
    struct Input {
        std::vector<std::string> words;
    };
    struct Result {
        Input input;
        EquationTokens tokens; // one per word, in order
    };

    explicit EquationTextTokenizer(std::shared_ptr<Log> logger = nullptr);

    Result tokenize(const Input& input);
    // The token of the first pattern that gives one; none when none does.
    std::optional<EquationToken> wordToEquationToken(const std::string& word);

    // The compiled patterns, compiled on the first word that needs them (most words are matched
    // without them).
    const std::vector<EquationTokenRegexProvider::Item>& regexItems() const;
    StringToNumberParser& textToNumberParser() { return *m_textToNumberParser; }
    const std::shared_ptr<Log>& logger() const { return m_logger; }
    const std::map<std::string, Foundation::DecimalNumber, std::less<>>& numberScales() const
    {
        return m_numberScales;
    }

private:
    EquationToken tokenizeWord(const std::string& word);

    mutable std::optional<std::vector<EquationTokenRegexProvider::Item>> m_regexItems;
    std::unique_ptr<StringToNumberParser> m_textToNumberParser;
    std::shared_ptr<Log> m_logger;
    std::map<std::string, Foundation::DecimalNumber, std::less<>> m_numberScales;
    std::unordered_map<std::string, EquationToken> m_tokens;
};

} // namespace Abacor
