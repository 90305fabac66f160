#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UserNotifications/NotificationContent.h"
#include "Platform/UserNotifications/NotificationRequest.h"

#include <functional>
#include <memory>

namespace UserNotifications {

// The base class of a notification service extension's principal class. The system makes an
// instance, hands it each incoming request with a content handler, and shows the content the handler
// is called with. When the extension's time is about to run out, it calls
// serviceExtensionTimeWillExpire, after which the handler should be called at once.
class NotificationServiceExtension : public Foundation::Object {
public:
    using ContentHandler = std::function<void(std::shared_ptr<NotificationContent>)>;

    // Subclasses override it to change the content. This one calls the handler at once with the
    // request's content unchanged.
    virtual void didReceiveNotificationRequest(
        std::shared_ptr<NotificationRequest> request, ContentHandler contentHandler);
    // Does nothing here.
    virtual void serviceExtensionTimeWillExpire();

protected:
    NotificationServiceExtension() = default;
};

} // namespace UserNotifications
