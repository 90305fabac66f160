#pragma once

#include "Abacor/AbacorExport.h"

#include <cstdint>
#include <string_view>

namespace Abacor {

// Every key of the keypad and every kind of equation item. A plain integer enumeration of the
// machine's word size: values outside 0...70 travel through unchanged (a host may send any value),
// and every place that branches on a type has its answer for them.
//
// Items of an equation carry 7 and 8 (parentheses), 9 (numbers, constants included), 11-14, 16 and
// 18-44 (operators), 17 (the additive percentage the reducer makes) and 15 (the "=" shown after a
// closed equation); the other values are keys that act on the engine, the number or the cursor.
enum QVCalculatorOperatorType : std::int64_t {
    QVCalculatorOperatorTypeMemoryClear = 0,
    QVCalculatorOperatorTypeMemoryAddition = 1,
    QVCalculatorOperatorTypeMemorySubtraction = 2,
    QVCalculatorOperatorTypeMemoryRead = 3,
    QVCalculatorOperatorTypeSwitch2nd = 4,
    QVCalculatorOperatorTypeSwitchToRad = 5,
    QVCalculatorOperatorTypeSwitchToDeg = 6,
    QVCalculatorOperatorTypeParenthesesOpen = 7,
    QVCalculatorOperatorTypeParenthesesClose = 8,
    QVCalculatorOperatorTypeNumberInput = 9,
    QVCalculatorOperatorTypeAllClear = 10,
    QVCalculatorOperatorTypeAddition = 11,
    QVCalculatorOperatorTypeSubtraction = 12,
    QVCalculatorOperatorTypeMultiplication = 13,
    QVCalculatorOperatorTypeDivision = 14,
    QVCalculatorOperatorTypeResult = 15,
    QVCalculatorOperatorTypePercentage = 16,
    QVCalculatorOperatorTypeAdditivePercentage = 17,
    QVCalculatorOperatorTypeSin = 18,
    QVCalculatorOperatorTypeCos = 19,
    QVCalculatorOperatorTypeTan = 20,
    QVCalculatorOperatorTypeHyperbolicSin = 21,
    QVCalculatorOperatorTypeHyperbolicCos = 22,
    QVCalculatorOperatorTypeHyperbolicTan = 23,
    QVCalculatorOperatorTypeArcSin = 24,
    QVCalculatorOperatorTypeArcCos = 25,
    QVCalculatorOperatorTypeArcTan = 26,
    QVCalculatorOperatorTypeArcHyperbolicSin = 27,
    QVCalculatorOperatorTypeArcHyperbolicCos = 28,
    QVCalculatorOperatorTypeArcHyperbolicTan = 29,
    QVCalculatorOperatorTypeSquareRoot = 30,
    QVCalculatorOperatorTypeCubicRoot = 31,
    QVCalculatorOperatorTypeNthRoot = 32,
    QVCalculatorOperatorTypeSquare = 33,
    QVCalculatorOperatorTypeCubic = 34,
    QVCalculatorOperatorTypeNthExponent = 35,
    QVCalculatorOperatorTypePowerOfTen = 36,
    QVCalculatorOperatorTypePowerOfE = 37,
    QVCalculatorOperatorTypePowerOfTwo = 38,
    QVCalculatorOperatorTypeEngineeringExponent = 39,
    QVCalculatorOperatorTypeNaturalLogarithm = 40,
    QVCalculatorOperatorTypeCommonLogarithm = 41,
    QVCalculatorOperatorTypeBinaryLogarithm = 42,
    QVCalculatorOperatorTypeMultiplicativeInverse = 43,
    QVCalculatorOperatorTypeFactorial = 44,
    // Keys of the constants; also the numberType of the number item a constant becomes.
    QVCalculatorOperatorTypeConstantPi = 45,
    QVCalculatorOperatorTypeConstantNaturalExponent = 46,
    QVCalculatorOperatorTypeConstantRandom = 47,
    QVCalculatorOperatorTypeDigitZero = 48,
    QVCalculatorOperatorTypeDigitOne = 49,
    QVCalculatorOperatorTypeDigitTwo = 50,
    QVCalculatorOperatorTypeDigitThree = 51,
    QVCalculatorOperatorTypeDigitFour = 52,
    QVCalculatorOperatorTypeDigitFive = 53,
    QVCalculatorOperatorTypeDigitSix = 54,
    QVCalculatorOperatorTypeDigitSeven = 55,
    QVCalculatorOperatorTypeDigitEight = 56,
    QVCalculatorOperatorTypeDigitNine = 57,
    QVCalculatorOperatorTypeBackspace = 58,
    QVCalculatorOperatorTypeDigitClear = 59,
    QVCalculatorOperatorTypeDigitDot = 60,
    QVCalculatorOperatorTypeDigitNegative = 61,
    QVCalculatorOperatorTypeTripleZero = 62,
    QVCalculatorOperatorTypeDoubleZero = 63,
    QVCalculatorOperatorTypeEditLeft = 64,
    QVCalculatorOperatorTypeEditRight = 65,
    QVCalculatorOperatorTypeNone = 66,
    QVCalculatorOperatorTypeArrowRight = 67,
    QVCalculatorOperatorTypeArrowLeft = 68,
    QVCalculatorOperatorTypeArrowRightLeft = 69,
    QVCalculatorOperatorTypeArrowUpDown = 70,
};

// How many types there are: the values 0 ..< QVCalculatorOperatorTypeCount. A new type goes last
// and moves this count; every table by type is checked against it when it compiles, and a switch
// over a type names every case (no `default:`), so the compiler names each place the new type must
// reach. A switch handles the raw values outside the enumeration before it.
inline constexpr std::int64_t QVCalculatorOperatorTypeCount = QVCalculatorOperatorTypeArrowUpDown + 1;

// Whether a raw value is one of the types above.
constexpr bool isQVCalculatorOperatorType(std::int64_t value) noexcept
{
    return value >= 0 && value < QVCalculatorOperatorTypeCount;
}

// The name of a type, as written above ("QVCalculatorOperatorTypeArrowUpDown" for 70). Every value
// without a name of its own (below 0 or above 70) gives the name of 0,
// "QVCalculatorOperatorTypeMemoryClear". The text is a constant of the program.
ABACOR_EXPORT std::string_view QVCalculatorOperatorTypeToString(QVCalculatorOperatorType type) noexcept;

} // namespace Abacor
