#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/Fraction.h"
#include "FractionAbacor/Model/FractionEquationItem.h"
#include "FractionAbacor/Model/FractionOperandPart.h"
#include "FractionAbacor/Model/StringRepresentableEquationItem.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <memory>
#include <optional>
#include <string>

namespace Abacor {

class FractionOperand;
class FractionOperandMutable;

// A mixed number: a sign, an optional whole part and an optional fraction. Parts hold magnitudes;
// the sign applies to the whole operand: -(integer + numerator / denominator). A part equal to
// not-a-number marks a failed value.
//
// Two forms implement it: the value FractionOperand and the shared, digit-editing
// FractionOperandMutable. Every query and operation below is written once, over the five
// requirements. Include FractionOperand.h to use the operations that give an operand.
class ABACOR_EXPORT FractionOperandType : public FractionEquationItem,
                                          public StringRepresentableEquationItem {
public:
    virtual std::optional<Foundation::DecimalNumber> integer() const = 0;
    virtual std::optional<Foundation::DecimalNumber> numerator() const = 0;
    virtual std::optional<Foundation::DecimalNumber> denominator() const = 0;
    virtual bool isNegative() const = 0;
    // Whether the part is present.
    virtual bool hasValues(FractionOperandPart part) const = 0;

    // No part and no sign.
    bool isEmpty() const;
    bool isNotEmpty() const { return !isEmpty(); }
    // A present part is not-a-number.
    bool isNotANumber() const;
    // 0 < numerator < denominator, both present and numbers; the whole part plays no role.
    bool isProper() const;
    // Not proper: so an operand without a fraction, or with a zero numerator, is improper.
    bool isImproper() const { return !isProper(); }
    // Whether the operand can be evaluated: not empty, both or neither fraction parts, no zero
    // denominator, no not-a-number part. An operand with only its sign set is valid.
    bool isValidNumber() const;

    // The operand's piece of an equation text: "-(2+(1/3))", "(1/2)", "(1/_)", "5", "-_", "_".
    std::string stringRepresentation() const final;
    // The same text.
    std::string debugEquationValue() const final;
    // "FractionOperand: " and the equation text.
    std::string debugDescription() const final;

    // The operand as a value (a copy of a FractionOperand; the current parts of a mutable one).
    FractionOperand unmutable() const;
    // The operand itself when it is a FractionOperandMutable (the same shared object, so changes
    // made through it change this operand); otherwise a new mutable operand with its digits.
    std::shared_ptr<FractionOperandMutable> mutable_() const;

    // The operand as one improper fraction, not reduced: 2 1/3 negative is -7/3, an empty operand
    // 0/1, a lone numerator or denominator not-a-number (beside a whole part it is ignored); a
    // decimal failure gives Fraction::notANumber().
    Fraction fractionValue() const;
    // fractionValue's numberValue: not-a-number where that fraction has no value.
    Foundation::DecimalNumber numberValue() const;
    // The value is zero: true for an empty operand and for one with only its sign set.
    bool isZero() const;

    // Exact arithmetic giving new improper operands, not reduced. A not-a-number operand, division
    // by zero and decimal failures give FractionOperand::notANumber(); a decimal failure is also
    // logged (one error record through Log::default_()).
    FractionOperand adding(const FractionOperandType& other) const;
    FractionOperand subtracting(const FractionOperandType& other) const;
    FractionOperand multiplying(const FractionOperandType& other) const;
    FractionOperand dividing(const FractionOperandType& other) const;

protected:
    FractionOperandType() = default;
    FractionOperandType(const FractionOperandType&) = default;
    FractionOperandType& operator=(const FractionOperandType&) = default;
};

} // namespace Abacor
