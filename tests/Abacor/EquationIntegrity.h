#pragma once

// What every key sequence must leave: an equation that shows what it computes. No number or "("
// directly follows a number or ")" (the solver would drop all but the last of two numbers side by
// side), and the result of "=" is what a fresh engine gives for the equation's own items typed
// one by one.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"

#include <gtest/gtest.h>
#include <string>

namespace EngineTesting {

// The first place where a number or "(" follows a number or ")", as "item N"; empty when none.
inline std::string numbersSideBySide(const Abacor::QVCalculatorEquation& equation)
{
    using namespace Abacor;
    const auto& items = equation.items();
    auto ends = [](const std::shared_ptr<EquationItem>& item) {
        return isOperand(item) || (item && item->operatorType() == QVCalculatorOperatorTypeParenthesesClose);
    };
    auto starts = [](const std::shared_ptr<EquationItem>& item) {
        return isOperand(item) || (item && item->operatorType() == QVCalculatorOperatorTypeParenthesesOpen);
    };
    for (std::size_t index = 1; index < items.size(); ++index) {
        if (ends(items[index - 1]) && starts(items[index]))
            return "item " + std::to_string(index) + " of \"" + equation.getStringRepresentation(false)
                + "\"";
    }
    return {};
}

// The result a fresh engine (with the same angle mode and rounding) gives for the items typed as
// keys: a number by its digits, a constant by its key, a random number pasted; none when an item
// cannot be typed (not-a-number).
inline std::optional<Foundation::DecimalNumber> resultOfTypedItems(
    const Abacor::QVCalculatorEquation& equation, const Abacor::QVAbacorState& state)
{
    using namespace Abacor;
    constexpr std::int64_t budget = 1000;
    auto fresh = QVAbacor::create();
    const auto& freshState = fresh->engineState();
    freshState->setDegModeEnabled(state.isDegModeEnabled());
    freshState->setNumberOfDecimalPlaces(state.numberOfDecimalPlaces());
    freshState->setShouldApplyFormatting(state.shouldApplyFormatting());
    for (const auto& item : equation.items()) {
        if (!item)
            return std::nullopt;
        auto number = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(item);
        if (!number) {
            auto type = item->operatorType();
            fresh->performOperatorType(type == QVCalculatorOperatorTypeAdditivePercentage
                    ? QVCalculatorOperatorTypePercentage
                    : type,
                budget);
            continue;
        }
        if (number->isNotANumber())
            return std::nullopt;
        auto numberType = number->numberType();
        if (numberType == QVCalculatorOperatorTypeConstantPi
            || numberType == QVCalculatorOperatorTypeConstantNaturalExponent) {
            fresh->performOperatorType(numberType, budget);
            if (number->isNegative())
                fresh->performOperatorType(QVCalculatorOperatorTypeDigitNegative, budget);
            continue;
        }
        if (number->isConstant()) {
            fresh->pasteNumberInput(number, QVAbacor::memoryReadDecimals);
            continue;
        }
        std::string digits = number->number().description();
        for (char character : digits) {
            if (character == '.')
                fresh->performOperatorType(QVCalculatorOperatorTypeDigitDot, budget);
            else if (character >= '0' && character <= '9')
                fresh->performOperatorType(static_cast<QVCalculatorOperatorType>(
                                               QVCalculatorOperatorTypeDigitZero + (character - '0')),
                    budget);
        }
        if (number->isNegative())
            fresh->performOperatorType(QVCalculatorOperatorTypeDigitNegative, budget);
    }
    fresh->performOperatorType(QVCalculatorOperatorTypeResult, budget);
    auto result = fresh->result();
    if (!result)
        return std::nullopt;
    return result->number();
}

// The checks of one state; `solved` compares a closed equation's result with the typed items'.
inline void expectEquationIntegrity(const Abacor::QVAbacorState& state, bool solved)
{
    const auto& equation = state.currentEquation();
    ASSERT_TRUE(equation);
    EXPECT_EQ(numbersSideBySide(*equation), "");
    if (!solved || !equation->isClosed() || !equation->result())
        return;
    if (auto typed = resultOfTypedItems(*equation, state)) {
        EXPECT_EQ(*typed, equation->result()->number())
            << "\"" << equation->getStringRepresentation(true) << "\" typed afresh gives " << *typed;
    }
}

// The checks after one key; `key` tells "=" apart.
inline void expectEquationIntegrity(const Abacor::QVAbacor& engine, Abacor::QVCalculatorOperatorType key)
{
    SCOPED_TRACE(testing::Message() << "after key " << key);
    expectEquationIntegrity(*engine.engineState(), key == Abacor::QVCalculatorOperatorTypeResult);
}

// Checks the state at every push, which the engine makes after every key: for engines driven
// through a host's own key handling.
class IntegrityCheckingSynchronizer final : public Abacor::WatchStateSynchronizer {
public:
    void pushAbacorState() override
    {
        ++pushes;
        if (auto delegate = this->delegate()) {
            if (auto state = delegate->watchStateSynchronizerRetrieveAbacorState())
                expectEquationIntegrity(*state, true);
        }
    }
    std::size_t pushes = 0;
};

} // namespace EngineTesting
