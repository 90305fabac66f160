/*
 * Works out the sign and value of a numerator and denominator kept apart, and converts them to an
 * operand or to keyed form. Sign and value both test for not-a-number first, and a failed division
 * ends as not-a-number too, so callers test the value instead of catching an exception.
 */
#include "FractionAbacor/Model/Fraction.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/Decimal/NSExceptionCatcher.h"
#include "FractionAbacor/Engine/ImproperFractionsRectifier/ImproperFractionsRectifier.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

namespace Abacor {

using Foundation::DecimalNumber;

const Fraction& Fraction::notANumber()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Fraction value(DecimalNumber::notANumber(), DecimalNumber::notANumber());
    return value;
}

bool Fraction::isNotANumber() const
{
    return Abacor::isNotANumber(m_numerator) || Abacor::isNotANumber(m_denominator);
}

bool Fraction::isNegative() const
{
    if (isNotANumber())
        return false;
    // Two signs cancel: -1/2 is negative, -1/-2 is not.
    return Abacor::isNegative(m_numerator) != Abacor::isNegative(m_denominator);
}

DecimalNumber Fraction::numberValue() const
{
    if (isNotANumber() || m_denominator.isZero())
        return DecimalNumber::notANumber();
    try {
        return NSExceptionCatcher::catch_([&] { return m_numerator.dividing(m_denominator); });
    } catch (const std::exception&) {
        return DecimalNumber::notANumber();
    }
}

FractionOperand Fraction::fractionOperand() const
{
    FractionOperand operand(*this);
    // An empty result means there is nothing to replace, and the operand built from this fraction
    // is returned unchanged.
    if (auto rectified = ImproperFractionsRectifier::rectify(operand))
        return *rectified;
    return operand;
}

std::string Fraction::debugDescription() const
{
    return "Fraction: numerator: " + m_numerator.description()
        + ", denominator: " + m_denominator.description();
}

void Fraction::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    // Each key has its own try, so a numerator that cannot be written does not keep the
    // denominator out. An object lacking either key cannot be read back by decode().
    try {
        encoder.encode(numeratorKey, m_numerator);
    } catch (const Foundation::EncodingError&) { }
    try {
        encoder.encode(denominatorKey, m_denominator);
    } catch (const Foundation::EncodingError&) { }
}

Fraction Fraction::decode(const Foundation::Decoder& decoder)
{
    return Fraction(
        decoder.decode<DecimalNumber>(numeratorKey), decoder.decode<DecimalNumber>(denominatorKey));
}

} // namespace Abacor
