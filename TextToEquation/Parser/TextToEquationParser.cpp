/*
 * Works in two stages: readTokens turns a text into an ordered token list or gives it up, and
 * parse replays the items made from that list into the engine. The cleaning steps depend on their
 * order, since checks that look for stray words, symbols or functions must run before the steps
 * that drop them. A text that is given up yields an empty list, so parse still installs a new
 * equation but returns none. During the replay the equation installed by parse is compared with
 * the engine's current one, because a difference is how an error is noticed.
 */
#include "TextToEquation/Parser/TextToEquationParser.h"

#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "TextToEquation/TextToEquationLog.h"

#include <algorithm>

namespace Abacor {

// The logger is copied into the first member, not moved, because the members after it are built
// from the same parameter and a move would leave them a null pointer.
TextToEquationParser::TextToEquationParser(std::shared_ptr<Log> logger)
    : m_logger(logger)
    , m_commonStringIssuesFixer(logger)
    , m_equationTokenSplitter(logger)
    , m_equationTextTokenizer(logger)
    , m_equationTokenSanitizer(logger)
    , m_equationTokensMerger(logger)
    , m_tokensToEquationItemsParser(logger)
    , m_inputToEquationHelper(logger)
{ }

TextToEquationParser::~TextToEquationParser() = default;

namespace {

// "=" ends the calculation; what follows it is the result the text states, not more to calculate.
bool isEqualsWord(std::string_view word)
{
    // Compares whole words, so the sign has to stand alone after the split. U+FF1D is the
    // full-width equals sign.
    return word == "=" || word == "\uFF1D" || Foundation::lowercased(word) == "equals";
}

} // namespace

// A refusal is not passed on here: a refused text and one without usable words both give an empty
// list.
EquationTokens TextToEquationParser::tokens(const std::string& string)
{
    return readTokens(string).tokens;
}

TextToEquationParser::Tokens TextToEquationParser::readTokens(const std::string& string)
{
    // The token list in here is filled only at the very end, so each early return hands back no
    // tokens, with or without a refusal.
    Tokens result;
    auto refuse = [&](EquationTextRefusal refusal) {
        // The message is written before the refusal is moved into the result, as the lambda still
        // reads it.
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
            [&] { return refusal.description().insert(0, "Nothing to calculate: "); });
        result.refusal = std::move(refusal);
        return result;
    };
    std::string cleaned = m_commonStringIssuesFixer.fix(string);
    auto words = m_equationTokenSplitter.split(cleaned);
    // A leading "=" (as in "=5+3") ends nothing.
    auto first = std::find_if_not(words.begin(), words.end(), isEqualsWord);
    auto end = std::find_if(first, words.end(), isEqualsWord);
    // For "= 5 + 3 = 8" the tail "= 8" goes first and the leading "=" second. The other way round,
    // erasing the front would shift the words and leave `end` pointing at the wrong place.
    words.erase(end, words.end());
    words.erase(words.begin(), first);
    if (words.size() > maximumWords)
        return refuse({ "too long a text", "",
            std::to_string(words.size()) + " words; at most " + std::to_string(maximumWords) + " are read" });
    EquationTokens tokens = m_equationTextTokenizer.tokenize({ std::move(words) }).tokens;
    // Needs the unknown tokens, which sanitizeUnknowns removes further down; after that a misread
    // number would vanish without a refusal.
    if (auto refusal
        = m_equationTokenSanitizer.firstUnreadableWord(tokens, m_equationTextTokenizer.textToNumberParser()))
        return refuse(std::move(*refusal));
    if (m_equationTokenSanitizer.holdsUnplaceableSymbol(tokens)) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
            [&] { return std::string("A symbol between two numbers is no operator: nothing to calculate"); });
        return result;
    }
    tokens = m_equationTokensMerger.mergeSpokenDecimalPoints(tokens);
    if (auto refusal = m_equationTokensMerger.holdsSecondDecimalPoint(tokens))
        return refuse(std::move(*refusal));
    // Also has to come before the unknowns go: without its "and", "5 and 3" would be two
    // neighbouring numbers and end up joined. A lone "and" right after a number scale is let
    // through as part of the number.
    if (m_equationTokenSanitizer.holdsNumbersApartByWords(tokens)) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
            [&] { return std::string("Words between two numbers: nothing to calculate"); });
        return result;
    }
    m_equationTokenSanitizer.sanitizeUnknowns(tokens);
    m_equationTokenSanitizer.sanitizeEmptyNumbers(tokens);
    // A negative number right after another number is split into a minus and a positive one: 5, -3
    // becomes 5, -, 3. This precedes the joining of neighbouring numbers, which would otherwise
    // meet 5 and -3 side by side.
    tokens = m_equationTokenSanitizer.sanitizeNegativeNumberOperandsMissingBinaryOperator(tokens);
    tokens = m_equationTokensMerger.performMerge(tokens);
    tokens = m_equationTokensMerger.performSpecialNumbersMerge(tokens, -1);
    // Scales still left become plain numbers, because the bracket step below tests for numbers
    // only and would put no multiplication between a scale and "(".
    tokens = m_equationTokenSanitizer.sanitizeNumberScales({ std::move(tokens) }).tokens;
    auto joined = m_equationTokensMerger.joinNumbersSaidApart(tokens);
    if (joined.refusal)
        return refuse(std::move(*joined.refusal));
    tokens = m_equationTokenSanitizer.sanitizeParenthesesMultiplication(joined.tokens);
    // Functions are moved behind their operand, the order in which the keys are replayed: square
    // root, 16, +, 1 becomes 16, square root, +, 1.
    tokens = m_equationTokenSanitizer.placePrefixFunctions(tokens);
    // Must precede sanitizeBinaryUnaryOperators, which drops a function that follows a binary
    // operator: "5 plus square root" would lose its function unnoticed.
    if (m_equationTokenSanitizer.holdsUnplacedPrefixFunction(tokens)) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
            [&] { return std::string("A function without its operand: nothing to calculate"); });
        return result;
    }
    // The last of neighbouring binary operators wins: 5, +, ×, 3 becomes 5, ×, 3. A start such as
    // +, ×, 5 is thereby down to one operator before removeBinaryOperatorAtStart takes it off.
    tokens = m_equationTokenSanitizer.sanitizeDoubleBinaryOperators(tokens);
    tokens = m_equationTokenSanitizer.sanitizeBinaryUnaryOperators(tokens);
    tokens = m_equationTokenSanitizer.removeBinaryOperatorAtStart({ std::move(tokens) }).tokens;
    if (m_equationTokenSanitizer.holdsUnplaceableNumber(tokens)) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
            [&] { return std::string("A number that has no place: nothing to calculate"); });
        return result;
    }
    result.tokens = std::move(tokens);
    return result;
}

