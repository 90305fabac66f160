/*
 * Registers a factory for the service during static initialization, so that the class can be made
 * from its run-time name alone. Each request then passes through the engagement service first, and
 * what that returns goes on to the base class, with one shared handler for the content.
 */
#include "Sumora_Notification_Service/NotificationService.h"

#include "OrvaneEngagementNotificationService/OrvaneEngagementNotificationService.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace Sumora_Notification_Service {

namespace {

const Foundation::RuntimeClassRegistration s_runtimeClass(
    std::string(NotificationService::className), [] { return NotificationService::create(); });

std::string setting(std::string_view key)
{
    // Looked up anew at each call, so the main bundle's dictionary must be set before the first
    // request comes.
    auto value = Foundation::Bundle::main()->objectForInfoDictionaryKey(key);
    auto* text = value ? value->get<std::string>() : nullptr;
    return text ? *text : std::string();
}

} // namespace

std::shared_ptr<NotificationService> NotificationService::create()
{
    // The constructor is protected, which std::make_shared could not reach.
    return std::shared_ptr<NotificationService>(new NotificationService());
}

void NotificationService::didReceiveNotificationRequest(
    std::shared_ptr<UserNotifications::NotificationRequest> request, ContentHandler contentHandler)
{
    using OrvaneEngagementNotificationService::OrvaneEngagementNotificationServiceType::CleverTap;
    using Service = OrvaneEngagementNotificationService::OrvaneEngagementNotificationService<CleverTap>;

    // An empty handler is tolerated here, once for both receivers: calling an empty std::function
    // would throw.
    ContentHandler forward = [contentHandler = std::move(contentHandler)](
                                 std::shared_ptr<UserNotifications::NotificationContent> content) {
        if (contentHandler)
            contentHandler(std::move(content));
    };
    auto handedOn = Service::didReceive(
        request, setting("engagementAccountId"), setting("engagementAccountToken"), forward);
    MediaNotificationServiceExtension::didReceiveNotificationRequest(
        std::move(handedOn), [forward](std::shared_ptr<UserNotifications::NotificationContent> content) {
            forward(std::move(content));
        });
}

} // namespace Sumora_Notification_Service
