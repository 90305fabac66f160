/*
 * Looks the framework's bundle up by identifier on each call.
 */
#include "Abacor/Resources/FrameworkBundle.h"

namespace Abacor {

std::shared_ptr<Foundation::Bundle> frameworkBundle()
{
    return Foundation::Bundle::forIdentifier(kFrameworkBundleIdentifier);
}

} // namespace Abacor
