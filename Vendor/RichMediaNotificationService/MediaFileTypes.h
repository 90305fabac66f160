#pragma once

#include "Platform/UserNotifications/NotificationAttachmentType.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace RichMediaNotificationService {

// The closed table from a payload's media type and a response's MIME type to the file types a
// download may become. The media types "image", "video" and "audio" name a family: the MIME type must
// be one of that family's (or say nothing: absent, "application/octet-stream", "binary/octet-stream"),
// and the body's first bytes then pick the type among those allowed. Any other media type leaves the
// choice to the MIME type alone. MIME parameters (";charset=...") and case do not count.
class MediaFileTypes {
public:
    // The family a media type names; none for any other text.
    static std::optional<UserNotifications::NotificationAttachmentKind> kind(std::string_view mediaType);
    // The types the body may be of; empty when the pair is refused.
    static std::vector<UserNotifications::NotificationAttachmentType> candidates(
        std::optional<UserNotifications::NotificationAttachmentKind> kind,
        std::optional<std::string_view> mimeType);
    // The first candidate whose signature the body's first bytes carry.
    static std::optional<UserNotifications::NotificationAttachmentType> match(
        std::span<const UserNotifications::NotificationAttachmentType> candidates,
        std::span<const std::uint8_t> head);
};

} // namespace RichMediaNotificationService
