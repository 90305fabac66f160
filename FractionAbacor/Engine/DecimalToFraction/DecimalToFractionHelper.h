#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/Fraction.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

namespace Abacor {

// Finds a fraction close to a number by continued fractions: the first convergent h/k whose
// remaining part f satisfies precision x k x k >= f. With the precision 0.000001, 0.5 gives 1/2,
// 0.333333 gives 1/3, 2.75 gives 11/4 and -2.5 gives -5/2; with precision 0, 0.125 gives 1/8.
// Partial quotients are floored (toward negative infinity). At most 200 terms are taken; after the
// last one its convergent is the result.
class ABACOR_EXPORT DecimalToFractionHelper {
public:
    DecimalToFractionHelper() = delete;

    static constexpr int maximumSteps = 200;

    // In exact decimal arithmetic. A not-a-number number or precision, or a decimal failure (an
    // overflow of the terms), gives Fraction::notANumber().
    static Fraction approximation(
        const Foundation::DecimalNumber& number, const Foundation::DecimalNumber& precision);

    // In floating point with 64-bit integer terms. A number or precision that is not finite, or a
    // term beyond 64 bits, gives Fraction::notANumber().
    static Fraction approximation(double number, double precision);
};

} // namespace Abacor
