/*
 * Holds one number of an equation as an editable decimal plus a flag for an entered separator, and
 * turns that pair into texts, copies and archives. A key goes through enterWithDigit to the
 * translator, which edits both in place; the caches are then told of the change. The flag must be
 * set while there are fractional digits, because the translator judges by the flag alone where a
 * digit goes. Texts come from the current text source when there is one, else from the digits. The
 * archived value cannot carry typed trailing zeros or a bare separator, so encoding stores these
 * beside it and decoding puts them back.
 */
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"

#include "Abacor/NumberInput/NumberInputTranslator.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/DecodingError.h"
#include "Platform/Foundation/Coding/EncodingError.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace Abacor {

namespace {

// Initializing this constant runs the registration at load time, before an archive naming the
// class is read; nothing reads the constant itself.
[[maybe_unused]] const bool s_archiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<QVCalculatorOperatorNumberInput>();
    return true;
}();

// The factory builds an empty typed number, so code that knows only the class name can make one.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    std::string(QVCalculatorOperatorNumberInput::className),
    [] { return QVCalculatorOperatorNumberInput::create(); });

// 2^53: the random number is k / 2^53 for a uniform k in 0...2^53, both ends included.
constexpr std::uint64_t randomResolution = std::uint64_t(1) << 53;

// Guards s_randomSource, which setRandomSource swaps and randomNumber copies, possibly on
// different threads.
std::mutex s_randomSourceMutex;
QVCalculatorOperatorNumberInput::RandomSource s_randomSource;

std::uint64_t systemRandom(std::uint64_t upperBound)
{
    // One device per thread, so concurrent draws share no state and need no lock. The distribution
    // includes its upper bound, as randomResolution expects.
    thread_local std::random_device device;
    return std::uniform_int_distribution<std::uint64_t>(0, upperBound)(device);
}

// Draws a value from 0 to 1, both possible: k = 2^52 gives 0.5 and k = 2^53 gives 1.
Foundation::DecimalNumber randomNumber()
{
    QVCalculatorOperatorNumberInput::RandomSource source;
    {
        // The source is copied under the lock and called after it is released. Called inside, a
        // source that itself used setRandomSource would lock the same non-recursive mutex twice.
        std::lock_guard lock(s_randomSourceMutex);
        source = s_randomSource;
    }
    // A source returning more than the bound is cut to 2^53, which keeps the result at most 1 and
    // the conversion to double exact.
    std::uint64_t k
        = source ? std::min(source(randomResolution), randomResolution) : systemRandom(randomResolution);
    // Exact: k has at most 53 significant bits.
    return Foundation::DecimalNumber(static_cast<double>(k) / static_cast<double>(randomResolution));
}

// Any key type other than the three constants counts as typed. Decoding relies on this for
// versions 0 and 1, where the operand type is derived instead of read.
NumberInputOperandType operandTypeOfNumberType(std::int64_t numberType)
{
    switch (numberType) {
    case QVCalculatorOperatorTypeConstantPi:
        return NumberInputOperandType::pi;
    case QVCalculatorOperatorTypeConstantNaturalExponent:
        return NumberInputOperandType::naturalExponent;
    case QVCalculatorOperatorTypeConstantRandom:
        return NumberInputOperandType::random;
    default:
        return NumberInputOperandType::typed;
    }
}

// The key types a number comes from: a typed number, or one of the three constants. Any other
// would show the number as an operator's text, or as nothing, while it still computes its value.
bool isNumberType(std::int64_t numberType)
{
    return numberType == QVCalculatorOperatorTypeNumberInput
        || numberType == QVCalculatorOperatorTypeConstantPi
        || numberType == QVCalculatorOperatorTypeConstantNaturalExponent
        || numberType == QVCalculatorOperatorTypeConstantRandom;
}

void appendEditableDigits(std::string& text, const EditableDecimal::Digits& digits)
{
    for (auto digit : digits)
        text += static_cast<char>('0' + digit);
}

} // namespace

