/*
 * Defines both debug window entries with empty bodies: a call ignores its arguments and leaves the
 * manager as it was.
 */
#include "OrvaneEngagement/Debug/DebugWindowManagerEngagement.h"

namespace OrvaneEngagement {

void addOrvaneEngagement(QVFrameworkCoreUI::DebugWindowManager&,
    const OrvaneEngagementDebugSectionBuilder::List&, const std::optional<std::string>&)
{ }

void addCleverTapRemoteConfig(QVFrameworkCoreUI::DebugWindowManager&, const std::vector<std::string>&)
{ }

} // namespace OrvaneEngagement
