/*
 * Declares the adapter that lets code written against the abstract proxy interface drive a real
 * SDK instance. New wrappers are made through the factory, which checks the pointer once; from
 * then on the virtual calls go straight to the instance. Callers that hold only the interface can
 * be given another implementation without change.
 */
#pragma once

#include "OrvaneEngagement/Proxies/CleverTapProxy.h"

#include <memory>

namespace OrvaneEngagement {

// The SDK's instance as a CleverTapProxy: every operation is passed on unchanged to the instance's
// own, which it keeps alive.
class CleverTapInstanceProxy final : public CleverTapProxy {
public:
    // None for no instance.
    static std::shared_ptr<CleverTapInstanceProxy> create(std::shared_ptr<CleverTapSDK::CleverTap> instance);

    // The reference is valid only while this proxy lives; copy the shared_ptr to keep the instance
    // longer.
    const std::shared_ptr<CleverTapSDK::CleverTap>& instance() const noexcept { return m_instance; }

    void setInAppNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapInAppNotificationDelegate>& delegate) override;
    void setPushNotificationDelegate(
        const std::shared_ptr<CleverTapSDK::CleverTapPushNotificationDelegate>& delegate) override;
    void recordEvent(const std::string& event, const Dictionary& props) override;
    void suspendInAppNotifications() override;
    void resumeInAppNotifications() override;
    bool isCleverTapNotification(const Foundation::JSONObject& userInfo) override;
    void setPushToken(const Foundation::Data& pushToken) override;
    std::optional<std::any> profileGet(const std::string& propertyName) override;
    void onUserLogin(const Dictionary& properties) override;
    void setLocation(CoreLocation::LocationCoordinate2D location) override;
    void enableDeviceNetworkInfoReporting(bool enabled) override;
    void profilePush(const Dictionary& properties) override;

private:
    explicit CleverTapInstanceProxy(std::shared_ptr<CleverTapSDK::CleverTap> instance)
        : m_instance(std::move(instance))
    { }

    // Const, so it cannot be reseated, and non-null in what create returns; the overrides rely on
    // both.
    const std::shared_ptr<CleverTapSDK::CleverTap> m_instance;
};

} // namespace OrvaneEngagement
