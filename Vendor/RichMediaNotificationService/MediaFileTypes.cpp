/*
 * Turns a payload's media type and a response's MIME type into the file types a body may be, then
 * picks one by the body's first bytes. kind reads the media type, candidates normalises the MIME
 * type and narrows the choice with it, and match tests what is left in order. An empty list from
 * candidates leaves match nothing to find. The only state held here is a constant table.
 */
#include "Vendor/RichMediaNotificationService/MediaFileTypes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace RichMediaNotificationService {

namespace {

using UserNotifications::NotificationAttachmentKind;
using UserNotifications::NotificationAttachmentType;

struct MimeEntry {
    std::string_view mimeType;
    std::string_view fileExtension;
};

// Each MIME type occurs once, so a named type gives at most one candidate; aliases such as
// "image/jpg" and "image/pjpeg" lead to the same extension.
constexpr std::array kMimeTypes {
    MimeEntry { "image/png", "png" },
    MimeEntry { "image/jpeg", "jpg" },
    MimeEntry { "image/jpg", "jpg" },
    MimeEntry { "image/pjpeg", "jpg" },
    MimeEntry { "image/gif", "gif" },
    MimeEntry { "video/mp4", "mp4" },
    MimeEntry { "video/mpeg", "mpg" },
    MimeEntry { "video/x-msvideo", "avi" },
    MimeEntry { "video/avi", "avi" },
    MimeEntry { "audio/mpeg", "mp3" },
    MimeEntry { "audio/mp3", "mp3" },
    MimeEntry { "audio/mp4", "m4a" },
    MimeEntry { "audio/x-m4a", "m4a" },
    MimeEntry { "audio/wav", "wav" },
    MimeEntry { "audio/x-wav", "wav" },
    MimeEntry { "audio/wave", "wav" },
    MimeEntry { "audio/aiff", "aiff" },
    MimeEntry { "audio/x-aiff", "aiff" },
};

std::string essence(std::string_view mimeType)
{
    // Without a ';' find gives npos and substr keeps the whole text; " Image/PNG ; q=1" ends as
    // "image/png".
    auto end = mimeType.find(';');
    auto text = mimeType.substr(0, end);
    // The cast is needed because std::isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool saysNothing(const std::string& mimeType)
{
    // Expects text from essence, since these comparisons are exact and lower-case.
    return mimeType.empty() || mimeType == "application/octet-stream" || mimeType == "binary/octet-stream";
}

} // namespace

std::optional<NotificationAttachmentKind> MediaFileTypes::kind(std::string_view mediaType)
{
    // The match is exact: "Image" gives none, which leaves the choice to the MIME type alone.
    if (mediaType == "image")
        return NotificationAttachmentKind::image;
    if (mediaType == "video")
        return NotificationAttachmentKind::video;
    if (mediaType == "audio")
        return NotificationAttachmentKind::audio;
    return std::nullopt;
}

std::vector<NotificationAttachmentType> MediaFileTypes::candidates(
    std::optional<NotificationAttachmentKind> kind, std::optional<std::string_view> mimeType)
{
    auto mime = essence(mimeType.value_or(""));
    std::vector<NotificationAttachmentType> result;
    if (saysNothing(mime)) {
        if (!kind)
            return result;
        // Entries that share a type identifier count once, and the first of them is kept.
        for (const auto& type : NotificationAttachmentType::all()) {
            bool known = std::ranges::any_of(
                result, [&](const auto& t) { return t.typeIdentifier == type.typeIdentifier; });
            if (type.kind == *kind && !known)
                result.push_back(type);
        }
        return result;
    }
    for (const auto& entry : kMimeTypes) {
        if (entry.mimeType != mime)
            continue;
        auto type = NotificationAttachmentType::forFileExtension(entry.fileExtension);
        // A family that disagrees with the MIME type, such as image with "video/mp4", leaves the
        // list empty.
        if (type && (!kind || type->kind == *kind))
            result.push_back(*type);
    }
    return result;
}

std::optional<NotificationAttachmentType> MediaFileTypes::match(
    std::span<const NotificationAttachmentType> candidates, std::span<const std::uint8_t> head)
{
    for (const auto& type : candidates) {
        if (type.matchesContents(head))
            return type;
    }
    return std::nullopt;
}

} // namespace RichMediaNotificationService
