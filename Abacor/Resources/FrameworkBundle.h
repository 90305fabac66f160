#pragma once

#include "Platform/Foundation/Files/Bundle.h"

#include <memory>
#include <string>

namespace Abacor {

// The identifier of the framework's own bundle.
inline constexpr const char* kFrameworkBundleIdentifier = "Abacor";

// The framework's own bundle: the one registered under kFrameworkBundleIdentifier, or the one that
// $ORVANE_RESOURCES/Abacor holds, and otherwise the bundle "Abacor" of the resources root beside the
// libraries, where the build and the installation put it (Foundation::Bundle::forIdentifier), so
// the framework finds its string tables in the build tree, in tests and once installed without any
// setting. Any thread.
std::shared_ptr<Foundation::Bundle> frameworkBundle();

} // namespace Abacor
