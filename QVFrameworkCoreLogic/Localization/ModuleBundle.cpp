#include "QVFrameworkCoreLogic/Localization/ModuleBundle.h"

#include <string>

namespace QVFrameworkCoreLogic {

std::shared_ptr<Foundation::Bundle> moduleBundle()
{
    // Registered by a host or a test, else the module's bundle below the resources root, which the
    // build and the installation put beside the libraries.
    return Foundation::Bundle::forIdentifier(std::string(moduleBundleIdentifier));
}

} // namespace QVFrameworkCoreLogic
