/*
 * Stores an operand as an optional whole part, numerator and denominator with a separate sign
 * flag, and codes it key by key. Fractions come in through withPossibleNegativeInteger(), which
 * moves the signs of the parts into the flag. The four-argument constructor and decode() do not do
 * this, so a negative part given there stays negative.
 */
#include "FractionAbacor/Model/FractionOperand.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

namespace Abacor {

using Foundation::DecimalNumber;
using OptionalDecimal = std::optional<DecimalNumber>;

FractionOperand::FractionOperand(
    OptionalDecimal integer, OptionalDecimal numerator, OptionalDecimal denominator, bool isNegative)
    : m_integer(integer)
    , m_numerator(numerator)
    , m_denominator(denominator)
    , m_isNegative(isNegative)
{ }

// Counts the negative parts while taking their absolute values; an odd count makes the operand
// negative. Whole -1, numerator -1 and denominator 2 count two, which gives a positive 1 1/2.
FractionOperand FractionOperand::withPossibleNegativeInteger(
    OptionalDecimal integer, OptionalDecimal numerator, OptionalDecimal denominator)
{
    int negativeParts = 0;
    auto magnitude = [&](const OptionalDecimal& part) -> OptionalDecimal {
        // An absent part stays absent and does not count towards the sign.
        if (!part)
            return std::nullopt;
        if (Abacor::isNegative(*part))
            ++negativeParts;
        return absoluteValue(*part);
    };
    // Computed as separate statements because negativeParts must be complete before it is read,
    // and the order in which call arguments are evaluated is not fixed.
    OptionalDecimal i = magnitude(integer);
    OptionalDecimal n = magnitude(numerator);
    OptionalDecimal d = magnitude(denominator);
    return FractionOperand(i, n, d, negativeParts % 2 == 1);
}

// When either part is not-a-number, the operand holds not-a-number as its whole part and has no
// numerator or denominator.
FractionOperand::FractionOperand(const Fraction& fraction)
    : FractionOperand(fraction.isNotANumber()
            ? notANumber()
            : withPossibleNegativeInteger(std::nullopt, fraction.numerator(), fraction.denominator()))
{ }

const FractionOperand& FractionOperand::notANumber()
{
    static const FractionOperand value(DecimalNumber::notANumber(), std::nullopt, std::nullopt, false);
    return value;
}

bool FractionOperand::hasValues(FractionOperandPart part) const
{
    switch (part) {
    case FractionOperandPart::integer:
        return m_integer.has_value();
    case FractionOperandPart::numerator:
        return m_numerator.has_value();
    case FractionOperandPart::denominator:
        return m_denominator.has_value();
    }
    return false;
}

bool FractionOperand::operator==(const FractionOperand& other) const
{
    // Compares values and not parts, so operands written differently can be equal.
    return numberValue() == other.numberValue();
}

void FractionOperand::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    // Catches per key, so a part that cannot be written is left out and the remaining keys still
    // follow.
    auto write = [&](std::string_view key, const auto& value) {
        try {
            encoder.encode(key, value);
        } catch (const Foundation::EncodingError&) { }
    };
    write(integerKey, m_integer);
    write(numeratorKey, m_numerator);
    write(denominatorKey, m_denominator);
    write(isNegativeKey, m_isNegative);
}

FractionOperand FractionOperand::decode(const Foundation::Decoder& decoder)
{
    OptionalDecimal integer = decoder.decodeIfPresent<DecimalNumber>(integerKey);
    OptionalDecimal numerator = decoder.decodeIfPresent<DecimalNumber>(numeratorKey);
    OptionalDecimal denominator = decoder.decodeIfPresent<DecimalNumber>(denominatorKey);
    // Unlike the three parts, the sign is required: without it decoding throws.
    bool isNegative = decoder.decode<bool>(isNegativeKey);
    return FractionOperand(integer, numerator, denominator, isNegative);
}

} // namespace Abacor
