#pragma once

namespace UIKit {

// The application's lifecycle notifications, posted on the main thread to the default notification
// center with the application as sender. The names are the platform's.
inline constexpr const char* ApplicationDidBecomeActiveNotification
    = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationWillResignActiveNotification
    = "UIApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification
    = "UIApplicationDidReceiveMemoryWarningNotification";

} // namespace UIKit
