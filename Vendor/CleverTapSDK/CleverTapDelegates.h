#pragma once

#include "Platform/Foundation/Coding/JSONSerialization.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace CleverTapSDK {

// What the SDK tells about its in-app messages. Every callback is optional: the defaults let a
// message appear and ignore the rest. Called on the thread that drives the message.
class CleverTapInAppNotificationDelegate {
public:
    virtual ~CleverTapInAppNotificationDelegate() = default;

    // Whether the message with these extras may appear now.
    virtual bool shouldShowInAppNotificationWithExtras(const std::optional<Foundation::JSONObject>&)
    {
        return true;
    }
    virtual void inAppNotificationDidShow(const Foundation::JSONObject& /*message*/) { }
    virtual void inAppNotificationButtonTappedWithCustomExtras(const std::optional<Foundation::JSONObject>&)
    { }
    virtual void inAppNotificationDismissedWithExtras(const std::optional<Foundation::JSONObject>& /*extras*/,
        const std::optional<Foundation::JSONObject>& /*actionExtras*/)
    { }
};

// What the SDK tells about its push notifications.
class CleverTapPushNotificationDelegate {
public:
    virtual ~CleverTapPushNotificationDelegate() = default;

    virtual void pushNotificationTappedWithCustomExtras(const std::optional<Foundation::JSONObject>&) { }
};

} // namespace CleverTapSDK
