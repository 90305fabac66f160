#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <cstdint>

namespace Abacor {

// A number item. Its one implementation is QVCalculatorOperatorNumberInput. Getters; none fail.
class ABACOR_EXPORT Operand : public virtual EquationItem {
public:
    const Operand* operandContract() const final { return this; }

    virtual Foundation::DecimalNumber number() const = 0;
    // number() is the not-a-number value.
    virtual bool isNotANumber() const = 0;
    // The count of fractional digits entered; 1 when only the separator has been entered; else 0.
    virtual std::int64_t currentFractionalPosition() const = 0;
    // A minus sign is to be shown.
    virtual bool showMinusSign() const = 0;
    // pi, e or a random number.
    virtual bool isConstant() const = 0;
    // Fractional digits have been entered, or the decimal separator has been typed.
    virtual bool hasDecimalPart() const = 0;

protected:
    // A copy takes its kinds from the item it copies.
    Operand() { noteKind(Kind::operand); }
    Operand(const Operand&) = default;
    Operand& operator=(const Operand&) = default;
};

} // namespace Abacor
