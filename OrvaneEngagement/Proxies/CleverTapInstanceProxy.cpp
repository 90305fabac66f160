/*
 * Forwards calls to one SDK instance without changing arguments or results. The factory refuses a
 * null instance and the pointer never changes afterwards, so the forwarding methods dereference it
 * without a check. No lock or cached state is added here, so threading and error behaviour are
 * those of the SDK.
 */
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"

namespace OrvaneEngagement {

std::shared_ptr<CleverTapInstanceProxy> CleverTapInstanceProxy::create(
    std::shared_ptr<CleverTapSDK::CleverTap> instance)
{
    // Callers must test the result: a null instance gives a null proxy, not one that fails at its
    // first call.
    if (!instance)
        return nullptr;
    // make_shared cannot call the private constructor, hence the explicit new.
    return std::shared_ptr<CleverTapInstanceProxy>(new CleverTapInstanceProxy(std::move(instance)));
}

void CleverTapInstanceProxy::setInAppNotificationDelegate(
    const std::shared_ptr<CleverTapSDK::CleverTapInAppNotificationDelegate>& delegate)
{
    // The delegate is handed over and not kept here, so this proxy does not extend its lifetime;
    // its owner must.
    m_instance->setInAppNotificationDelegate(delegate);
}

void CleverTapInstanceProxy::setPushNotificationDelegate(
    const std::shared_ptr<CleverTapSDK::CleverTapPushNotificationDelegate>& delegate)
{
    m_instance->setPushNotificationDelegate(delegate);
}

void CleverTapInstanceProxy::recordEvent(const std::string& event, const Dictionary& props)
{
    m_instance->recordEvent(event, props);
}

void CleverTapInstanceProxy::suspendInAppNotifications()
{
    m_instance->suspendInAppNotifications();
}

void CleverTapInstanceProxy::resumeInAppNotifications()
{
    m_instance->resumeInAppNotifications();
}

bool CleverTapInstanceProxy::isCleverTapNotification(const Foundation::JSONObject& userInfo)
{
    return m_instance->isCleverTapNotification(userInfo);
}

void CleverTapInstanceProxy::setPushToken(const Foundation::Data& pushToken)
{
    m_instance->setPushToken(pushToken);
}

std::optional<std::any> CleverTapInstanceProxy::profileGet(const std::string& propertyName)
{
    return m_instance->profileGet(propertyName);
}

void CleverTapInstanceProxy::onUserLogin(const Dictionary& properties)
{
    m_instance->onUserLogin(properties);
}

void CleverTapInstanceProxy::setLocation(CoreLocation::LocationCoordinate2D location)
{
    m_instance->setLocation(location);
}

void CleverTapInstanceProxy::enableDeviceNetworkInfoReporting(bool enabled)
{
    m_instance->enableDeviceNetworkInfoReporting(enabled);
}

void CleverTapInstanceProxy::profilePush(const Dictionary& properties)
{
    m_instance->profilePush(properties);
}

} // namespace OrvaneEngagement
