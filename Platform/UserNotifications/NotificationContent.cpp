/*
 * Implements the copies between the immutable and the changeable form of a content, their
 * comparison, and the setters that guard the stored values. The setters keep two rules the rest
 * relies on: the user info is a JSON object, and the attachment list has no null entries.
 */
#include "Platform/UserNotifications/NotificationContent.h"

#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationAttachment.h"

#include <algorithm>

namespace UserNotifications {

namespace {
// The immutable form: a content nobody can change after the copy.
class FrozenNotificationContent final : public NotificationContent {
public:
    // The base class has a protected copy constructor; this class gives std::make_shared a public
    // one. Only the base part is copied, so the result has no setters even when the source was
    // mutable.
    explicit FrozenNotificationContent(const NotificationContent& content)
        : NotificationContent(content)
    { }
};

// Compares by value, so two attachment objects can be equal. Both pointers are dereferenced
// unchecked, which relies on setAttachments dropping nulls.
bool sameAttachment(
    const std::shared_ptr<NotificationAttachment>& a, const std::shared_ptr<NotificationAttachment>& b)
{
    return a->identifier() == b->identifier() && a->url() == b->url() && a->type() == b->type();
}
} // namespace

std::shared_ptr<NotificationContent> NotificationContent::copy() const
{
    return std::make_shared<FrozenNotificationContent>(*this);
}

std::shared_ptr<MutableNotificationContent> NotificationContent::mutableCopy() const
{
    return std::shared_ptr<MutableNotificationContent>(new MutableNotificationContent(*this));
}

bool NotificationContent::isEqual(const NotificationContent& other) const
{
    // Attachments are compared pair by pair, so the same ones in another order make the contents
    // unequal.
    return m_title == other.m_title && m_subtitle == other.m_subtitle && m_body == other.m_body
        && m_categoryIdentifier == other.m_categoryIdentifier
        && m_threadIdentifier == other.m_threadIdentifier && m_userInfo == other.m_userInfo
        && std::ranges::equal(m_attachments, other.m_attachments, sameAttachment);
}

std::shared_ptr<MutableNotificationContent> MutableNotificationContent::create()
{
    return std::shared_ptr<MutableNotificationContent>(new MutableNotificationContent());
}

void MutableNotificationContent::setUserInfo(Foundation::JSONObject userInfo)
{
    // Anything but an object, such as an array or a JSON null, becomes an empty object.
    m_userInfo = userInfo.is_object() ? std::move(userInfo) : Foundation::JSONObject::object();
}

void MutableNotificationContent::setAttachments(
    std::vector<std::shared_ptr<NotificationAttachment>> attachments)
{
    std::erase(attachments, nullptr);
    m_attachments = std::move(attachments);
}

} // namespace UserNotifications