// Returns the source that was in place, so a caller can put it back later. An empty source brings
// back the system's random device.
QVCalculatorOperatorNumberInput::RandomSource QVCalculatorOperatorNumberInput::setRandomSource(
    RandomSource source)
{
    std::lock_guard lock(s_randomSourceMutex);
    std::swap(source, s_randomSource);
    return source;
}

QVCalculatorOperatorNumberInput::QVCalculatorOperatorNumberInput(Token)
{
    noteKind(Kind::numberInput);
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVCalculatorOperatorNumberInput::create()
{
    return std::make_shared<QVCalculatorOperatorNumberInput>(Token {});
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVCalculatorOperatorNumberInput::create(
    const Foundation::DecimalNumber& number)
{
    auto input = create();
    input->m_editableNumber = EditableDecimal(number);
    // 2.5 starts with the separator entered, 3 without. Were the flag off for 2.5, the next digit
    // typed at the end would join the integer digits.
    input->m_decimalSeparatorEntered = input->m_editableNumber.hasFractionalDigits();
    return input;
}

// The random value is drawn once, here, and then stays with the item. A type that is none of the
// constants gives an item without digits, yet still read-only and with that type recorded.
std::shared_ptr<QVCalculatorOperatorNumberInput>
QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorType type)
{
    auto input = create();
    std::optional<Foundation::DecimalNumber> value;
    input->m_operandType = operandTypeOfNumberType(type);
    switch (input->m_operandType) {
    case NumberInputOperandType::random:
        value = randomNumber();
        break;
    case NumberInputOperandType::naturalExponent:
        value = Foundation::DecimalNumber(naturalExponentText);
        break;
    case NumberInputOperandType::pi:
        value = Foundation::DecimalNumber(piText);
        break;
    case NumberInputOperandType::typed:
        break;
    }
    if (value)
        input->m_editableNumber = EditableDecimal(*value);
    input->m_decimalSeparatorEntered = input->m_editableNumber.hasFractionalDigits();
    input->m_isReadOnly = true;
    input->m_numberType = type;
    return input;
}

std::string QVCalculatorOperatorNumberInput::equationDisplayText() const
{
    // A source that has no text for this item gives an empty string; plainText is used only when
    // there is no source at all.
    if (const auto* source = EquationItemTextSource::current())
        return source->getEquationTextForOperator(*this).value_or(std::string());
    return plainText();
}

void QVCalculatorOperatorNumberInput::appendEquationDisplayText(std::string& text) const
{
    if (const auto* source = EquationItemTextSource::current())
        source->appendEquationTextForOperator(*this, text);
    else
        text += plainText();
}

// Depends on the decimal type comparing not-a-number equal to itself, which a built-in double does
// not.
bool QVCalculatorOperatorNumberInput::isNotANumber() const
{
    return number() == Foundation::DecimalNumber::notANumber();
}

// 1 is ambiguous: both "2." and "2.5" give it. currentValue therefore adds one to a real digit
// count before formatting.
std::int64_t QVCalculatorOperatorNumberInput::currentFractionalPosition() const
{
    if (m_editableNumber.hasFractionalDigits())
        return m_editableNumber.numberOfFractionalDigits();
    return m_decimalSeparatorEntered ? 1 : 0;
}

bool QVCalculatorOperatorNumberInput::hasDecimalPart() const
{
    return m_editableNumber.hasFractionalDigits() || m_decimalSeparatorEntered;
}

// True for "2." but not for "2.0", whose typed zero is a fractional digit.
bool QVCalculatorOperatorNumberInput::hasOnlyEnteredDecimalSeparator() const
{
    return m_decimalSeparatorEntered && !m_editableNumber.hasFractionalDigits();
}

// Looks for the exponent marker, the short text of the constant e, in the item's equation text. An
// empty marker must be ruled out first, since searching for an empty string succeeds in every
// text.
bool QVCalculatorOperatorNumberInput::isScientificNotation() const
{
    const auto* source = EquationItemTextSource::current();
    if (!source)
        return false;
    auto exponentText = source->getShortOperatorText(QVCalculatorOperatorTypeConstantNaturalExponent);
    if (!exponentText || exponentText->empty())
        return false;
    auto text = source->getEquationTextForOperator(*this).value_or(std::string());
    return text.find(*exponentText) != std::string::npos;
}

std::string QVCalculatorOperatorNumberInput::currentValue() const
{
    const auto* source = EquationItemTextSource::current();
    if (!source)
        return plainText();
    // The text operation reads a position of 1 as a separator without fraction digits and k + 1 as
    // k fraction digits; passing the count itself would drop the last typed digit ("5.0" as "5.").
    std::int64_t position = m_editableNumber.hasFractionalDigits()
        ? m_editableNumber.numberOfFractionalDigits() + 1
        : currentFractionalPosition();
    return source->formatDecimalNumber(number(), position, isNegative(), 100, 100, false);
}

std::string QVCalculatorOperatorNumberInput::currentValueWithoutGroupingSeparators() const
{
    std::string text = currentValue();
    const auto* source = EquationItemTextSource::current();
    if (!source)
        return text;
    auto separator = source->groupingSeparator();
    // An empty separator would match at each index without moving it forward, and the loop below
    // would not end.
    if (!separator || separator->empty())
        return text;
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        // Compared as a whole string because a separator can take several bytes. With "," the text
        // "1,234,567" becomes "1234567".
        if (text.compare(index, separator->size(), *separator) == 0) {
            index += separator->size();
        } else {
            result += text[index];
            ++index;
        }
    }
    return result;
}

