/*
 * Builds requests around a frozen copy of the content, so a request never holds the caller's own
 * object.
 */
#include "Platform/UserNotifications/NotificationRequest.h"

#include "Platform/UserNotifications/MutableNotificationContent.h"

namespace UserNotifications {

std::shared_ptr<NotificationRequest> NotificationRequest::requestWithIdentifier(
    std::string identifier, const std::shared_ptr<const NotificationContent>& content)
{
    // Null goes through an empty mutable content, so content() is not null.
    auto frozen = content ? content->copy() : MutableNotificationContent::create()->copy();
    return std::shared_ptr<NotificationRequest>(
        new NotificationRequest(std::move(identifier), std::move(frozen)));
}

} // namespace UserNotifications
