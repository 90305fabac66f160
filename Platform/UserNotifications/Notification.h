#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "Platform/UserNotifications/NotificationRequest.h"

#include <memory>

namespace UserNotifications {

// A delivered notification: when it was delivered and the request it came from.
class Notification {
public:
    static std::shared_ptr<Notification> create(
        Foundation::Date date, std::shared_ptr<NotificationRequest> request)
    {
        return std::shared_ptr<Notification>(new Notification(date, std::move(request)));
    }

    Foundation::Date date() const noexcept { return m_date; }
    const std::shared_ptr<NotificationRequest>& request() const noexcept { return m_request; }

private:
    Notification(Foundation::Date date, std::shared_ptr<NotificationRequest> request)
        : m_date(date)
        , m_request(std::move(request))
    { }

    Foundation::Date m_date;
    std::shared_ptr<NotificationRequest> m_request;
};

} // namespace UserNotifications
