/*
 * Keeps an operand as three lists of typed digits plus a sign and computes its number parts from
 * them on each read. Nothing is cached, so an edit through a setter shows in the next integer(),
 * numerator() or denominator(), and in the queries of the base class built on those. create() is
 * the one way in, also for decode, which keeps each instance owned by a shared pointer, as
 * shared_from_this() needs.
 */
#include "FractionAbacor/Model/FractionOperandMutable.h"

#include <string>

namespace Abacor {

using Foundation::DecimalNumber;

namespace {

// The digits written one after the other and read as a decimal number; none for no digits.
std::optional<DecimalNumber> partValue(const FractionOperandMutable::Digits& digits)
{
    // An empty list must stay apart from a typed zero: no digits is an absent part, while the
    // single digit zero is a present part with the value 0.
    if (digits.empty())
        return std::nullopt;
    std::string text;
    text.reserve(digits.size());
    // Relies on each raw value being 0 to 9, so that adding it to '0' gives the matching
    // character: one, two, five become "125".
    for (auto digit : digits)
        text.push_back(static_cast<char>('0' + Swift::rawValue(digit)));
    return DecimalNumber(std::string_view(text));
}

} // namespace

std::shared_ptr<FractionOperandMutable> FractionOperandMutable::create()
{
    return create({}, {}, {}, false);
}

std::shared_ptr<FractionOperandMutable> FractionOperandMutable::create(
    Digits integerDigits, Digits numeratorDigits, Digits denominatorDigits, bool isNegative)
{
    // make_shared needs a public constructor; the private Token type keeps other code from calling
    // it and putting an operand on the stack, without an owning shared pointer.
    return std::make_shared<FractionOperandMutable>(Token {}, std::move(integerDigits),
        std::move(numeratorDigits), std::move(denominatorDigits), isNegative);
}

FractionOperandMutable::FractionOperandMutable(
    Token, Digits integerDigits, Digits numeratorDigits, Digits denominatorDigits, bool isNegative)
    : m_integerDigits(std::move(integerDigits))
    , m_numeratorDigits(std::move(numeratorDigits))
    , m_denominatorDigits(std::move(denominatorDigits))
    , m_isNegative(isNegative)
{ }

const FractionOperandMutable::Digits& FractionOperandMutable::digits(FractionOperandPart part) const noexcept
{
    switch (part) {
    case FractionOperandPart::integer:
        return m_integerDigits;
    case FractionOperandPart::numerator:
        return m_numeratorDigits;
    case FractionOperandPart::denominator:
        return m_denominatorDigits;
    }
    // Reached only by a value outside the enum; it gives the function a result on every path.
    return m_integerDigits;
}

void FractionOperandMutable::setDigits(FractionOperandPart part, Digits digits)
{
    switch (part) {
    case FractionOperandPart::integer:
        m_integerDigits = std::move(digits);
        break;
    case FractionOperandPart::numerator:
        m_numeratorDigits = std::move(digits);
        break;
    case FractionOperandPart::denominator:
        m_denominatorDigits = std::move(digits);
        break;
    }
}

std::optional<DecimalNumber> FractionOperandMutable::integer() const
{
    return partValue(m_integerDigits);
}

std::optional<DecimalNumber> FractionOperandMutable::numerator() const
{
    return partValue(m_numeratorDigits);
}

std::optional<DecimalNumber> FractionOperandMutable::denominator() const
{
    return partValue(m_denominatorDigits);
}

bool FractionOperandMutable::operator==(const FractionOperandMutable& other) const
{
    // Compares values, not typed digits: zero, seven equals seven, and an operand without digits
    // equals one holding a zero, since both have the value 0.
    return numberValue() == other.numberValue();
}

// Writes the digits instead of the derived numbers, so leading zeros and half-typed fractions
// survive a round trip.
void FractionOperandMutable::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(integerDigitsKey, m_integerDigits);
    encoder.encode(numeratorDigitsKey, m_numeratorDigits);
    encoder.encode(denominatorDigitsKey, m_denominatorDigits);
    encoder.encode(isNegativeKey, m_isNegative);
}

std::shared_ptr<FractionOperandMutable> FractionOperandMutable::decode(const Foundation::Decoder& decoder)
{
    // All four fields are read before the object is made, so a throw here leaves no partly filled
    // operand behind.
    Digits integerDigits = decoder.decode<Digits>(integerDigitsKey);
    Digits numeratorDigits = decoder.decode<Digits>(numeratorDigitsKey);
    Digits denominatorDigits = decoder.decode<Digits>(denominatorDigitsKey);
    bool isNegative = decoder.decode<bool>(isNegativeKey);
    return create(
        std::move(integerDigits), std::move(numeratorDigits), std::move(denominatorDigits), isNegative);
}

} // namespace Abacor
