#pragma once

#include "Platform/UserNotifications/UserNotificationCenter.h"

#include <memory>

namespace OrvaneEngagement {

// What the engagement service needs of the notification centre. UserNotificationCenterInstanceProxy
// is the platform's centre seen through it.
class UserNotificationCenterProxy {
public:
    using Categories = UserNotifications::UserNotificationCenter::Categories;

    virtual ~UserNotificationCenterProxy() = default;

    // Replaces the whole category set.
    virtual void setNotificationCategories(Categories categories) = 0;

protected:
    UserNotificationCenterProxy() = default;
    UserNotificationCenterProxy(const UserNotificationCenterProxy&) = default;
    UserNotificationCenterProxy& operator=(const UserNotificationCenterProxy&) = default;
};

// The platform's centre, passed on unchanged.
class UserNotificationCenterInstanceProxy final : public UserNotificationCenterProxy {
public:
    explicit UserNotificationCenterInstanceProxy(
        std::shared_ptr<UserNotifications::UserNotificationCenter> center)
        : m_center(std::move(center))
    { }

    const std::shared_ptr<UserNotifications::UserNotificationCenter>& center() const noexcept
    {
        return m_center;
    }

    void setNotificationCategories(Categories categories) override
    {
        m_center->setNotificationCategories(std::move(categories));
    }

private:
    const std::shared_ptr<UserNotifications::UserNotificationCenter> m_center;
};

} // namespace OrvaneEngagement
