/*
 * Supplies the default behaviour of an extension, which passes the content through unchanged.
 */
#include "Platform/UserNotifications/NotificationServiceExtension.h"

#include "Platform/UserNotifications/MutableNotificationContent.h"

namespace UserNotifications {

void NotificationServiceExtension::didReceiveNotificationRequest(
    std::shared_ptr<NotificationRequest> request, ContentHandler contentHandler)
{
    if (!contentHandler)
        return;
    // A null request still gets an answer, an empty content, so the handler is called either way.
    contentHandler(request ? request->content() : MutableNotificationContent::create()->copy());
}

void NotificationServiceExtension::serviceExtensionTimeWillExpire()
{ }

} // namespace UserNotifications
