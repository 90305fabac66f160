#pragma once

// What every key sequence must leave: an equation that shows what it computes. The shown text (as
// the host's `equation:` line has it) is read by the evaluator of ShownEquation.h, which shares no
// code with the engine: it must be well formed, and a closed equation's result must be a value of
// its left side.
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Text/NumberFormatter.h"
#include "tests/Support/ShownEquation.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace EngineTesting {

// How the equation text writes numbers now: the separators the calculator is set to show, the
// locale's minus sign. None for a locale whose digits are not ASCII, which the evaluator does not read.
inline std::optional<ShownEquation::Notation> currentNotation()
{
    Foundation::NumberFormatter formatter;
    if (formatter.string("5") != "5")
        return std::nullopt;
    auto helper = Abacor::QVCalculatorTextHelper::sharedInstance();
    // Marks that a test translated are not the evaluator's.
    for (auto [type, mark] : { std::pair { Abacor::QVCalculatorOperatorTypeAddition, "+" },
             std::pair { Abacor::QVCalculatorOperatorTypeMultiplication, "×" },
             std::pair { Abacor::QVCalculatorOperatorTypeDivision, "÷" },
             std::pair { Abacor::QVCalculatorOperatorTypeEngineeringExponent, "EE" } }) {
        if (helper->getEquationTextForOperatorType(type).value_or("") != mark)
            return std::nullopt;
    }
    const auto& configuration = *helper->configuration();
    ShownEquation::Notation notation;
    notation.decimalSeparator = configuration.decimalSeparator();
    notation.groupingSeparator = configuration.groupingSeparator();
    if (notation.groupingSeparator == notation.decimalSeparator)
        return std::nullopt; // "1,5" could be read either way
    notation.minusSign = formatter.minusSign();
    notation.subtraction = notation.minusSign;
    return notation;
}

// The evaluator's settings for a state: the angle mode, and the places a result is rounded to.
inline std::optional<ShownEquation::Settings> settingsFor(const Abacor::QVAbacorState& state)
{
    auto notation = currentNotation();
    if (!notation)
        return std::nullopt;
    ShownEquation::Settings settings;
    settings.notation = *notation;
    settings.degrees = state.isDegModeEnabled();
    if (state.shouldApplyFormatting())
        settings.resultPlaces = static_cast<int>(state.numberOfDecimalPlaces());
    return settings;
}

// The checks of one state; `solved` also checks a closed equation's result.
inline void expectEquationIntegrity(const Abacor::QVAbacorState& state, bool solved)
{
    const auto& equation = state.currentEquation();
    ASSERT_TRUE(equation);
    auto settings = settingsFor(state);
    if (!settings)
        return;
    const std::string text = equation->getStringRepresentation(true);
    EXPECT_EQ(ShownEquation::shapeFault(text, *settings), "");
    if (solved) {
        EXPECT_EQ(ShownEquation::resultFault(text, *settings), "");
    }
}

// The checks after one key.
inline void expectEquationIntegrity(const Abacor::QVAbacor& engine, Abacor::QVCalculatorOperatorType key)
{
    SCOPED_TRACE(testing::Message() << "after key " << key);
    expectEquationIntegrity(*engine.engineState(), true);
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
