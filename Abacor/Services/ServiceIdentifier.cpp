/*
 * Renders an identifier as its full type name in a fixed wrapper.
 */
#include "Abacor/Services/ServiceIdentifier.h"

namespace Abacor {

std::string ServiceIdentifier::description() const
{
    return "ServiceIdentifier(type: " + fullName() + ")";
}

} // namespace Abacor
