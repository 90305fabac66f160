/*
 * Moves an index by a signed amount without wrapping, and stores it as an object holding one
 * integer under itemIndexKey, the key that decode reads back.
 */
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"

#include <limits>

namespace Abacor {

FractionEquationComposerIndex FractionEquationComposerIndex::indexAdvancedBy(
    std::int64_t amount) const noexcept
{
    std::int64_t result = 0;
    // The builtin reports a sum that does not fit, where plain signed addition would be undefined.
    // Overflow needs both values on the same side of zero, so the sign of amount picks the end:
    // the maximum plus 1 stays the maximum.
    if (__builtin_add_overflow(m_itemIndex, amount, &result))
        result = amount > 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
    return FractionEquationComposerIndex(result);
}

std::string FractionEquationComposerIndex::debugDescription() const
{
    return "FractionEquationComposerIndex: item index -> " + std::to_string(m_itemIndex);
}

void FractionEquationComposerIndex::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(itemIndexKey, m_itemIndex);
}

FractionEquationComposerIndex FractionEquationComposerIndex::decode(const Foundation::Decoder& decoder)
{
    return FractionEquationComposerIndex(decoder.decode<std::int64_t>(itemIndexKey));
}

} // namespace Abacor
