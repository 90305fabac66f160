#include "Platform/Foundation/PropertyListDecoder.h"

namespace Foundation {

PropertyList PropertyListDecoder::read(std::span<const std::uint8_t> data) const
{
    try {
        return PropertyListSerialization::propertyList(data, limits);
    } catch (const Error& error) {
        throw CocoaError::error(CocoaError::coderReadCorrupt,
            "The data couldn't be read because it isn't in the correct format. "
                + error.localizedDescription());
    }
}

} // namespace Foundation
