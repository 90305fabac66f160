/*
 * Computes percentages on exact decimals in one of two modes, and carries that mode through
 * copying and archiving.
 */
#include "Abacor/Operators/PercentageOperator.h"

#include "Abacor/Operators/OperatorArithmetic.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

namespace Abacor {

using Foundation::DecimalNumber;
using namespace OperatorArithmetic;

namespace {

[[maybe_unused]] const bool s_registered = registerOperatorClass<PercentageOperator>();

} // namespace

DecimalNumber PercentageOperator::performWith(
    const DecimalNumber& a, const std::optional<DecimalNumber>& b, const QVAbacorState*) const
{
    const DecimalNumber hundred(100);
    if (m_isBinaryOperator) {
        if (!b)
            return DecimalNumber::notANumber();
        // Both steps run inside the trap, so a failure in either gives not-a-number. With a = 200
        // and b = 5: 5 / 100 = 0.05, then 200 x 0.05 = 10.
        return trapped([&] { return a.multiplying(b->dividing(hundred)); });
    }
    return trapped([&] { return a.dividing(hundred); });
}

std::shared_ptr<EquationItem> PercentageOperator::copyWithZone() const
{
    auto copy = create();
    // create() gives a unary operator, so without this line a binary one would turn unary when
    // copied.
    copy->setIsBinaryOperator(m_isBinaryOperator);
    return copy;
}

void PercentageOperator::encodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    coder.encodeBool(m_isBinaryOperator, isBinaryOperatorKey);
}

std::shared_ptr<PercentageOperator> PercentageOperator::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    auto percentage = create();
    percentage->setIsBinaryOperator(coder.decodeBool(isBinaryOperatorKey));
    return percentage;
}

} // namespace Abacor
