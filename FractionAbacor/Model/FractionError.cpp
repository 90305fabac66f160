/*
 * Converts an error item to and from a keyed object whose one entry is the message text.
 */
#include "FractionAbacor/Model/FractionError.h"

namespace Abacor {

void FractionError::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode(messageKey, m_message);
}

FractionError FractionError::decode(const Foundation::Decoder& decoder)
{
    return FractionError(decoder.decode<std::string>(messageKey));
}

} // namespace Abacor
