/*
 * Keeps a decimal number that is edited digit by digit: integer digits, fractional digits and a
 * sign, next to the value they spell. An edit changes the lists or the sign and then calls merge,
 * which rebuilds the value from them. Construction from a value works the other way and lazily:
 * the digits are marked as pending, and edits split them out before touching the lists.
 * Comparison, encoding and the integer digit count work without the lists.
 */
#include "Abacor/NumberInput/EditableDecimal.h"

#include "Abacor/Decimal/DecimalNumberExtension.h"
#include "Abacor/NumberInput/DecimalNumberDigitsMerger.h"
#include "Abacor/NumberInput/DecimalNumberDigitsSplitter.h"
#include "Platform/Foundation/Decimal/DecimalNumberCodable.h"

#include <algorithm>

namespace Abacor {

namespace {

// Digits are typed one at a time: a list takes room for a display's worth at its first digit
// rather than growing by doubling from one.
void reserveForTyping(EditableDecimal::Digits& digits)
{
    constexpr std::size_t typicalLength = 16;
    // clear() on a vector keeps its capacity, so this reserves for a list that has never held
    // storage.
    if (digits.capacity() == 0)
        digits.reserve(typicalLength);
}

} // namespace

EditableDecimal::EditableDecimal() = default;

EditableDecimal::EditableDecimal(const Foundation::DecimalNumber& value)
{
    // Not-a-number has no digits to split, so nothing is marked as pending.
    if (value.isNaN()) {
        m_decimalNumber = value;
        return;
    }
    // The digits are those of the value's exact text, so merging them would give the value back:
    // take it as it is and split it when the digits are first needed.
    m_decimalNumber = value;
    m_sign = value.isSignMinus() ? Swift::FloatingPointSign::minus : Swift::FloatingPointSign::plus;
    m_digitsPending = true;
}

// Fills the lists from the value. The sign is not taken from the split, because the constructor
// has already set it.
void EditableDecimal::splitDigits() const
{
    m_digitsPending = false;
    if (auto split = DecimalNumberDigitsSplitter::split(m_decimalNumber)) {
        m_integerDigits = std::move(split->integerDigits);
        m_fractionalDigits = std::move(split->fractionalDigits);
    }
}

std::int64_t EditableDecimal::valueIntegerDigitCount() const
{
    char digits[Foundation::DecimalNumber::maximumDigits];
    const std::int64_t count = m_decimalNumber.mantissaDigits(digits);
    const std::int64_t exponent = m_decimalNumber.exponent();
    // The mantissa's digits above the point, then the exponent's zeros.
    return std::max<std::int64_t>(count + exponent, 0);
}

// The digit lists are not written; decode gets them back by splitting the number.
void EditableDecimal::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(decimalNumberKey, m_decimalNumber);
    encoder.encode(signKey, Swift::rawValue(m_sign));
}

EditableDecimal EditableDecimal::decode(const Foundation::Decoder& decoder)
{
    EditableDecimal model;
    auto number = decoder.decode<Foundation::DecimalNumber>(decimalNumberKey);
    if (auto split = DecimalNumberDigitsSplitter::split(number)) {
        model.m_integerDigits = std::move(split->integerDigits);
        model.m_fractionalDigits = std::move(split->fractionalDigits);
    }
    // The sign is read and checked before the not-a-number case, so that case needs a valid sign
    // too.
    Foundation::Decoder signDecoder = decoder.member(signKey);
    auto sign = Swift::fromRaw<Swift::FloatingPointSign>(signDecoder.decode<std::int64_t>());
    if (!sign)
        signDecoder.fail(Foundation::DecodingError::Kind::dataCorrupted, "The sign is neither 0 nor 1.");
    // Not-a-number has no digits to split; it comes back as itself, so a stored error result is
    // still an error (not a zero) when the state is read again.
    if (number.isNaN())
        return EditableDecimal(number);
    // The stored sign wins over the number's own: 5 stored with minus comes back from merge as -5.
    model.m_sign = *sign;
    model.merge();
    return model;
}

// Has to follow every change to the lists or the sign, or the value goes stale. Digits that spell
// a value beyond the decimal's range make it not-a-number.
void EditableDecimal::merge()
{
    m_decimalNumber = DecimalNumberDigitsMerger::merge(m_integerDigits, m_fractionalDigits, m_sign);
}

// Continues whichever part is being typed: 3 after 1.2 gives 1.23, and 3 after 12 gives 123. The
// first fractional digit has to come through appendFractional or insertFractional.
void EditableDecimal::append(std::int64_t digit)
{
    if (!isValid() || !isDigit(digit))
        return;
    if (hasFractionalDigits())
        insertFractional(digit, numberOfFractionalDigits());
    else
        insertInteger(digit, numberOfIntegerDigits());
}

void EditableDecimal::appendInteger(std::int64_t digit)
{
    insertInteger(digit, numberOfIntegerDigits());
}

void EditableDecimal::appendFractional(std::int64_t digit)
{
    insertFractional(digit, numberOfFractionalDigits());
}

