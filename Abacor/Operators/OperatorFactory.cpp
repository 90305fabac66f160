/*
 * Turns a key's operator type into a new equation item of the matching class, so callers need none
 * of the concrete operator headers. One switch does all the work: a type with an operator class
 * leads to that class's own create(), and the result goes back as a shared EquationItem. Other
 * types give null, which a caller has to check for before using the item. Nothing is remembered
 * between calls. A further operator needs its header in the include list and a case of its own in
 * the switch.
 */
#include "Abacor/Operators/OperatorFactory.h"

#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/ArcCosOperator.h"
#include "Abacor/Operators/ArcHyperbolicCosOperator.h"
#include "Abacor/Operators/ArcHyperbolicSinOperator.h"
#include "Abacor/Operators/ArcHyperbolicTanOperator.h"
#include "Abacor/Operators/ArcSinOperator.h"
#include "Abacor/Operators/ArcTanOperator.h"
#include "Abacor/Operators/BinaryLogarithmOperator.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/CommonLogarithmOperator.h"
#include "Abacor/Operators/CosOperator.h"
#include "Abacor/Operators/CubicOperator.h"
#include "Abacor/Operators/CubicRootOperator.h"
#include "Abacor/Operators/DivisionOperator.h"
#include "Abacor/Operators/EngineeringExponentOperator.h"
#include "Abacor/Operators/FactorialOperator.h"
#include "Abacor/Operators/HyperbolicCosOperator.h"
#include "Abacor/Operators/HyperbolicSinOperator.h"
#include "Abacor/Operators/HyperbolicTanOperator.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/MultiplicativeInverseOperator.h"
#include "Abacor/Operators/NaturalLogarithmOperator.h"
#include "Abacor/Operators/NthExponentOperator.h"
#include "Abacor/Operators/NthRootOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Operators/PowerOfEOperator.h"
#include "Abacor/Operators/PowerOfTenOperator.h"
#include "Abacor/Operators/PowerOfTwoOperator.h"
#include "Abacor/Operators/SinOperator.h"
#include "Abacor/Operators/SquareOperator.h"
#include "Abacor/Operators/SquareRootOperator.h"
#include "Abacor/Operators/SubtractionOperator.h"
#include "Abacor/Operators/TanOperator.h"

