#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Engine/FractionEngineStep.h"
#include "FractionAbacor/Equation/FractionEquation.h"

#include <cstdint>
#include <optional>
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
    using Items = FractionEngineStep::Items;
    // A stage's list: shared with the steps that point into it, never changed once handed on.
    using Components = std::shared_ptr<const Items>;
    using Steps = std::vector<FractionEngineStep>;
    using Layout = FractionEngineStep::Layout;
    enum class Level { multiplyDivide, addSubtract };

    static void solveMultiplyDivide(Components& components, Steps& steps);
    static void solveAddSubtract(Components& components, Steps& steps);
    // One walk over the list: every operator of the level takes the operand laid down before it
    // and the one after it. A replacement lands where its left operand was and becomes the left
    // operand of the next operator, so this performs the operations left to right, as scanning
    // from the front again after each replacement does.
    static void solve(Level level, Components& components, Steps& steps);
    static void makeResultProperIfNeeded(Components& components, Steps& steps);
    static FractionEngineResult validate(const Components& components, Steps steps);
};

} // namespace Abacor
