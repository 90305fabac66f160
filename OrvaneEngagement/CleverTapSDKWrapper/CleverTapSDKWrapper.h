#pragma once

namespace OrvaneEngagement {

// The small module through which the engagement module reaches the engagement SDK; it carries
// nothing of its own.
struct CleverTapSDKWrapper { };

} // namespace OrvaneEngagement
