#include "Abacor/Resources/FrameworkBundle.h"

#include <mutex>

namespace Abacor {

std::shared_ptr<Foundation::Bundle> frameworkBundle()
{
    auto bundle = Foundation::Bundle::forIdentifier(kFrameworkBundleIdentifier);
#ifdef ABACOR_RESOURCES_DIR
    if (bundle->resourcePath().empty()) {
        // Neither a host nor the environment placed the resources: use the build's copy. Registered
        // once, so later reads (and the host) see the same bundle.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        bundle = Foundation::Bundle::forIdentifier(kFrameworkBundleIdentifier);
        if (bundle->resourcePath().empty()) {
            bundle = Foundation::Bundle::create(kFrameworkBundleIdentifier, ABACOR_RESOURCES_DIR);
            Foundation::Bundle::registerBundle(bundle);
        }
    }
#endif
    return bundle;
}

} // namespace Abacor
