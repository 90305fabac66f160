#pragma once

#include "FractionAbacor/Model/FractionOperandMutable.h"

#include <memory>

namespace Abacor {

// Turns any operand into its digit form.
class FractionOperandToMutableHelper {
public:
    FractionOperandToMutableHelper() = delete;

    // The very object when the operand is a FractionOperandMutable; otherwise a new one holding the
    // digits of its parts' decimal texts (12.5 gives one, two, five; not-a-number gives none).
    static std::shared_ptr<FractionOperandMutable> mutableOperand(const FractionOperandType& operand);

private:
    static FractionOperandMutable::Digits inputDigits(const std::optional<Foundation::DecimalNumber>& number);
};

} // namespace Abacor
