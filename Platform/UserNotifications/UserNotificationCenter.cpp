/*
 * Stores the app's notification categories behind a mutex and hands out copies of the list.
 * Setting builds the new list before it takes the lock, and reading copies the list under the
 * lock.
 */
#include "Platform/UserNotifications/UserNotificationCenter.h"

#include <algorithm>
#include <map>

namespace UserNotifications {

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::currentNotificationCenter()
{
    // The pointer is never deleted, so the centre stays usable while other static objects are
    // destroyed at exit.
    static auto* center = new std::shared_ptr<UserNotificationCenter>(new UserNotificationCenter());
    return *center;
}

void UserNotificationCenter::setNotificationCategories(Categories categories)
{
    // The map both orders and removes duplicates: b, a, b gives a and the second b.
    std::map<std::string, std::shared_ptr<NotificationCategory>> byIdentifier;
    for (auto& category : categories) {
        if (category)
            byIdentifier.insert_or_assign(category->identifier(), std::move(category));
    }
    Categories set;
    for (auto& [identifier, category] : byIdentifier)
        set.push_back(std::move(category));
    std::lock_guard lock(m_mutex);
    m_categories = std::move(set);
}

void UserNotificationCenter::getNotificationCategoriesWithCompletionHandler(
    const std::function<void(Categories)>& completionHandler) const
{
    // The handler runs after the lock is released, so it may call back into the centre without a
    // deadlock.
    Categories categories;
    {
        std::lock_guard lock(m_mutex);
        categories = m_categories;
    }
    if (completionHandler)
        completionHandler(std::move(categories));
}

} // namespace UserNotifications
