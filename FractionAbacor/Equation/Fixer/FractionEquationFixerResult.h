#pragma once

namespace Abacor {

struct FractionEquationFixerResult {
    // The fixer changed the equation.
    bool appliedFixes;
};

} // namespace Abacor