// The index counts integer digits, not shown characters: 12.5 gives 2, while 0.5 gives 0 because
// its leading zero is not a digit of the model. A bare separator, as in "12.", gives notFound.
std::uint64_t QVCalculatorOperatorNumberInput::decimalSeparatorLocation() const
{
    if (m_editableNumber.hasFractionalDigits())
        return static_cast<std::uint64_t>(m_editableNumber.numberOfIntegerDigits());
    return notFound;
}

// Built from the digits instead of the value, so a typed 2.50 keeps its last zero, and a number
// without integer digits gets a 0 in front.
std::string QVCalculatorOperatorNumberInput::plainText() const
{
    if (isNotANumber())
        return "Error";
    std::string text;
    if (isNegative())
        text += '-';
    if (m_editableNumber.hasIntegerDigits())
        appendEditableDigits(text, m_editableNumber.integerDigits());
    else
        text += '0';
    if (m_decimalSeparatorEntered || m_editableNumber.hasFractionalDigits())
        text += '.';
    appendEditableDigits(text, m_editableNumber.fractionalDigits());
    return text;
}

void QVCalculatorOperatorNumberInput::reset()
{
    if (m_isReadOnly)
        return;
    // Clearing also drops the sign and leaves not-a-number, which refuses further digits until
    // then.
    m_editableNumber.clear();
    m_decimalSeparatorEntered = false;
    markChanged();
}

// With a budget of 9, 1234.56 loses one place to grouping and one to the separator; its 6 digits
// are below the remaining 7, so another still fits.
bool QVCalculatorOperatorNumberInput::isAtDigitBudget(std::int64_t maxDigitsVisible) const
{
    return NumberInputTranslator::isFull(*this, maxDigitsVisible);
}

