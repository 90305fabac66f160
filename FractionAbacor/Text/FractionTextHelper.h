#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Equation/FractionEquation.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <string>

namespace Abacor {

// The one-line texts the host copies or drags: mixed numbers with superscript numerators, the
// fraction slash (U+2044) and subscript denominators ("1 ¹⁄₂"), operators between blanks. None
// of these fail: a not-a-number whole part reads "NaN", a not-a-number numerator or denominator
// has no digits to show.
class ABACOR_EXPORT FractionTextHelper {
public:
    FractionTextHelper() = default;

    // The whole part (with a "-" when negative), a blank, then the fraction; "0" for no parts, "-"
    // for a lone sign; a missing numerator or denominator shows as "-".
    std::string text(const FractionOperandType& operand) const;
    std::string dragText(const FractionOperandType& operand) const { return text(operand); }
    // Operands' texts and " <sign> " for operators; other items add nothing.
    std::string text(const FractionEquation& equation) const;

    // The digits of the number's text as superscript (subscript) digits; everything else, a minus
    // sign or the decimal separator, is dropped.
    std::string numeratorValue(const Foundation::DecimalNumber& number) const;
    std::string denominatorValue(const Foundation::DecimalNumber& number) const;

    // The equation's text, " = ", then the result's text.
    std::string copyCompleteText(const FractionEquation& equation, const FractionOperandType& result) const;
    std::string dragText(const FractionEquation& equation, const FractionOperandType& result) const
    {
        return copyCompleteText(equation, result);
    }
};

} // namespace Abacor
