#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace Abacor {

// Reduces fractions to lowest terms, on any finite decimals (1.5/3 reduces by 1.5 to 1/2).
class ABACOR_EXPORT FractionSimplifier {
public:
    // The reduced fraction and the number both parts were divided by.
    class ABACOR_EXPORT Result {
    public:
        static constexpr std::string_view factorKey = "factor";
        static constexpr std::string_view resultKey = "result";

        Result(Foundation::DecimalNumber factor, Fraction result)
            : m_factor(factor)
            , m_result(result)
        { }

        const Foundation::DecimalNumber& factor() const noexcept { return m_factor; }
        const Fraction& result() const noexcept { return m_result; }

        // The reduced fraction's magnitudes without a whole part (not made mixed), negative when
        // exactly one part is below zero.
        FractionOperand fractionOperand() const;

        bool operator==(const Result&) const = default;

        // "Simplification factor <factor>\nResult: " and the fraction's debug text.
        std::string debugDescription() const;

        void encode(Foundation::Encoder& encoder) const;
        // Both keys are required (missing: a thrown Foundation::DecodingError); encoding cannot fail.
        static Result decode(const Foundation::Decoder& decoder);

    private:
        Foundation::DecimalNumber m_factor;
        Fraction m_result;
    };

    FractionSimplifier() = delete;

    // The fraction in lowest terms, the sign on the numerator and the denominator positive:
    // 4/6 and -4/-6 give factor 2 and 2/3, 5/-10 gives factor 5 and -1/2, 0/7 gives factor 7 and
    // 0/1. Nothing when there is nothing to reduce: the parts have no common factor but 1, a part is
    // not-a-number, or the denominator is zero. A failure inside gives a not-a-number factor and
    // Fraction::notANumber().
    static std::optional<Result> reduceToLowestTerm(const Fraction& fraction);

    // Euclid's algorithm with the remainder of the division truncated toward zero, on any finite
    // decimals: 1.5 and 3 give 1.5; x and 0 give |x|. Remainders are exact, also where the
    // quotient has more than 38 digits (10^40 and 3 give 1). A not-a-number operand (or a
    // remainder that cannot be computed exactly) gives not-a-number. At most 200 steps are taken; after the
    // last one the divisor it reached is the result.
    static Foundation::DecimalNumber greatestCommonDivisor(
        const Foundation::DecimalNumber& x, const Foundation::DecimalNumber& y);

    static constexpr int maximumSteps = 200;
};

} // namespace Abacor
