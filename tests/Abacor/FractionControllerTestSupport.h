/*
 * Lets controller tests drive the engine with short text and check its answers as lists of
 * strings. Keys go in through keys, which splits the text, turns each token into an input with
 * keyInput and hands it to the controller. The controller's notices come back through the
 * listener, which turns each into one line in order of arrival. A test empties that log with take,
 * so each check sees just the notices since the previous one.
 */
#pragma once

// A listener that records every notice of a fraction engine controller as a line of text, and key
// sequences written as text, for the controller's tests.
//   "i5" "n1" "d2"     a digit aimed at the whole part, the numerator or the denominator
//   "+" "−" "×" "÷"    operators
//   "bi" "bn" "bd"     backspace on a part
//   "c" "ac" "±" "="   clear, all clear, the sign key, the equals key

#include "FractionAbacor/Controller/FractionEngineController.h"
#include "FractionEquationTestSupport.h"

#include <sstream>
#include <stdexcept>

namespace FractionTesting {

inline std::string indexNotation(const std::optional<Abacor::FractionEquationComposerIndex>& index)
{
    return index ? std::to_string(index->itemIndex()) : std::string("nil");
}

// Short forms used in the listener's lines, so a change reads "clear C->AC".
inline std::string clearModeNotation(Abacor::ClearMode mode)
{
    return mode == Abacor::ClearMode::clear ? "C" : "AC";
}

inline std::string operatorNotation(const std::optional<Abacor::FractionOperatorInput>& input)
{
    return input ? std::string(input->rawValue()) : std::string("nil");
}

// The notation helper works on equation items held by shared pointer, so the result operand is
// wrapped in one first.
inline std::string resultNotation(const Abacor::FractionEngineResult& result)
{
    return notation(std::make_shared<Abacor::FractionOperand>(result.result()));
}

// One object takes all three delegate roles, so a single log shows the order of notices across
// them. Register it for each role whose notices the test needs.
class RecordingListener final : public Abacor::FractionEngineControllerResultDelegate,
                                public Abacor::FractionEngineControllerInputDelegate,
                                public Abacor::FractionEngineControllerEquationViewDelegate {
public:
    void fractionEngineControllerDidFailValidationWith(
        Abacor::FractionEngineController&, const Abacor::FractionEquationValidatorResult& result) override
    {
        std::string text = "fail";
        // Errors appear as the raw numbers of their types, in the order of the result, so a single
        // error of type 1 reads "fail 1".
        for (const auto& error : result.errors())
            text += " " + std::to_string(Swift::rawValue(error.errorType()));
        record(text);
    }
    void fractionEngineControllerDidSolveWith(
        Abacor::FractionEngineController&, const Abacor::FractionEngineResult& result) override
    {
        // The step count is part of the line, so a test can tell a freshly solved result from one
        // restored without steps.
        record("solve " + resultNotation(result) + " steps " + std::to_string(result.steps().size()));
    }
    void fractionEngineControllerDidChangeClearMode(
        Abacor::FractionEngineController&, Abacor::ClearMode from, Abacor::ClearMode to) override
    {
        record("clear " + clearModeNotation(from) + "->" + clearModeNotation(to));
    }
    void fractionEngineControllerDidChangeSelectedOperator(Abacor::FractionEngineController&,
        std::optional<Abacor::FractionOperatorInput> from,
        std::optional<Abacor::FractionOperatorInput> to) override
    {
        record("operator " + operatorNotation(from) + "->" + operatorNotation(to));
    }
    void fractionEngineControllerDidChangeIndex(Abacor::FractionEngineController&,
        std::optional<Abacor::FractionEquationComposerIndex> from,
        std::optional<Abacor::FractionEquationComposerIndex> to) override
    {
        record("index " + indexNotation(from) + "->" + indexNotation(to));
    }
    void fractionEngineControllerDidChangeEquation(Abacor::FractionEngineController& controller) override
    {
        // The notice carries no equation, so it is read from the controller and shows its content
        // at that moment.
        record("equation " + notation(*controller.currentEquation()));
    }

    // The notices since the last call.
    std::vector<std::string> take() { return std::exchange(m_log, {}); }

    // Optional hook called with each line, for a test that must act in the middle of a notice. The
    // line is already in the log by then.
    std::function<void(const std::string&)> onNotice;

private:
    void record(std::string text)
    {
        // Stored as a copy, because the hook below still needs the text.
        m_log.push_back(text);
        if (onNotice)
            onNotice(text);
    }
    std::vector<std::string> m_log;
};

inline Abacor::FractionEquationComposerInput keyInput(std::string_view token)
{
    using Input = Abacor::FractionEquationComposerInput;
    using Part = Abacor::FractionOperandPart;
    // Operators are recognised by the model's own raw text, so their signs aren't repeated here.
    // The typed minus must be the character the model uses.
    if (auto input = Abacor::FractionOperatorInput::fromRaw(token))
        return Input::operator_(*input);
    if (token == "c")
        return Input::clear();
    if (token == "ac")
        return Input::allClear();
    if (token == "±")
        return Input::operandPlusMinus();
    if (token.size() == 2 && token[0] == 'b') {
        Part part = token[1] == 'i' ? Part::integer : token[1] == 'n' ? Part::numerator : Part::denominator;
        return Input::backspace(part);
    }
    // The digit is the second character minus '0', so "n7" becomes the numerator digit 7.
    // Backspace tokens also have two characters and were handled above.
    if (token.size() == 2 && token[1] >= '0' && token[1] <= '9') {
        auto digit = static_cast<Abacor::FractionEquationComposerOperandDigitInput>(token[1] - '0');
        if (token[0] == 'i')
            return Input::operand(Abacor::FractionOperandInput::integer(digit));
        if (token[0] == 'n')
            return Input::operand(Abacor::FractionOperandInput::numerator(digit));
        if (token[0] == 'd')
            return Input::operand(Abacor::FractionOperandInput::denominator(digit));
    }
    // A mistyped key stops the test instead of being skipped, which could let a wrong sequence
    // pass.
    throw std::invalid_argument("not a key: " + std::string(token));
}

// Tokens are separated by white space: "n1 d2 +" enters 1/2 and then an operator. The equals key
// is no composer input, so it goes to solveEquation instead of perform.
inline void keys(Abacor::FractionEngineController& controller, std::string_view text)
{
    std::istringstream stream { std::string(text) };
    std::string token;
    while (stream >> token) {
        if (token == "=")
            controller.solveEquation();
        else
            controller.perform(keyInput(token));
    }
}

} // namespace FractionTesting
