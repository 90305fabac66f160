#pragma once

#include "FractionAbacor/Model/FractionOperand.h"

#include <optional>

namespace Abacor {

// Turns improper operands into mixed numbers: 7/3 into 2 1/3, 1 5/3 into 2 2/3, 6/3 into 2. The
// remainder keeps the old denominator; nothing is reduced.
class ImproperFractionsRectifier {
public:
    ImproperFractionsRectifier() = delete;

    // The operand as a mixed number; nothing when it is proper, has no fraction, or cannot be
    // changed (callers keep the operand they had). FractionOperand::notANumber() when the whole
    // number of the fraction cannot be found: a not-a-number part or a zero denominator. A
    // mutable operand is left as it is.
    static std::optional<FractionOperand> rectify(const FractionOperandType& operand);
};

} // namespace Abacor
