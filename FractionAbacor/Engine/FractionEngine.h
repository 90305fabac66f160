#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Engine/FractionEngineStep.h"
#include "FractionAbacor/Equation/FractionEquation.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Abacor {

// Solves a fraction equation by precedence (multiplication and division first, then addition and
// subtraction, each left to right), keeping every intermediate value in lowest terms and making the
// final improper fraction mixed. Every operation is recorded as a step; a problem with the equation
// ends the solve with an error step and the not-a-number result. It validates nothing else: the
// controller repairs and validates an equation before handing it over.
class ABACOR_EXPORT FractionEngine {
public:
    FractionEngine() = default;

    // Reads the equation; never changes it. An equation without components gives the not-a-number
    // result and no steps.
    FractionEngineResult solve(const FractionEquation& equation) const;

private:
    using Components = FractionEngineStep::Items;
    using Steps = std::vector<FractionEngineStep>;
    enum class Level { multiplyDivide, addSubtract };

    static void solveMultiplyDivide(Components& components, Steps& steps);
    static void solveAddSubtract(Components& components, Steps& steps);
    static void solve(Level level, Components& components, Steps& steps);
    static void makeResultProperIfNeeded(Components& components, Steps& steps);
    static FractionEngineResult validate(const Components& components, Steps steps);

    // The operands on both sides of a position, as values; none when either side is missing or is
    // not an operand.
    static std::optional<std::pair<FractionOperand, FractionOperand>> operands(
        std::int64_t aroundIndex, const Components& components);
    // Puts the operand in place of the operator at the position and its two neighbours.
    static void replaceComponents(
        Components& components, std::int64_t around, const FractionOperand& operand);
};

} // namespace Abacor
