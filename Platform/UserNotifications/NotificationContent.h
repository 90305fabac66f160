#pragma once

#include "Platform/Foundation/Coding/JSONSerialization.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace UserNotifications {

class MutableNotificationContent;
class NotificationAttachment;

// What a notification shows: texts, the payload's user info and the attached media. Immutable; a
// MutableNotificationContent is the changeable form, and each form copies into the other.
//
// The user info is the payload's dictionary as the push service delivered it: a JSON object (any
// JSON values inside).
class NotificationContent {
public:
    virtual ~NotificationContent() = default;

    const std::string& title() const noexcept { return m_title; }
    const std::string& subtitle() const noexcept { return m_subtitle; }
    const std::string& body() const noexcept { return m_body; }
    const std::string& categoryIdentifier() const noexcept { return m_categoryIdentifier; }
    const std::string& threadIdentifier() const noexcept { return m_threadIdentifier; }
    const Foundation::JSONObject& userInfo() const noexcept { return m_userInfo; }
    const std::vector<std::shared_ptr<NotificationAttachment>>& attachments() const noexcept
    {
        return m_attachments;
    }

    // Independent copies: changing the mutable copy changes neither this content nor its other copies.
    // Attachments are shared objects; the copies hold the same ones.
    std::shared_ptr<NotificationContent> copy() const;
    std::shared_ptr<MutableNotificationContent> mutableCopy() const;

    // Equal texts, user info and attachments (attachments compared by identifier, URL and type).
    bool isEqual(const NotificationContent& other) const;

protected:
    NotificationContent() = default;
    NotificationContent(const NotificationContent&) = default;
    NotificationContent& operator=(const NotificationContent&) = default;

    std::string m_title;
    std::string m_subtitle;
    std::string m_body;
    std::string m_categoryIdentifier;
    std::string m_threadIdentifier;
    Foundation::JSONObject m_userInfo = Foundation::JSONObject::object();
    std::vector<std::shared_ptr<NotificationAttachment>> m_attachments;
};

} // namespace UserNotifications
