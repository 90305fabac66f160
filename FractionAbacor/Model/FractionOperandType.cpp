/*
 * Answers questions about an operand, writes its equation text and converts it between its value
 * and digit forms. The code reads operands through the virtual part getters, so it serves both
 * forms alike. Conversions look at the dynamic type first, to copy or share an operand already in
 * the wanted form.
 */
#include "FractionAbacor/Model/FractionOperandType.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "FractionAbacor/Model/FractionOperandToMutableHelper.h"

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// An absent part counts as not failed; only a present one can be not-a-number.
bool isNaNPart(const std::optional<DecimalNumber>& part)
{
    return part && Abacor::isNotANumber(*part);
}

} // namespace

bool FractionOperandType::isEmpty() const
{
    return !integer() && !numerator() && !denominator() && !isNegative();
}

bool FractionOperandType::isNotANumber() const
{
    return isNaNPart(integer()) || isNaNPart(numerator()) || isNaNPart(denominator());
}

bool FractionOperandType::isProper() const
{
    auto n = numerator();
    auto d = denominator();
    // Absent and not-a-number parts are ruled out before the comparisons, which need two real
    // numbers. After that 1/2 passes, while 3/2, 2/2 and 0/2 do not.
    if (!n || !d || Abacor::isNotANumber(*n) || Abacor::isNotANumber(*d))
        return false;
    return isPositive(*n) && isPositive(*d) && *n < *d;
}

bool FractionOperandType::isValidNumber() const
{
    // Works on one value copy, because a mutable operand parses its digits again on each part
    // read.
    FractionOperand operand = unmutable();
    if (operand.isEmpty())
        return false;
    // Half a fraction, such as 1/_, cannot be evaluated; a whole part beside it does not help.
    if (operand.numerator().has_value() != operand.denominator().has_value())
        return false;
    if (operand.denominator() && operand.denominator()->isZero())
        return false;
    return !operand.isNotANumber();
}

std::string FractionOperandType::stringRepresentation() const
{
    auto i = integer();
    auto n = numerator();
    auto d = denominator();
    std::string whole = i ? i->description() : std::string();
    std::string numeratorText = n ? n->description() : std::string("_");
    std::string denominatorText = d ? d->description() : std::string("_");
    // One present part is enough to show the fraction; the other keeps its "_" placeholder.
    bool fractionShown = numeratorText != "_" || denominatorText != "_";
    // The equation text writes the sign with the hyphen-minus, unlike the subtraction operator.
    std::string sign = isNegative() ? "-" : "";

    if (!whole.empty() && !fractionShown)
        return sign + whole;
    // The sign stays outside the parentheses so that it covers the sum: -(2+(1/3)) is -7/3,
    // whereas -2+(1/3) would be -5/3.
    if (!whole.empty())
        return sign + "(" + whole + "+(" + numeratorText + "/" + denominatorText + "))";
    if (fractionShown)
        return sign + "(" + numeratorText + "/" + denominatorText + ")";
    return sign + "_";
}

std::string FractionOperandType::debugEquationValue() const
{
    return stringRepresentation();
}

std::string FractionOperandType::debugDescription() const
{
    return "FractionOperand: " + debugEquationValue();
}

FractionOperand FractionOperandType::unmutable() const
{
    if (auto* operand = dynamic_cast<const FractionOperand*>(this))
        return *operand;
    // Reads the parts as they are now; later edits to a mutable operand do not reach the returned
    // value.
    return FractionOperand(integer(), numerator(), denominator(), isNegative());
}

std::shared_ptr<FractionOperandMutable> FractionOperandType::mutable_() const
{
    return FractionOperandToMutableHelper::mutableOperand(*this);
}

} // namespace Abacor
