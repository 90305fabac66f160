#pragma once

#include "FractionAbacor/ClearMode/ClearMode.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"
#include "FractionAbacor/Equation/FractionEquation.h"

#include <optional>

namespace Abacor {

// Decides what the clear key means at a position: clear exactly when the item in question is an
// operand that is neither empty nor zero, all clear everywhere else.
class ClearModeHelper {
public:
    ClearModeHelper() = default;

    // The item in question is the last one for no index and for the index one past the end;
    // an index before the first item or beyond that gives all clear.
    ClearMode clearMode(
        const FractionEquation& equation, std::optional<FractionEquationComposerIndex> index) const;

private:
    ClearMode clearMode(const FractionEquation& equation) const;
    ClearMode clearMode(const FractionEquation& equation, FractionEquationComposerIndex index) const;
};

} // namespace Abacor