namespace Abacor {

std::shared_ptr<OperatorFactory> OperatorFactory::create()
{
    // The constructor has to be public for make_shared to reach it, but it asks for a Token, a
    // private type that outside code cannot name, so new factories start here.
    return std::make_shared<OperatorFactory>(Token {});
}

// The choice rests on the type alone. Two calls with the same type give two separate items, so
// changing the mode of one percentage leaves the other as it was.
std::shared_ptr<EquationItem> OperatorFactory::createOperator(QVCalculatorOperatorType type) const
{
    // There is no default label, so a compiler that checks switches over enums can warn when a
    // type is added but not placed here. A matched case returns at once, so the order of the cases
    // does not matter.
    switch (type) {
    case QVCalculatorOperatorTypeParenthesesOpen:
        return OpenParenthesesOperator::create();
    case QVCalculatorOperatorTypeParenthesesClose:
        return CloseParenthesesOperator::create();
    case QVCalculatorOperatorTypeAddition:
        return AdditionOperator::create();
    case QVCalculatorOperatorTypeSubtraction:
        return SubtractionOperator::create();
    case QVCalculatorOperatorTypeMultiplication:
        return MultiplicationOperator::create();
    case QVCalculatorOperatorTypeDivision:
        return DivisionOperator::create();
    // The item starts in unary mode, where 5 gives 0.05. A caller that wants the two-operand form
    // has to call setIsBinaryOperator(true) on it afterwards.
    case QVCalculatorOperatorTypePercentage:
        return PercentageOperator::create();
    // The angle mode is not fixed here: sine and tangent read it from the state passed to
    // performWith, so an existing item follows a later switch between degrees and radians.
    case QVCalculatorOperatorTypeSin:
        return SinOperator::create();
    case QVCalculatorOperatorTypeCos:
        return CosOperator::create();
    case QVCalculatorOperatorTypeTan:
        return TanOperator::create();
    case QVCalculatorOperatorTypeHyperbolicSin:
        return HyperbolicSinOperator::create();
    case QVCalculatorOperatorTypeHyperbolicCos:
        return HyperbolicCosOperator::create();
    case QVCalculatorOperatorTypeHyperbolicTan:
        return HyperbolicTanOperator::create();
    case QVCalculatorOperatorTypeArcSin:
        return ArcSinOperator::create();
    case QVCalculatorOperatorTypeArcCos:
        return ArcCosOperator::create();
    case QVCalculatorOperatorTypeArcTan:
        return ArcTanOperator::create();
    case QVCalculatorOperatorTypeArcHyperbolicSin:
        return ArcHyperbolicSinOperator::create();
    case QVCalculatorOperatorTypeArcHyperbolicCos:
        return ArcHyperbolicCosOperator::create();
    case QVCalculatorOperatorTypeArcHyperbolicTan:
        return ArcHyperbolicTanOperator::create();
    case QVCalculatorOperatorTypeSquareRoot:
        return SquareRootOperator::create();
    case QVCalculatorOperatorTypeCubicRoot:
        return CubicRootOperator::create();
    case QVCalculatorOperatorTypeNthRoot:
        return NthRootOperator::create();
    case QVCalculatorOperatorTypeSquare:
        return SquareOperator::create();
    case QVCalculatorOperatorTypeCubic:
        return CubicOperator::create();
    case QVCalculatorOperatorTypeNthExponent:
        return NthExponentOperator::create();
    case QVCalculatorOperatorTypePowerOfTen:
        return PowerOfTenOperator::create();
    case QVCalculatorOperatorTypePowerOfE:
        return PowerOfEOperator::create();
    case QVCalculatorOperatorTypePowerOfTwo:
        return PowerOfTwoOperator::create();
    case QVCalculatorOperatorTypeEngineeringExponent:
        return EngineeringExponentOperator::create();
    case QVCalculatorOperatorTypeNaturalLogarithm:
        return NaturalLogarithmOperator::create();
    case QVCalculatorOperatorTypeCommonLogarithm:
        return CommonLogarithmOperator::create();
    case QVCalculatorOperatorTypeBinaryLogarithm:
        return BinaryLogarithmOperator::create();
    case QVCalculatorOperatorTypeMultiplicativeInverse:
        return MultiplicativeInverseOperator::create();
    case QVCalculatorOperatorTypeFactorial:
        return FactorialOperator::create();
    // Not an operator key: no item.
    case QVCalculatorOperatorTypeMemoryClear:
    case QVCalculatorOperatorTypeMemoryAddition:
    case QVCalculatorOperatorTypeMemorySubtraction:
    case QVCalculatorOperatorTypeMemoryRead:
    case QVCalculatorOperatorTypeSwitch2nd:
    case QVCalculatorOperatorTypeSwitchToRad:
    case QVCalculatorOperatorTypeSwitchToDeg:
    case QVCalculatorOperatorTypeNumberInput:
    case QVCalculatorOperatorTypeAllClear:
    case QVCalculatorOperatorTypeResult:
    // Stays in the null group although there is a percentage class: PercentageOperator reports the
    // plain percentage as its type, not this one.
    case QVCalculatorOperatorTypeAdditivePercentage:
    case QVCalculatorOperatorTypeConstantPi:
    case QVCalculatorOperatorTypeConstantNaturalExponent:
    case QVCalculatorOperatorTypeConstantRandom:
    case QVCalculatorOperatorTypeDigitZero:
    case QVCalculatorOperatorTypeDigitOne:
    case QVCalculatorOperatorTypeDigitTwo:
    case QVCalculatorOperatorTypeDigitThree:
    case QVCalculatorOperatorTypeDigitFour:
    case QVCalculatorOperatorTypeDigitFive:
    case QVCalculatorOperatorTypeDigitSix:
    case QVCalculatorOperatorTypeDigitSeven:
    case QVCalculatorOperatorTypeDigitEight:
    case QVCalculatorOperatorTypeDigitNine:
    case QVCalculatorOperatorTypeBackspace:
    case QVCalculatorOperatorTypeDigitClear:
    case QVCalculatorOperatorTypeDigitDot:
    case QVCalculatorOperatorTypeDigitNegative:
    case QVCalculatorOperatorTypeTripleZero:
    case QVCalculatorOperatorTypeDoubleZero:
    case QVCalculatorOperatorTypeEditLeft:
    case QVCalculatorOperatorTypeEditRight:
    case QVCalculatorOperatorTypeNone:
    case QVCalculatorOperatorTypeArrowRight:
    case QVCalculatorOperatorTypeArrowLeft:
    case QVCalculatorOperatorTypeArrowRightLeft:
    case QVCalculatorOperatorTypeArrowUpDown:
        // Naming these types one by one, instead of leaving them to the return below, keeps the
        // compiler's check for forgotten types useful.
        return nullptr;
    }
    // A variable of the enum type can hold a number that no enumerator names; the switch then
    // matches nothing and control arrives here. Without this return the function would end without
    // a value, which is undefined behaviour. The caller sees the same null as for a non-operator
    // key and cannot tell the two apart.
    return nullptr; // a raw value outside the types
}

} // namespace Abacor