void QVCalculatorOperatorNumberInput::enterWithDigit(
    QVCalculatorOperatorType digit, std::int64_t maxDigitsVisible, std::int64_t insertAt)
{
    // Each zero is entered as its own key and checked against the budget anew, so only some may
    // fit. With a budget of 9, 123456 takes one zero (6 digits against 8) and is then full (7
    // against 7).
    if (digit == QVCalculatorOperatorTypeTripleZero) {
        for (int zero = 0; zero < 3; ++zero)
            NumberInputTranslator::enter(
                QVCalculatorOperatorTypeDigitZero, maxDigitsVisible, insertAt, *this);
    } else {
        NumberInputTranslator::enter(digit, maxDigitsVisible, insertAt, *this);
    }
    // A key that did not fit changed nothing, but telling the caches costs less than comparing.
    markChanged();
}

std::shared_ptr<EquationItem> QVCalculatorOperatorNumberInput::copyWithZone() const
{
    return copy();
}

// Keeps the digits of the value, not those typed: 2.50 copies as 2.5, and 2.0 as "2." because the
// separator flag is carried over. typedCopy keeps the digits as they stand.
std::shared_ptr<QVCalculatorOperatorNumberInput> QVCalculatorOperatorNumberInput::copy() const
{
    auto copy = create();
    copy->m_editableNumber = EditableDecimal(number());
    copy->m_isReadOnly = m_isReadOnly;
    copy->m_numberType = m_numberType;
    copy->m_decimalSeparatorEntered = m_decimalSeparatorEntered;
    return copy;
}

// Copies the model itself, trailing zeros included, along with the operand type and the exponent
// flag that copy() does not carry over.
std::shared_ptr<QVCalculatorOperatorNumberInput> QVCalculatorOperatorNumberInput::typedCopy() const
{
    auto copy = create();
    copy->m_editableNumber = m_editableNumber;
    copy->m_decimalSeparatorEntered = m_decimalSeparatorEntered;
    copy->m_operandType = m_operandType;
    copy->m_numberType = m_numberType;
    copy->m_isReadOnly = m_isReadOnly;
    copy->m_isExponent = m_isExponent;
    return copy;
}

// Numbers are compared by value, so 2.50 equals 2.5, but "5." differs from "5" through the
// separator flag. The operand type is not compared.
bool QVCalculatorOperatorNumberInput::isEqual(const EquationItem* other) const
{
    const auto* input = asNumberInput(other);
    return input && number() == input->number() && m_isReadOnly == input->m_isReadOnly
        && m_numberType == input->m_numberType
        && m_decimalSeparatorEntered == input->m_decimalSeparatorEntered;
}

const Foundation::ArchiveClass& QVCalculatorOperatorNumberInput::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass { std::string(className) };
    return archiveClass;
}

// Encodes again only when the value or sign has changed since the last call. The sign needs its
// own comparison, because negating an empty number leaves the value at 0. The returned reference
// points into the cache, so its contents change with the next refill.
const Foundation::Data& QVCalculatorOperatorNumberInput::storedNumber() const
{
    const auto& value = m_editableNumber.value();
    auto sign = m_editableNumber.sign();
    if (!m_storedNumber || !(m_storedNumber->value == value) || m_storedNumber->sign != sign)
        m_storedNumber
            = StoredNumber { value, sign, Foundation::PropertyListEncoder().encode(m_editableNumber) };
    return m_storedNumber->data;
}

void QVCalculatorOperatorNumberInput::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.encodeInteger(codingVersion, codingVersionKey);
    coder.encodeBool(m_isReadOnly, isReadOnlyKey);
    coder.encodeInteger(m_numberType, numberTypeKey);
    // A number that fails to encode does not stop the archive: an empty value is written under its
    // key and the remaining fields follow.
    try {
        coder.encodeData(storedNumber(), numberKey);
    } catch (const Foundation::EncodingError&) {
        coder.encodeObject(Foundation::ArchiveValue(), numberKey);
    } catch (const Foundation::Error&) {
        coder.encodeObject(Foundation::ArchiveValue(), numberKey);
    }
    coder.encodeInteger(Swift::rawValue(m_operandType), operandTypeKey);
    // The stored value drops what was typed after its last significant digit.
    if (m_editableNumber.isValid()) {
        const auto& fractional = m_editableNumber.fractionalDigits();
        // Searching from the back finds the last non-zero digit; the distance to it is the count
        // of trailing zeros. 2.500 gives 2, and 3.00 also gives 2, since the search then runs
        // through all the digits.
        auto significant
            = std::find_if(fractional.rbegin(), fractional.rend(), [](auto d) { return d != 0; });
        auto zeros = static_cast<std::int64_t>(std::distance(fractional.rbegin(), significant));
        // At most one of the two keys is written: trailing zeros already imply a separator, and
        // the flag is needed only for a bare one, as in "3.".
        if (zeros > 0)
            coder.encodeInteger(zeros, trailingFractionalZerosKey);
        else if (m_decimalSeparatorEntered && fractional.empty())
            coder.encodeBool(true, decimalSeparatorEnteredKey);
    }
}

