#include "TextToEquation/Parser/TextToEquationParser.h"

#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "TextToEquation/TextToEquationLog.h"

namespace Abacor {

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

EquationTokens TextToEquationParser::tokens(const std::string& string)
{
    std::string cleaned = m_commonStringIssuesFixer.fix(string);
    auto words = m_equationTokenSplitter.split(cleaned);
    if (words.size() > maximumWords) {
        TextToEquationLog::write(m_logger, TextToEquationLog::Level::warning, [&] {
            return "Dropped " + std::to_string(words.size() - maximumWords) + " words beyond the first "
                + std::to_string(maximumWords);
        });
        words.resize(maximumWords);
    }
    EquationTokens tokens = m_equationTextTokenizer.tokenize({ std::move(words) }).tokens;
    m_equationTokenSanitizer.sanitizeUnknowns(tokens);
    m_equationTokenSanitizer.sanitizeEmptyNumbers(tokens);
    tokens = m_equationTokenSanitizer.sanitizeNegativeNumberOperandsMissingBinaryOperator(tokens);
    tokens = m_equationTokensMerger.performMerge(tokens);
    tokens = m_equationTokensMerger.performSpecialNumbersMerge(tokens, -1);
    tokens = m_equationTokenSanitizer.sanitizeNumberScales({ std::move(tokens) }).tokens;
    tokens = m_equationTokenSanitizer.sanitizeDoubleBinaryOperators(tokens);
    tokens = m_equationTokenSanitizer.sanitizeBinaryUnaryOperators(tokens);
    return m_equationTokenSanitizer.removeBinaryOperatorAtStart({ std::move(tokens) }).tokens;
}

TextToEquationParser::Result TextToEquationParser::parse(const Input& input, Options options)
{
    Result result { input, nullptr };
    const auto& abacor = input.abacor;
    if (!abacor)
        return result;
    EquationItems items
        = m_tokensToEquationItemsParser.parse({ tokens(input.string), options.isFinalInput }).items;
    auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(abacor);
    abacor->engineState()->setCurrentEquation(equation);
    const std::int64_t maxDigitsVisible = m_inputToEquationHelper.maxDigitsVisible();
    for (const auto& item : items) {
        // The keys act on the engine's current equation, which the engine itself may replace
        // (after a not-a-number, for one): every item goes where the keys go.
        auto current = abacor->engineState()->currentEquation();
        if (const Operand* operand = item->operandContract()) {
            auto last = current ? current->topItem() : nullptr;
            if (current && !current->isEmpty() && last && last->operandContract()) {
                m_inputToEquationHelper.appendOperand(*operand, *abacor);
            } else {
                abacor->performOperatorType(QVCalculatorOperatorTypeDigitZero, maxDigitsVisible);
                if (const auto& target = abacor->engineState()->currentEquation())
                    target->replaceLastItemWith(item);
            }
        } else {
            abacor->performOperatorType(item->operatorType(), maxDigitsVisible);
        }
    }
    if (!items.empty())
        result.equation = abacor->engineState()->currentEquation();
    return result;
}

} // namespace Abacor
