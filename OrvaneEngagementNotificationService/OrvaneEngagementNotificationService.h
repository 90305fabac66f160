#pragma once

#include "Platform/UserNotifications/NotificationRequest.h"
#include "Platform/UserNotifications/NotificationServiceExtension.h"

#include <memory>
#include <string>

namespace OrvaneEngagementNotificationService {

// Provider tags: the engagement services a notification can be reported to.
namespace OrvaneEngagementNotificationServiceType {
struct CleverTap {
    CleverTap() = delete;
};
} // namespace OrvaneEngagementNotificationServiceType

// What the extension does with a request for one engagement provider. Never made; only the
// providers' specialisations carry operations.
template<class Provider> struct OrvaneEngagementNotificationService {
    OrvaneEngagementNotificationService() = delete;
};

template<> struct OrvaneEngagementNotificationService<OrvaneEngagementNotificationServiceType::CleverTap> {
    OrvaneEngagementNotificationService() = delete;

    // Gives the SDK the credentials, turns on its automatic integration, takes its shared instance
    // and records the request's user info as a viewed notification; without an instance, reports the
    // non-fatal exception "Failed to initialize CleverTap from OrvaneEngagementNotificationService".
    // Returns the same request object. The content handler is neither called nor kept: delivering
    // the content is the caller's base class's work. Never throws.
    static std::shared_ptr<UserNotifications::NotificationRequest> didReceive(
        const std::shared_ptr<UserNotifications::NotificationRequest>& request, const std::string& accountId,
        const std::string& accountToken,
        const UserNotifications::NotificationServiceExtension::ContentHandler& contentHandler);
};

} // namespace OrvaneEngagementNotificationService
