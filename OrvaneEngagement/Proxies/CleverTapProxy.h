#pragma once

#include "Platform/CoreLocation/Location.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONSerialization.h"
#include "Vendor/CleverTapSDK/CleverTap.h"
#include "Vendor/CleverTapSDK/CleverTapDelegates.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace OrvaneEngagement {

// What the engagement service needs of the engagement SDK's instance, each operation being the SDK's
// own of the same name. CleverTapInstanceProxy is the SDK's instance seen through it; tests stand in
// recorders. Dictionaries are the SDK's (text keys, platform objects as values).
//
// The SDK's variable operations and the rest of its instance interface are not part of this
// contract: the engagement service does not use them (remote values have their own client).
class CleverTapProxy {
public:
    using Dictionary = CleverTapSDK::Properties;

    virtual ~CleverTapProxy() = default;

    // The SDK's callbacks go to these two (held weakly by the SDK).
    virtual void setInAppNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapInAppNotificationDelegate>& delegate)
        = 0;
    virtual void setPushNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapPushNotificationDelegate>& delegate)
        = 0;
    virtual void recordEvent(const std::string& event, const Dictionary& props) = 0;
    virtual void suspendInAppNotifications() = 0;
    virtual void resumeInAppNotifications() = 0;
    virtual bool isCleverTapNotification(const Foundation::JSONObject& userInfo) = 0;
    virtual void setPushToken(const Foundation::Data& pushToken) = 0;
    // None when the SDK holds no value for the key (never an empty value in its place).
    virtual std::optional<std::any> profileGet(const std::string& propertyName) = 0;
    virtual void onUserLogin(const Dictionary& properties) = 0;
    virtual void setLocation(CoreLocation::LocationCoordinate2D location) = 0;
    virtual void enableDeviceNetworkInfoReporting(bool enabled) = 0;
    virtual void profilePush(const Dictionary& properties) = 0;

protected:
    CleverTapProxy() = default;
    CleverTapProxy(const CleverTapProxy&) = default;
    CleverTapProxy& operator=(const CleverTapProxy&) = default;
};

} // namespace OrvaneEngagement
