/*
 * Turns a calculator key type into its name as text, by position in a constant table. The lookup
 * first has isQVCalculatorOperatorType confirm that the value falls inside the table, then reads
 * the entry at that index; other values get entry 0. Nothing here changes after compilation, so
 * calls need no order and no locking. Only position ties a name to its type, so the strings have
 * to stand in the order of the enumerators in the header.
 */
#include "Abacor/Sources/Engine/Core/QVCalculatorOperatorType.h"

#include <array>

namespace Abacor {

namespace {

// Indexed by value.
constexpr auto s_names = std::to_array<std::string_view>({
    "QVCalculatorOperatorTypeMemoryClear",
    "QVCalculatorOperatorTypeMemoryAddition",
    "QVCalculatorOperatorTypeMemorySubtraction",
    "QVCalculatorOperatorTypeMemoryRead",
    "QVCalculatorOperatorTypeSwitch2nd",
    "QVCalculatorOperatorTypeSwitchToRad",
    "QVCalculatorOperatorTypeSwitchToDeg",
    "QVCalculatorOperatorTypeParenthesesOpen",
    "QVCalculatorOperatorTypeParenthesesClose",
    "QVCalculatorOperatorTypeNumberInput",
    "QVCalculatorOperatorTypeAllClear",
    "QVCalculatorOperatorTypeAddition",
    "QVCalculatorOperatorTypeSubtraction",
    "QVCalculatorOperatorTypeMultiplication",
    "QVCalculatorOperatorTypeDivision",
    "QVCalculatorOperatorTypeResult",
    "QVCalculatorOperatorTypePercentage",
    "QVCalculatorOperatorTypeAdditivePercentage",
    "QVCalculatorOperatorTypeSin",
    "QVCalculatorOperatorTypeCos",
    "QVCalculatorOperatorTypeTan",
    "QVCalculatorOperatorTypeHyperbolicSin",
    "QVCalculatorOperatorTypeHyperbolicCos",
    "QVCalculatorOperatorTypeHyperbolicTan",
    "QVCalculatorOperatorTypeArcSin",
    "QVCalculatorOperatorTypeArcCos",
    "QVCalculatorOperatorTypeArcTan",
    "QVCalculatorOperatorTypeArcHyperbolicSin",
    "QVCalculatorOperatorTypeArcHyperbolicCos",
    "QVCalculatorOperatorTypeArcHyperbolicTan",
    "QVCalculatorOperatorTypeSquareRoot",
    "QVCalculatorOperatorTypeCubicRoot",
    "QVCalculatorOperatorTypeNthRoot",
    "QVCalculatorOperatorTypeSquare",
    "QVCalculatorOperatorTypeCubic",
    "QVCalculatorOperatorTypeNthExponent",
    "QVCalculatorOperatorTypePowerOfTen",
    "QVCalculatorOperatorTypePowerOfE",
    "QVCalculatorOperatorTypePowerOfTwo",
    "QVCalculatorOperatorTypeEngineeringExponent",
    "QVCalculatorOperatorTypeNaturalLogarithm",
    "QVCalculatorOperatorTypeCommonLogarithm",
    "QVCalculatorOperatorTypeBinaryLogarithm",
    "QVCalculatorOperatorTypeMultiplicativeInverse",
    "QVCalculatorOperatorTypeFactorial",
    "QVCalculatorOperatorTypeConstantPi",
    "QVCalculatorOperatorTypeConstantNaturalExponent",
    "QVCalculatorOperatorTypeConstantRandom",
    "QVCalculatorOperatorTypeDigitZero",
    "QVCalculatorOperatorTypeDigitOne",
    "QVCalculatorOperatorTypeDigitTwo",
    "QVCalculatorOperatorTypeDigitThree",
    "QVCalculatorOperatorTypeDigitFour",
    "QVCalculatorOperatorTypeDigitFive",
    "QVCalculatorOperatorTypeDigitSix",
    "QVCalculatorOperatorTypeDigitSeven",
    "QVCalculatorOperatorTypeDigitEight",
    "QVCalculatorOperatorTypeDigitNine",
    "QVCalculatorOperatorTypeBackspace",
    "QVCalculatorOperatorTypeDigitClear",
    "QVCalculatorOperatorTypeDigitDot",
    "QVCalculatorOperatorTypeDigitNegative",
    "QVCalculatorOperatorTypeTripleZero",
    "QVCalculatorOperatorTypeDoubleZero",
    "QVCalculatorOperatorTypeEditLeft",
    "QVCalculatorOperatorTypeEditRight",
    "QVCalculatorOperatorTypeNone",
    "QVCalculatorOperatorTypeArrowRight",
    "QVCalculatorOperatorTypeArrowLeft",
    "QVCalculatorOperatorTypeArrowRightLeft",
    "QVCalculatorOperatorTypeArrowUpDown",
});
// Compares the number of entries only: the highest value 70 plus 1 asks for 71 names. Two names in
// swapped places would still compile, so a new name has to go in at the position of its value.
static_assert(s_names.size() == QVCalculatorOperatorTypeCount, "a name for every type");

} // namespace

// The view points at a string literal, so it needs no copy and no owner.
std::string_view QVCalculatorOperatorTypeToString(QVCalculatorOperatorType type) noexcept
{
    // The index operator of the array does no range check, so values such as -1 or 71 have to be
    // turned away first. A caller cannot tell such a value from a real 0 by the returned text.
    if (!isQVCalculatorOperatorType(type))
        return s_names[0];
    // The cast keeps the value because it is within 0 to 70 here; 15, for example, reads the
    // sixteenth entry, "QVCalculatorOperatorTypeResult".
    return s_names[static_cast<std::size_t>(type)];
}

} // namespace Abacor
