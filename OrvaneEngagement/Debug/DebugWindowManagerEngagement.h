#pragma once

#include "OrvaneEngagement/Debug/OrvaneEngagementDebugSectionBuilder.h"
#include "QVFrameworkCoreUI/DebugWindowManager.h"

#include <optional>
#include <string>
#include <vector>

namespace OrvaneEngagement {

// The engagement module's entries of the debug window. This build has no debug window: both do
// nothing.
void addOrvaneEngagement(QVFrameworkCoreUI::DebugWindowManager& manager,
    const OrvaneEngagementDebugSectionBuilder::List& sectionBuilders,
    const std::optional<std::string>& storedPushToken);
void addCleverTapRemoteConfig(
    QVFrameworkCoreUI::DebugWindowManager& manager, const std::vector<std::string>& keys);

} // namespace OrvaneEngagement
