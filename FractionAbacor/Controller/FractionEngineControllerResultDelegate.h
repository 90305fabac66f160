#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Engine/FractionEngineResult.h"
#include "FractionAbacor/Equation/Validator/FractionEquationValidatorResult.h"

namespace Abacor {

class FractionEngineController;

// Told how the equals key went. Held weakly by the controller.
class ABACOR_EXPORT FractionEngineControllerResultDelegate {
public:
    virtual ~FractionEngineControllerResultDelegate() = default;

    // The equation was not solved; the result holds the findings, which the host words.
    virtual void fractionEngineControllerDidFailValidationWith(
        FractionEngineController& controller, const FractionEquationValidatorResult& result)
        = 0;
    // The equation was solved (a not-a-number result when the arithmetic failed).
    virtual void fractionEngineControllerDidSolveWith(
        FractionEngineController& controller, const FractionEngineResult& result)
        = 0;
};

} // namespace Abacor
