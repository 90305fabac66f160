#include "Platform/Foundation/PropertyListEncoder.h"

namespace Foundation {

PropertyList PropertyListEncoder::checkedTopLevel(std::optional<PropertyList> value)
{
    if (!value)
        throw CocoaError::error(
            CocoaError::coderInvalidValue, "The top-level value did not encode any values.");
    if (value->isNumber())
        throw CocoaError::error(
            CocoaError::coderInvalidValue, "The top-level value encoded as number property list fragment.");
    if (value->isString())
        throw CocoaError::error(
            CocoaError::coderInvalidValue, "The top-level value encoded as string property list fragment.");
    if (value->isDate())
        throw CocoaError::error(
            CocoaError::coderInvalidValue, "The top-level value encoded as date property list fragment.");
    return std::move(*value);
}

Data PropertyListEncoder::write(const PropertyList& value) const
{
    try {
        return PropertyListSerialization::data(value, outputFormat);
    } catch (const Error& error) {
        throw CocoaError::error(CocoaError::coderInvalidValue, error.localizedDescription());
    }
}

} // namespace Foundation
