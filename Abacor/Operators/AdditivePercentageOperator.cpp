/*
 * Turns a percentage after a plus or minus into a fixed amount, and archives that result. The
 * amount is worked out once, when the object is made from its operands; performWith later just
 * hands it back. Copying and unarchiving go through the create overload that takes finished
 * fields, so neither repeats the arithmetic.
 */
#include "Abacor/Operators/AdditivePercentageOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"
#include "Abacor/Operators/OperatorItemSupport.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

// Archives only: the class has no construction without arguments, so it is no run-time class.
[[maybe_unused]] const bool s_additivePercentageOperatorRegistered = [] {
    // Registered directly with the archive registry, unlike the operators that go through
    // registerOperatorClass, which would need a create() without arguments.
    Foundation::ArchiveClassRegistry::shared().registerClass<AdditivePercentageOperator>();
    return true;
}();

} // namespace

std::shared_ptr<AdditivePercentageOperator> AdditivePercentageOperator::create(
    const std::shared_ptr<Operand>& percentageNumberOperator, std::shared_ptr<Operator> additiveOperator,
    const std::shared_ptr<Operand>& sourceNumberInput)
{
    // A null operand counts as not-a-number instead of being dereferenced.
    DecimalNumber percentageValue
        = percentageNumberOperator ? percentageNumberOperator->number() : DecimalNumber::notANumber();
    DecimalNumber source = sourceNumberInput ? sourceNumberInput->number() : DecimalNumber::notANumber();
    // The division comes first: with 15 % of 200, 15 / 100 = 0.15, then 200 x 0.15 = 30.
    DecimalNumber fraction = trapped([&] { return percentageValue.dividing(DecimalNumber(100)); });
    // A not-a-number fraction becomes the value as it is, and the multiplication is skipped.
    DecimalNumber value = fraction.isNaN() ? fraction : trapped([&] { return source.multiplying(fraction); });
    return create(value, std::move(additiveOperator), percentageValue);
}

std::shared_ptr<AdditivePercentageOperator> AdditivePercentageOperator::create(
    DecimalNumber value, std::shared_ptr<Operator> additiveOperator, DecimalNumber percentageValue)
{
    // Token is private to the class, so outside code cannot name it and goes through create, while
    // make_shared can still call the public constructor.
    return std::make_shared<AdditivePercentageOperator>(
        Token {}, value, std::move(additiveOperator), percentageValue);
}

AdditivePercentageOperator::AdditivePercentageOperator(
    Token, DecimalNumber value, std::shared_ptr<Operator> additiveOperator, DecimalNumber percentageValue)
    : m_percentageValue(percentageValue)
    , m_value(value)
    , m_additiveOperator(std::move(additiveOperator))
{ }

std::string AdditivePercentageOperator::equationDisplayText() const
{
    return operatorEquationText(*this);
}

DecimalNumber AdditivePercentageOperator::performWith(
    const DecimalNumber&, const std::optional<DecimalNumber>&, const QVAbacorState*) const
{
    // Both operands are ignored because the source value is already worked into m_value. Setting a
    // new percentage value does not recompute it.
    return m_value;
}

std::shared_ptr<EquationItem> AdditivePercentageOperator::copyWithZone() const
{
    // The setters of the copy leave this object alone, but a change made to the shared additive
    // operator itself is seen by both.
    return create(m_value, m_additiveOperator, m_percentageValue);
}

const Foundation::ArchiveClass& AdditivePercentageOperator::archiveClass()
{
    static const Foundation::ArchiveClass archiveClass { std::string(className) };
    return archiveClass;
}

void AdditivePercentageOperator::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    // initWithCoder needs all three keys: leaving one out here would make the archived object
    // unreadable.
    coder.encodeObject(m_additiveOperator, additiveOperatorKey);
    coder.encodeDecimalNumber(m_percentageValue, percentageValueKey);
    coder.encodeDecimalNumber(m_value, valueKey);
}

std::shared_ptr<AdditivePercentageOperator> AdditivePercentageOperator::initWithCoder(
    Foundation::KeyedUnarchiver& coder)
{
    // Read as plain values and checked here, so a wrong kind gives no object instead of failing the
    // whole archive.
    auto additiveOperator = coder.decodeObject(additiveOperatorKey).objectOfClass<Operator>();
    auto percentageValue = coder.decodeObject(percentageValueKey).decimalNumber();
    auto value = coder.decodeObject(valueKey).decimalNumber();
    if (!additiveOperator || !percentageValue || !value)
        return nullptr;
    // The stored value is taken as it stands, not recomputed from the percentage, since the source
    // number is not archived.
    return create(*value, std::move(additiveOperator), *percentageValue);
}

} // namespace Abacor
