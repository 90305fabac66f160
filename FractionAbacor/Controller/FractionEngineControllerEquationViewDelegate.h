#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"

#include <optional>

namespace Abacor {

class FractionEngineController;

// Told when the equation view must follow: the cursor moved or the equation changed. Held weakly by
// the controller.
class ABACOR_EXPORT FractionEngineControllerEquationViewDelegate {
public:
    virtual ~FractionEngineControllerEquationViewDelegate() = default;

    // Absent: input goes to the end of the equation.
    virtual void fractionEngineControllerDidChangeIndex(FractionEngineController& controller,
        std::optional<FractionEquationComposerIndex> from, std::optional<FractionEquationComposerIndex> to)
        = 0;
    virtual void fractionEngineControllerDidChangeEquation(FractionEngineController& controller) = 0;
};

} // namespace Abacor
