#pragma once

#include "FractionAbacor/Model/FractionOperand.h"

#include <optional>

namespace Abacor {

// Turns improper operands into mixed numbers: 7/3 into 2 1/3, 1 5/3 into 2 2/3, 6/3 into 2. The
// remainder keeps the old denominator; nothing is reduced.
class ImproperFractionsRectifier {
public:
    ImproperFractionsRectifier() = delete;

    // The operand as a mixed number; nothing when it is proper or has no fraction (callers keep
    // the operand they had). FractionOperand::notANumber() when the mixed number cannot be
    // written exactly: a not-a-number part, a zero denominator, or a whole part or remainder whose
    // computation needs more than the decimal's 38 digits (logged when it is the remainder). So
    // a result's numerator is always below its denominator. A mutable operand is left as it is.
    static std::optional<FractionOperand> rectify(const FractionOperandType& operand);
};

} // namespace Abacor
