#pragma once

#include "Abacor/AbacorExport.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "Platform/Foundation/Coding/Decoder.h"

#include <optional>
#include <string_view>

namespace Abacor {

// The value form of an operand, in which results are computed and stored. Equal operands have equal
// values: 1 1/2 equals 3/2.
class ABACOR_EXPORT FractionOperand final : public FractionOperandType {
public:
    static constexpr std::string_view integerKey = "integer";
    static constexpr std::string_view numeratorKey = "numerator";
    static constexpr std::string_view denominatorKey = "denominator";
    static constexpr std::string_view isNegativeKey = "isNegative";

    // Stores the four values unchanged.
    FractionOperand(std::optional<Foundation::DecimalNumber> integer,
        std::optional<Foundation::DecimalNumber> numerator,
        std::optional<Foundation::DecimalNumber> denominator, bool isNegative);
    // From signed parts: each present part as its magnitude, negative when an odd number of them
    // are below zero. Every arithmetic result is made this way.
    static FractionOperand withPossibleNegativeInteger(std::optional<Foundation::DecimalNumber> integer,
        std::optional<Foundation::DecimalNumber> numerator,
        std::optional<Foundation::DecimalNumber> denominator);
    // The fraction's magnitudes without a whole part, negative when exactly one part is;
    // notANumber() when a part is not-a-number.
    explicit FractionOperand(const Fraction& fraction);

    FractionOperand(const FractionOperand&) = default;
    FractionOperand& operator=(const FractionOperand&) = default;

    // The failure value: a not-a-number whole part, nothing else, not negative.
    static const FractionOperand& notANumber();

    std::optional<Foundation::DecimalNumber> integer() const override { return m_integer; }
    std::optional<Foundation::DecimalNumber> numerator() const override { return m_numerator; }
    std::optional<Foundation::DecimalNumber> denominator() const override { return m_denominator; }
    bool isNegative() const override { return m_isNegative; }
    bool hasValues(FractionOperandPart part) const override;

    // By value (numberValue).
    bool operator==(const FractionOperand& other) const;

    // All four keys, an absent part as nil; a field that fails to write is skipped, so encoding
    // never fails.
    void encode(Foundation::Encoder& encoder) const override;
    // A missing or nil part is absent; "isNegative" is required (missing: a thrown
    // Foundation::DecodingError).
    static FractionOperand decode(const Foundation::Decoder& decoder);

private:
    std::optional<Foundation::DecimalNumber> m_integer;
    std::optional<Foundation::DecimalNumber> m_numerator;
    std::optional<Foundation::DecimalNumber> m_denominator;
    bool m_isNegative;
};

} // namespace Abacor
