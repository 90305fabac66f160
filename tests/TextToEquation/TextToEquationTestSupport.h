/*
 * Turns token lists, engine item lists and log calls into plain strings, so that a test can
 * compare a whole result with one literal. The string helpers walk their list once in order, keep
 * no state and give an empty string for an empty list. The two forms of describe are told apart by
 * the list type alone. For logs, a writer stores each message as a line, and a helper wraps that
 * writer in a log to hand to the code under test.
 */
#pragma once

#include "Abacor/Shared/Log.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/Operand.h"
#include "TextToEquation/Tokens/EquationToken.h"

#include <memory>
#include <string>
#include <vector>

namespace TextToEquationTesting {

// A token list in one line: numbers by value, scale words as "scale N", operators by their debug
// text, unknown words as "?word"; " | " between tokens.
inline std::string describe(const Abacor::EquationTokens& tokens)
{
    std::string text;
    // The kind is tested in a fixed order and the first match wins, so the debug text is used only
    // for items that are no number, scale word, unknown word or mergeable operator. A number
    // without a value becomes "number?" and a scale without one "scale ?", which keeps a missing
    // value visible in a failed comparison instead of dereferencing null.
    for (const auto& token : tokens) {
        if (!text.empty())
            text += " | ";
        const auto& item = token.item();
        if (item.isNumber())
            text += token.value() ? token.value()->description() : std::string("number?");
        else if (item.isNumberScale())
            text += "scale " + (token.value() ? token.value()->description() : std::string("?"));
        else if (item.isUnknown())
            text += "?" + token.input();
        else if (item.isMergeableOperator())
            text += "mergeable " + item.debugDescription();
        else
            text += item.debugDescription();
    }
    return text;
}

// Shows the text each token was read from, whatever its kind or value: tokens read from "5" and
// "plus" give "5 | plus".
inline std::string inputs(const Abacor::EquationTokens& tokens)
{
    std::string text;
    for (const auto& token : tokens)
        text += (text.empty() ? "" : " | ") + token.input();
    return text;
}

// Engine items in one line: numbers by value, operators by their key's sign.
inline std::string describe(const Abacor::EquationItems& items)
{
    std::string text;
    for (const auto& item : items) {
        if (!text.empty())
            text += " ";
        // An operand is finished here, so the operator type is asked only of items without an
        // operand contract.
        if (const Abacor::Operand* operand = item->operandContract()) {
            text += operand->number().description();
            continue;
        }
        switch (item->operatorType()) {
        case Abacor::QVCalculatorOperatorTypeAddition:
            text += "+";
            break;
        case Abacor::QVCalculatorOperatorTypeSubtraction:
            text += "-";
            break;
        case Abacor::QVCalculatorOperatorTypeMultiplication:
            text += "x";
            break;
        case Abacor::QVCalculatorOperatorTypeDivision:
            text += "/";
            break;
        case Abacor::QVCalculatorOperatorTypePercentage:
            text += "%";
            break;
        case Abacor::QVCalculatorOperatorTypeSquareRoot:
            text += "sqrt";
            break;
        case Abacor::QVCalculatorOperatorTypeSquare:
            text += "sq";
            break;
        case Abacor::QVCalculatorOperatorTypeParenthesesOpen:
            text += "(";
            break;
        case Abacor::QVCalculatorOperatorTypeParenthesesClose:
            text += ")";
            break;
        // A type without a sign above prints as "#" and its number, so it still shows up in the
        // comparison.
        default:
            text += "#" + std::to_string(item->operatorType());
        }
    }
    return text;
}

// A log that keeps the messages it is given, every level on.
class RecordingWriter final : public Abacor::LogWriter {
public:
    std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions> formatOptions() const override
    {
        // There are no options to give, and the setter below ignores what it gets: lines always
        // have the same form.
        return nullptr;
    }
    void setFormatOptions(std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions>) override { }
    void log(const QVFrameworkCoreLogic::LogDefinitions::LogData& data) override
    {
        using Type = QVFrameworkCoreLogic::LogDefinitions::LogType;
        // Any type other than these three is recorded as "info".
        const char* level = data.type() == Type::debug ? "debug"
            : data.type() == Type::warning             ? "warning"
            : data.type() == Type::error               ? "error"
                                                       : "info";
        lines.push_back(std::string(level) + ": " + data.message());
    }
    // In the order logged, each as level, colon and message, such as "warning: text".
    std::vector<std::string> lines;
};

// The caller keeps its own pointer to the writer, since the lines are read from there.
inline std::shared_ptr<Abacor::Log> recordingLog(const std::shared_ptr<RecordingWriter>& writer)
{
    return Abacor::Log::create(writer, { true, true, true, true, true });
}

} // namespace TextToEquationTesting