void EditableDecimal::insertInteger(std::int64_t digit, std::int64_t position)
{
    splitPendingDigits();
    // An empty list does accept a zero and then holds a lone 0.
    if (digit == 0 && !m_integerDigits.empty()) {
        if (position <= 0)
            return; // no zero in front of a number
        if (position == 1 && m_integerDigits.front() == 0)
            return; // no second zero after a leading zero
    }
    if (!isValid() || !isDigit(digit) || position < 0 || position > numberOfIntegerDigits())
        return;
    reserveForTyping(m_integerDigits);
    m_integerDigits.insert(m_integerDigits.begin() + position, static_cast<std::int8_t>(digit));
    // A digit typed after a lone 0 replaces it: 0 5 becomes 5.
    if (m_integerDigits.size() >= 2 && m_integerDigits.front() == 0)
        m_integerDigits.erase(m_integerDigits.begin());
    merge();
}

// Unlike in the integer part, zeros are taken at any position, since 1.05 is typed by way of 1.0.
void EditableDecimal::insertFractional(std::int64_t digit, std::int64_t position)
{
    splitPendingDigits();
    if (!isValid() || !isDigit(digit) || position < 0 || position > numberOfFractionalDigits())
        return;
    reserveForTyping(m_fractionalDigits);
    m_fractionalDigits.insert(m_fractionalDigits.begin() + position, static_cast<std::int8_t>(digit));
    merge();
}

// The position counts from the left over all digits: moving to 1 in 12.25 joins them to 1225, then
// cuts them into 1 and 225, giving 1.225.
void EditableDecimal::moveDecimalSeparator(std::int64_t position)
{
    splitPendingDigits();
    if (position < 0 || position > numberOfIntegerDigits() + numberOfFractionalDigits())
        return;
    removeDecimalSeparator();
    // The position is now at the end of the joined digits, and removeDecimalSeparator has already
    // merged them.
    if (position >= numberOfIntegerDigits())
        return;
    // The tail must be copied before resize cuts it off.
    m_fractionalDigits.assign(m_integerDigits.begin() + position, m_integerDigits.end());
    m_integerDigits.resize(static_cast<std::size_t>(position));
    merge();
}

void EditableDecimal::removeDecimalSeparator()
{
    splitPendingDigits();
    m_integerDigits.insert(m_integerDigits.end(), m_fractionalDigits.begin(), m_fractionalDigits.end());
    m_fractionalDigits.clear();
    merge();
}

void EditableDecimal::removeLastDigit()
{
    if (!isValid())
        return;
    if (hasFractionalDigits())
        removeLastFractionalDigit();
    else if (hasIntegerDigits())
        removeLastIntegerDigit();
}

void EditableDecimal::removeLastIntegerDigit()
{
    // An empty list gives position -1, which removeIntegerDigit refuses.
    removeIntegerDigit(numberOfIntegerDigits() - 1);
}

void EditableDecimal::removeLastFractionalDigit()
{
    removeFractionalDigit(numberOfFractionalDigits() - 1);
}

void EditableDecimal::removeIntegerDigit(std::int64_t position)
{
    splitPendingDigits();
    if (!isValid() || position < 0 || position >= numberOfIntegerDigits())
        return;
    m_integerDigits.erase(m_integerDigits.begin() + position);
    // Taking the first digit can bare zeros: 105 without its 1 is 05, trimmed to 5. When only
    // zeros remain they stay, so 10 without its 1 keeps the 0.
    auto firstNonZero
        = std::find_if(m_integerDigits.begin(), m_integerDigits.end(), [](auto d) { return d != 0; });
    if (firstNonZero != m_integerDigits.end())
        m_integerDigits.erase(m_integerDigits.begin(), firstNonZero);
    merge();
}

void EditableDecimal::removeFractionalDigit(std::int64_t position)
{
    splitPendingDigits();
    if (!isValid() || position < 0 || position >= numberOfFractionalDigits())
        return;
    // No zeros are trimmed here, as they hold places: 1.205 without the 2 is 1.05.
    m_fractionalDigits.erase(m_fractionalDigits.begin() + position);
    merge();
}

void EditableDecimal::negate()
{
    splitPendingDigits();
    if (!isValid())
        return;
    // The sign is kept apart from the value, so it also holds with no digits: negating after clear
    // and then appending 5 gives -5.
    m_sign = m_sign == Swift::FloatingPointSign::minus ? Swift::FloatingPointSign::plus
                                                       : Swift::FloatingPointSign::minus;
    merge();
}

// Does not test isValid, so it also leads out of not-a-number. Dropping the pending flag keeps the
// old value's digits from being split into the emptied lists.
void EditableDecimal::clear()
{
    m_digitsPending = false;
    m_integerDigits.clear();
    m_fractionalDigits.clear();
    m_sign = Swift::FloatingPointSign::plus;
    merge();
}

bool EditableDecimal::operator==(const EditableDecimal& other) const
{
    // Only the values count, so an object compares the same before and after its digits are split.
    return m_decimalNumber == other.m_decimalNumber;
}

bool EditableDecimal::operator<(const EditableDecimal& other) const
{
    return Abacor::operator<(m_decimalNumber, other.m_decimalNumber);
}

} // namespace Abacor
