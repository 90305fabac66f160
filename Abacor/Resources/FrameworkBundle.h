#pragma once

#include "Platform/Foundation/Bundle.h"

#include <memory>
#include <string>

namespace Abacor {

// The identifier of the framework's own bundle.
inline constexpr const char* kFrameworkBundleIdentifier = "Abacor";

// The framework's own bundle: the one registered under kFrameworkBundleIdentifier, or the one that
// $ORVANE_RESOURCES/Abacor holds, and otherwise the resources the build puts next to the
// framework (<build>/Resources/Abacor), so the framework finds its string tables in the build tree
// and in tests without any setting. Any thread.
std::shared_ptr<Foundation::Bundle> frameworkBundle();

} // namespace Abacor
