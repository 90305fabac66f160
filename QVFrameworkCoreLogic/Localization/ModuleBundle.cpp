#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"

#include <cstdlib>
#include <string>

#ifndef QVFRAMEWORKCORELOGIC_BUNDLE_PATH
#define QVFRAMEWORKCORELOGIC_BUNDLE_PATH ""
#endif

namespace QVFrameworkCoreLogic {

namespace {

bool registerBuiltInBundle()
{
    // Without a resources root from the environment, the bundle is the build's copy of the
    // module's tables; with one, Bundle::forIdentifier finds the bundle below it.
    const char* root = std::getenv("ORVANE_RESOURCES");
    if (!root || !*root) {
        Foundation::Bundle::registerBundle(Foundation::Bundle::create(
            std::string(moduleBundleIdentifier), QVFRAMEWORKCORELOGIC_BUNDLE_PATH));
    }
    return true;
}

bool ensureBuiltInBundle()
{
    static const bool registered = registerBuiltInBundle();
    return registered;
}

// At load time, so that a bundle a host or a test registers later is never replaced.
[[maybe_unused]] const bool s_loaded = ensureBuiltInBundle();

} // namespace

std::shared_ptr<Foundation::Bundle> moduleBundle()
{
    ensureBuiltInBundle();
    return Foundation::Bundle::forIdentifier(std::string(moduleBundleIdentifier));
}

} // namespace QVFrameworkCoreLogic
