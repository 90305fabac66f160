#pragma once

#include "Platform/UserNotifications/NotificationContent.h"

#include <memory>
#include <string>

namespace UserNotifications {

// One notification as the system hands it over: its identifier and an immutable copy of its content.
// Requests are shared objects: code that hands one on hands on the same object.
class NotificationRequest {
public:
    // The content is copied, so later changes to a mutable content do not reach the request. A null
    // content is an empty one.
    static std::shared_ptr<NotificationRequest> requestWithIdentifier(
        std::string identifier, const std::shared_ptr<const NotificationContent>& content);

    const std::string& identifier() const noexcept { return m_identifier; }
    const std::shared_ptr<NotificationContent>& content() const noexcept { return m_content; }

private:
    NotificationRequest(std::string identifier, std::shared_ptr<NotificationContent> content)
        : m_identifier(std::move(identifier))
        , m_content(std::move(content))
    { }

    std::string m_identifier;
    std::shared_ptr<NotificationContent> m_content;
};

} // namespace UserNotifications
