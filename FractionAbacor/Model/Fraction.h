#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "Platform/Foundation/Decimal/DecimalNumber.h"

#include <string>
#include <string_view>

namespace Abacor {

class FractionOperand;

// One numerator over one denominator, in exact decimals. Either part may carry the sign; nothing
// is reduced, so 1/2 and 2/4 are different fractions.
class ABACOR_EXPORT Fraction {
public:
    static constexpr std::string_view numeratorKey = "numerator";
    static constexpr std::string_view denominatorKey = "denominator";

    constexpr Fraction(Foundation::DecimalNumber numerator, Foundation::DecimalNumber denominator)
        : m_numerator(numerator)
        , m_denominator(denominator)
    { }

    // Both parts not-a-number.
    static const Fraction& notANumber();

    constexpr const Foundation::DecimalNumber& numerator() const noexcept { return m_numerator; }
    constexpr const Foundation::DecimalNumber& denominator() const noexcept { return m_denominator; }

    bool isNotANumber() const;
    // Exactly one part below zero; false when either part is not-a-number.
    bool isNegative() const;
    // numerator / denominator; not-a-number when a part is, when the denominator is zero or when the
    // division fails.
    Foundation::DecimalNumber numberValue() const;
    // The fraction as a mixed operand: rectified when it is improper and can be, else as it is.
    FractionOperand fractionOperand() const;

    constexpr bool operator==(const Fraction&) const = default;

    // "Fraction: numerator: <n>, denominator: <d>".
    std::string debugDescription() const;

    // Writes both keys; a key that fails to write is left out, so encoding never fails.
    void encode(Foundation::Encoder& encoder) const;
    // Both keys are required: a missing one throws Foundation::DecodingError.
    static Fraction decode(const Foundation::Decoder& decoder);

private:
    Foundation::DecimalNumber m_numerator;
    Foundation::DecimalNumber m_denominator;
};

} // namespace Abacor