TextToEquationParser::Result TextToEquationParser::parse(const Input& input, Options options)
{
    Result result { input, nullptr };
    const auto& abacor = input.abacor;
    if (!abacor)
        return result;
    Tokens read = readTokens(input.string);
    // No return on a refusal: the empty token list runs through the steps below, so the engine
    // loses its old equation and gets an empty one.
    result.refusal = std::move(read.refusal);
    auto built = m_tokensToEquationItemsParser.parse({ std::move(read.tokens), options.isFinalInput });
    // The keys below build a new equation from the end; at a cursor inside the old one they would
    // edit there instead.
    if (abacor->isInEditMode())
        abacor->setIsInEditMode(false);
    // This pointer is kept as the reference for the whole replay; the checks below compare
    // identity, not content.
    auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(abacor);
    abacor->engineState()->setCurrentEquation(equation);
    const std::int64_t maxDigitsVisible = m_inputToEquationHelper.maxDigitsVisible();
    for (std::size_t index = 0; index < built.items.size(); ++index) {
        const auto& item = built.items[index];
        // Only an error replaces the equation while it is replayed (it is never closed here): the
        // engine has shown it and started afresh, and the rest of the text would be built on
        // nothing.
        if (abacor->engineState()->currentEquation() != equation) {
            result.endedInError = true;
            return result;
        }
        if (const Operand* operand = item->operandContract()) {
            // A number input without digits (the one "(" leaves at the start) takes the number in
            // its place; typed into it, the number would be cut to the typing budget.
            auto last = equation->topItem();
            const auto* lastNumber = last ? last->numberInputContract() : nullptr;
            bool afterOperand = last && last->operandContract() && !(lastNumber && !lastNumber->hasValue());
            if (!equation->isEmpty() && afterOperand) {
                m_inputToEquationHelper.appendOperand(*operand, *abacor);
            } else {
                // The zero key puts a number at the end as typing would, and the finished item
                // then takes its place with all its digits. The current equation is read again
                // because the key may have changed it.
                abacor->performOperatorType(QVCalculatorOperatorTypeDigitZero, maxDigitsVisible);
                if (const auto& target = abacor->engineState()->currentEquation())
                    target->replaceLastItemWith(item);
            }
            continue;
        }
        std::size_t count = equation->items().size();
        auto last = equation->topItem();
        abacor->performOperatorType(item->operatorType(), maxDigitsVisible);
        // The item count alone would miss a key that exchanges the last item for another, so the
        // top item is compared too. A replaced equation counts as taken here and is reported as an
        // error by the check at the top of the loop or after it.
        bool taken = abacor->engineState()->currentEquation() != equation || equation->items().size() != count
            || equation->topItem() != last;
        if (!taken) {
            // A key the engine does not take there (a second percent) would be dropped in silence.
            result.refusal = EquationTextRefusal { "cannot calculate", built.inputs[index],
                "the calculator does not take it there" };
            TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning,
                [&] { return result.refusal->description().insert(0, "Nothing to calculate: "); });
            // Discards what was replayed so far, so that a refused "5 percent percent" does not
            // leave 5 percent standing in the engine.
            abacor->engineState()->setCurrentEquation(
                QVCalculatorEquation::calculatorEquationWithAbacor(abacor));
            return result;
        }
    }
    // The check in the loop runs before each item, so an error caused by the last one is seen only
    // here.
    if (abacor->engineState()->currentEquation() != equation)
        result.endedInError = true;
    else if (!built.items.empty())
        result.equation = equation;
    return result;
}

} // namespace Abacor
