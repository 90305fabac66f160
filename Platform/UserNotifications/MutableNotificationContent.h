#pragma once

#include "Platform/UserNotifications/NotificationContent.h"

namespace UserNotifications {

// The changeable form of a notification's content. Not thread-safe: one owner changes it.
class MutableNotificationContent final : public NotificationContent {
public:
    // Empty texts, an empty user info and no attachments.
    static std::shared_ptr<MutableNotificationContent> create();

    void setTitle(std::string title) { m_title = std::move(title); }
    void setSubtitle(std::string subtitle) { m_subtitle = std::move(subtitle); }
    void setBody(std::string body) { m_body = std::move(body); }
    void setCategoryIdentifier(std::string identifier) { m_categoryIdentifier = std::move(identifier); }
    void setThreadIdentifier(std::string identifier) { m_threadIdentifier = std::move(identifier); }
    // A user info that is not a JSON object is stored as an empty one, as the platform keeps only
    // dictionaries there.
    void setUserInfo(Foundation::JSONObject userInfo);
    void setAttachments(std::vector<std::shared_ptr<NotificationAttachment>> attachments);

private:
    friend class NotificationContent;
    MutableNotificationContent() = default;
    explicit MutableNotificationContent(const NotificationContent& content)
        : NotificationContent(content)
    { }
};

} // namespace UserNotifications
