#pragma once

#include "Platform/Foundation/Files/Bundle.h"

#include <memory>
#include <string_view>

namespace QVFrameworkCoreLogic {

// The identifier of the module's own bundle, which holds its string tables.
inline constexpr std::string_view moduleBundleIdentifier = "QVFrameworkCoreLogic";

// The module's own bundle: the one registered under moduleBundleIdentifier. Its resources are in
// $ORVANE_RESOURCES/QVFrameworkCoreLogic when that variable is set, else the copy of the module's
// Resources folder beside the libraries (in the build tree as once installed). A host or a test may
// register another bundle under the identifier; every lookup after that finds it.
std::shared_ptr<Foundation::Bundle> moduleBundle();

} // namespace QVFrameworkCoreLogic
