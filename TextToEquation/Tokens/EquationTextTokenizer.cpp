/*
 * Sorts single words into equation tokens without looking at their neighbours; resolving a "minus"
 * or joining numbers is left to later steps. A word is tried against the pattern table first, then
 * the number reader, then the scale words, and becomes an unknown token when none of them takes
 * it. Finished tokens are kept in a map keyed by the exact spelling, so a repeated word skips all
 * those steps. The map and the compiled patterns live as long as the tokenizer and fill up as
 * words come in.
 */
#include "TextToEquation/Tokens/EquationTextTokenizer.h"

#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"

#include <algorithm>
#include <cctype>

namespace Abacor {

using Foundation::DecimalNumber;
using Item = EquationToken::Item;
using TextToEquationLog::Level;

namespace {

// Words remembered before the memo starts afresh: a session's vocabulary, bounded against floods.
constexpr std::size_t equationTextTokenizerMemoLimit = 8192;
// Longer words (a pasted numeral, noise) are read each time rather than kept.
constexpr std::size_t memoWordLimit = 256;

// "squareroot" written as one word is the square root (the pattern table reads any word that
// begins with "square" as a square).
bool beginsWithSquareRoot(std::string_view word)
{
    // The size check comes first because std::equal reads as many characters from the word as the
    // prefix has. "SquareRoot" passes, while "squared" is too short and stays a square.
    constexpr std::string_view prefix = "squareroot";
    if (word.size() < prefix.size())
        return false;
    // Passing a negative char to std::tolower is undefined, so bytes of non-ASCII text go through
    // unsigned char.
    return std::equal(prefix.begin(), prefix.end(), word.begin(), [](char expected, char found) {
        return std::tolower(static_cast<unsigned char>(found)) == expected;
    });
}

} // namespace

// Members are initialized in the order the class declares them: the number reader copies the
// logger before m_logger moves it away. Declaring m_logger first would hand the reader an empty
// pointer.
EquationTextTokenizer::EquationTextTokenizer(std::shared_ptr<Log> logger)
    : m_textToNumberParser(std::make_unique<StringToNumberParser>(Foundation::Locale("en_US"), logger))
    , m_logger(std::move(logger))
    , m_numberScales {
        { "hundred", DecimalNumber(100) },
        { "thousand", DecimalNumber(1000) },
        { "million", DecimalNumber(1000000) },
        { "billion", DecimalNumber(1000000000) },
        { "trillion", DecimalNumber(1000000000000LL) },
    }
{ }

EquationTextTokenizer::Result EquationTextTokenizer::tokenize(const Input& input)
{
    Result result { input, {} };
    result.tokens.reserve(input.words.size());
    // With a log that records, every word is read again so that its lines are written.
    bool remember = !TextToEquationLog::records(m_logger, Level::debug)
        && !TextToEquationLog::records(m_logger, Level::warning)
        && !TextToEquationLog::records(m_logger, Level::error);
    for (const auto& word : input.words) {
        if (!remember || word.size() > memoWordLimit) {
            result.tokens.push_back(tokenizeWord(word));
            continue;
        }
        auto found = m_tokens.find(word);
        if (found == m_tokens.end()) {
            // The whole memo is dropped at the limit. Tokens already in the result are copies, so
            // clearing does not touch them.
            if (m_tokens.size() >= equationTextTokenizerMemoLimit)
                m_tokens.clear();
            found = m_tokens.emplace(word, tokenizeWord(word)).first;
        }
        result.tokens.push_back(found->second);
    }
    return result;
}

EquationToken EquationTextTokenizer::tokenizeWord(const std::string& word)
{
    // The pattern table goes first, so a word that both a pattern and a later step would take gets
    // the pattern's token.
    if (auto token = wordToEquationToken(word))
        return *token;
    if (auto number = m_textToNumberParser->parse({ word }).number) {
        TextToEquationLog::write(m_logger, Level::debug,
            [&] { return "Parsed " + word + " into number with number value: " + number->description(); });
        return EquationToken(Item::number(), word, number);
    }
    // Scale words are read in any case, as number words are ("Two Hundred").
    constexpr std::size_t longestScaleWord = 8;
    // "thousand" and "trillion" are the longest keys with 8 letters, so longer words skip the
    // lower-casing and the look-up. A longer scale word added to the map would not be found until
    // this limit grows too.
    auto scale = word.size() <= longestScaleWord ? m_numberScales.find(Foundation::lowercased(word))
                                                 : m_numberScales.end();
    if (scale != m_numberScales.end()) {
        TextToEquationLog::write(
            m_logger, Level::debug, [&] { return "Parsed " + word + " into number scale"; });
        return EquationToken(Item::numberScale(), word, scale->second);
    }
    TextToEquationLog::write(
        m_logger, Level::warning, [&] { return "Could not parse word `" + word + "` to token"; });
    return EquationToken(Item::unknown(), word);
}

// Compiles on the first call and gives the same vector afterwards, which is why the member is
// mutable. Nothing here resets it, so the returned reference holds while the tokenizer lives.
const std::vector<EquationTokenRegexProvider::Item>& EquationTextTokenizer::regexItems() const
{
    if (!m_regexItems)
        m_regexItems = EquationTokenRegexProvider().allItems();
    return *m_regexItems;
}

std::optional<EquationToken> EquationTextTokenizer::wordToEquationToken(const std::string& word)
{
    // A word that can be folded is matched by index without compiled patterns; any other word
    // makes regexItems compile the table. The first matching entry that yields a token wins, so
    // the order of the table decides between overlapping patterns.
    auto folded = EquationTokenRegexProvider::foldedForMatching(word);
    std::size_t count = folded ? EquationTokenRegexProvider::itemCount() : regexItems().size();
    for (std::size_t index = 0; index < count; ++index) {
        bool matches = folded ? EquationTokenRegexProvider::matchesFolded(index, *folded)
                              : regexItems()[index].regex->firstMatch(word, true).has_value();
        if (!matches)
            continue;
        Item item = folded ? EquationTokenRegexProvider::token(index) : regexItems()[index].token;
        if (!item.isNumber()) {
            if (item == Item::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::square)
                && beginsWithSquareRoot(word))
                item = Item::unaryLeftOperator(EquationToken::UnaryLeftOperatorToken::squareRoot);
            TextToEquationLog::write(m_logger, Level::debug,
                [&] { return "Parsed " + word + " into " + item.debugDescription(); });
            return EquationToken(item, word);
        }
        // A number pattern that matches does not settle the word: if the reader gives no number,
        // the loop goes on to later patterns, and after the last one tokenizeWord continues with
        // its own steps.
        if (auto number = m_textToNumberParser->parse({ word }).number) {
            TextToEquationLog::write(m_logger, Level::debug, [&] {
                return "Parsed " + word + " into number with number value: " + number->description();
            });
            return EquationToken(Item::number(), word, number);
        }
        TextToEquationLog::write(m_logger, Level::error, [&] {
            return "Number regex triggered but could not parse value " + word + " to valid NSDecimalNumber";
        });
    }
    return std::nullopt;
}

} // namespace Abacor
