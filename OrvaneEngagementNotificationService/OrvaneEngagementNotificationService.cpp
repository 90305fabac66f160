/*
 * Reports a notification request to CleverTap as viewed, then hands the same request back to the
 * caller.
 */
#include "OrvaneEngagementNotificationService/OrvaneEngagementNotificationService.h"

#include "QVFrameworkCoreLogic/Errors/NonFatalException.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

namespace OrvaneEngagementNotificationService {

std::shared_ptr<UserNotifications::NotificationRequest>
OrvaneEngagementNotificationService<OrvaneEngagementNotificationServiceType::CleverTap>::didReceive(
    const std::shared_ptr<UserNotifications::NotificationRequest>& request, const std::string& accountId,
    const std::string& accountToken, const UserNotifications::NotificationServiceExtension::ContentHandler&)
{
    using CleverTapSDK::CleverTap;
    // The credentials must be set before the next two calls, because the SDK sets up its shared
    // instance from them.
    CleverTap::setCredentialsWithAccountID(accountId, accountToken);
    (void)CleverTap::autoIntegrate();
    if (auto cleverTap = CleverTap::sharedInstance()) {
        // A request always has a content; the guard only keeps a null request from stopping the process.
        if (request)
            cleverTap->recordNotificationViewedEventWithData(request->content()->userInfo());
    } else {
        // A missing instance costs only the viewed event: the request is still returned below.
        QVFrameworkCoreLogic::nonFatalException(
            "Failed to initialize CleverTap from OrvaneEngagementNotificationService");
    }
    // A null request comes back as null.
    return request;
}

} // namespace OrvaneEngagementNotificationService
