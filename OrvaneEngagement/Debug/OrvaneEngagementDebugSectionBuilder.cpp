#include "OrvaneEngagement/Debug/OrvaneEngagementDebugSectionBuilder.h"

namespace OrvaneEngagement {

const OrvaneEngagementDebugSectionBuilder::List& OrvaneEngagementDebugSectionBuilder::default_()
{
    // Never destroyed: a read during exit still finds it.
    static const auto* list = new List { std::make_shared<const CleverTapEngagementDebugSectionBuilder>() };
    return *list;
}

} // namespace OrvaneEngagement
