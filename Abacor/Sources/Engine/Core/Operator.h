#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Sources/Engine/Core/EquationItem.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorPrecedence.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <optional>

namespace Abacor {

// The engine state; operators read only its angle mode (isDegModeEnabled).
class QVAbacorState;

// An operator item. Parentheses are not operators.
class ABACOR_EXPORT Operator : public virtual EquationItem {
public:
    const Operator* operatorContract() const final { return this; }

    // Takes a left and a right operand.
    virtual bool isBinaryOperator() const = 0;
    // Offered to the host; nothing in the framework reads it.
    virtual bool stopFormulaSolvingAfterPerforming() const = 0;
    // A repeated "=" may perform it again.
    virtual bool isRepeatable() const = 0;
    virtual QVCalculatorOperatorPrecedence precedence() const = 0;

    // The operator applied to the left operand a and the right operand b (none for unary
    // operators, which ignore it). The engine state gives the angle mode; it may be null where no
    // engine is involved, which reads as a fresh state's mode (radians). Never throws: every
    // failure, a missing b of a binary operator included, gives not-a-number.
    virtual Foundation::DecimalNumber performWith(const Foundation::DecimalNumber& a,
        const std::optional<Foundation::DecimalNumber>& b, const QVAbacorState* engineState) const = 0;

protected:
    // A copy takes its kinds from the item it copies.
    Operator() { noteKind(Kind::anOperator); }
    Operator(const Operator&) = default;
    Operator& operator=(const Operator&) = default;
};

} // namespace Abacor
