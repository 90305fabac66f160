#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

namespace Abacor {

class QVAbacorState;

// The percentage tools beside the keypad. Every step is the binary operation of the standard operator
// classes (so a division by zero, or any trapped failure, is not-a-number), and every result is rounded
// half away from zero to the state's numberOfDecimalPlaces. Nothing is thrown or logged: a failure at
// any step gives not-a-number. Stateless; any thread.
class ABACOR_EXPORT PercentageCalculator {
public:
    PercentageCalculator() = delete;

    // of x (percentage / 100).
    static Foundation::DecimalNumber calculate(const Foundation::DecimalNumber& percentage,
        const Foundation::DecimalNumber& of, const QVAbacorState& engineState);
    // (afterValue - beforeValue) / |beforeValue| x 100; a zero beforeValue gives not-a-number.
    static Foundation::DecimalNumber calculatePercentageChange(const Foundation::DecimalNumber& beforeValue,
        const Foundation::DecimalNumber& afterValue, const QVAbacorState& engineState);
    // of / (by / 100): the whole of which `of` is `by` percent; a zero `by` gives not-a-number.
    static Foundation::DecimalNumber calculateDivisionProduct(const Foundation::DecimalNumber& of,
        const Foundation::DecimalNumber& by, const QVAbacorState& engineState);
    // partValue / wholeValue x 100; a zero whole gives not-a-number.
    static Foundation::DecimalNumber calculatePercentageOfAPartValue(
        const Foundation::DecimalNumber& partValue, const Foundation::DecimalNumber& wholeValue,
        const QVAbacorState& engineState);
    // of + of x (by / 100).
    static Foundation::DecimalNumber calculateIncrement(const Foundation::DecimalNumber& of,
        const Foundation::DecimalNumber& by, const QVAbacorState& engineState);
    // of - of x (by / 100).
    static Foundation::DecimalNumber calculateDecrement(const Foundation::DecimalNumber& of,
        const Foundation::DecimalNumber& by, const QVAbacorState& engineState);
    // |value1 - value2| / ((value1 + value2) / 2) x 100, only for two positive values (otherwise
    // not-a-number, unrounded).
    static Foundation::DecimalNumber calculatePercentageDifference(const Foundation::DecimalNumber& value1,
        const Foundation::DecimalNumber& value2, const QVAbacorState& engineState);
};

} // namespace Abacor
