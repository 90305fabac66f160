#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace UserNotifications {

// The media families a notification can carry, each with the platform's largest file.
enum class NotificationAttachmentKind : std::uint8_t { image, audio, video };

// One file type a notification attachment may have. The table is closed: a file whose extension is
// not in it is refused.
struct NotificationAttachmentType {
    std::string_view fileExtension; // lower case, without the dot
    std::string_view typeIdentifier; // the uniform type identifier ("public.png")
    NotificationAttachmentKind kind;

    // The type of a file extension (any case, without the dot); none when unsupported.
    static std::optional<NotificationAttachmentType> forFileExtension(std::string_view fileExtension);
    // Every supported type, in a fixed order.
    static std::span<const NotificationAttachmentType> all();

    // Whether a file's first bytes are those of this type's format (its signature). At least the
    // first 12 bytes of the file are needed; fewer match nothing.
    bool matchesContents(std::span<const std::uint8_t> head) const;
    static constexpr std::size_t signatureLength = 12;
};

// The largest file of each family: images 10 MiB, audio 5 MiB, video 50 MiB.
constexpr std::uint64_t maximumFileSize(NotificationAttachmentKind kind)
{
    constexpr std::uint64_t mebibyte = std::uint64_t { 1024 } * 1024;
    switch (kind) {
    case NotificationAttachmentKind::image:
        return 10 * mebibyte;
    case NotificationAttachmentKind::audio:
        return 5 * mebibyte;
    case NotificationAttachmentKind::video:
        return 50 * mebibyte;
    }
    return 0;
}

} // namespace UserNotifications
