#pragma once

#include "Platform/UserNotifications/NotificationCategory.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace UserNotifications {

// The app's notification settings held by the system: here, the set of notification categories.
// Safe from any thread.
class UserNotificationCenter {
public:
    using Categories = std::vector<std::shared_ptr<NotificationCategory>>;

    // The application's one centre.
    static std::shared_ptr<UserNotificationCenter> currentNotificationCenter();

    // Replaces every category registered before. A set: of categories with the same identifier the
    // last one given stays; null entries are dropped.
    void setNotificationCategories(Categories categories);
    // Hands the registered categories, ordered by identifier, to the handler. The handler runs on the
    // caller's thread before this returns (the platform calls it later, on a queue of its own).
    void getNotificationCategoriesWithCompletionHandler(
        const std::function<void(Categories)>& completionHandler) const;

private:
    UserNotificationCenter() = default;

    mutable std::mutex m_mutex;
    Categories m_categories;
};

} // namespace UserNotifications
