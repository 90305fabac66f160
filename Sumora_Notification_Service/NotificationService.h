#pragma once

#include "Vendor/RichMediaNotificationService/MediaNotificationServiceExtension.h"

#include <memory>
#include <string_view>

namespace Sumora_Notification_Service {

// The extension's principal class, found by its run-time name "NotificationService": the system makes
// one for each incoming request. It reports the notification as viewed to the engagement service
// and hands the request to its base class, which attaches the media and delivers the content.
class NotificationService : public RichMediaNotificationService::MediaNotificationServiceExtension {
public:
    static constexpr std::string_view className = "NotificationService";

    static std::shared_ptr<NotificationService> create();

    // Reads the engagement account's id and token ("engagementAccountId", "engagementAccountToken" of
    // the main bundle's information dictionary; empty when absent) for every request.
    void didReceiveNotificationRequest(std::shared_ptr<UserNotifications::NotificationRequest> request,
        ContentHandler contentHandler) override;

protected:
    NotificationService() = default;
};

} // namespace Sumora_Notification_Service