std::shared_ptr<QVCalculatorOperatorNumberInput> QVCalculatorOperatorNumberInput::initWithCoder(
    Foundation::KeyedUnarchiver& coder)
{
    auto input = create();
    std::int64_t version = coder.decodeInteger(codingVersionKey);
    // An archive from a later version is refused instead of being read in part.
    if (version < 0 || version > codingVersion)
        return nullptr;
    input->m_isReadOnly = coder.decodeBool(isReadOnlyKey);

    Foundation::ArchiveValue number = coder.decodeObject(numberKey);
    // Version 0 stores the decimal itself under the number key; later versions store it as
    // property list data that carries the sign separately.
    if (version == 0) {
        auto value = number.decimalNumber();
        if (!value)
            return nullptr;
        input->m_numberType = static_cast<QVCalculatorOperatorType>(coder.decodeInteger(numberTypeKey));
        input->m_editableNumber = EditableDecimal(*value);
        input->m_operandType = operandTypeOfNumberType(input->m_numberType);
    } else {
        const Foundation::Data* data = number.data();
        if (!data)
            return nullptr;
        try {
            input->m_editableNumber = Foundation::PropertyListDecoder().decode<EditableDecimal>(*data);
        } catch (const Foundation::DecodingError&) {
            // Damaged number data makes the whole item unreadable, reported as null like the other
            // refusals here, not as an exception.
            return nullptr;
        } catch (const Foundation::Error&) {
            return nullptr;
        }
        input->m_numberType = static_cast<QVCalculatorOperatorType>(coder.decodeInteger(numberTypeKey));
        if (version == 1) {
            input->m_operandType = operandTypeOfNumberType(input->m_numberType);
        } else {
            // An unknown raw value falls back to typed, whereas an unknown key type below rejects
            // the item.
            input->m_operandType = Swift::fromRaw<NumberInputOperandType>(coder.decodeInteger(operandTypeKey))
                                       .value_or(NumberInputOperandType::typed);
        }
    }
    if (!isNumberType(input->m_numberType))
        return nullptr;
    // Taken from the value's own digits first; the block below can only turn the flag on.
    input->m_decimalSeparatorEntered = input->m_editableNumber.hasFractionalDigits();
    if (version == codingVersion && input->m_editableNumber.isValid()) {
        // What was typed beyond the value; a count out of bounds reads as none.
        std::int64_t zeros = coder.decodeInteger(trailingFractionalZerosKey);
        // The upper limit keeps a damaged count from filling the model with zeros. A stored 3 with
        // a count of 2 becomes 3.00, and the flag must then be set by hand because 3 alone had
        // left it off.
        if (zeros > 0 && zeros <= maximumTrailingFractionalZeros) {
            for (std::int64_t zero = 0; zero < zeros; ++zero)
                input->m_editableNumber.appendFractional(0);
            input->m_decimalSeparatorEntered = true;
        }
        if (coder.decodeBool(decimalSeparatorEnteredKey))
            input->m_decimalSeparatorEntered = true;
    }
    return input;
}

} // namespace Abacor
