/*
 * Keeps the closed table of attachment types and checks a file against it in two steps.
 * forFileExtension turns an extension into a table entry, and matchesContents, called on that
 * entry, compares the file's first bytes with the signature of its format. The second step goes by
 * type identifier, not by extension, so entries that share an identifier share one check.
 */
#include "Platform/UserNotifications/NotificationAttachmentType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace UserNotifications {

namespace {
using Kind = NotificationAttachmentKind;

// The lookup compares with a lower-cased extension, so an entry spelled with capitals would never
// be found. An entry with a new type identifier also needs a branch in matchesContents, else its
// files match nothing.
constexpr std::array kTypes {
    NotificationAttachmentType { "png", "public.png", Kind::image },
    NotificationAttachmentType { "jpg", "public.jpeg", Kind::image },
    NotificationAttachmentType { "jpeg", "public.jpeg", Kind::image },
    NotificationAttachmentType { "gif", "com.compuserve.gif", Kind::image },
    NotificationAttachmentType { "aif", "public.aiff-audio", Kind::audio },
    NotificationAttachmentType { "aiff", "public.aiff-audio", Kind::audio },
    NotificationAttachmentType { "wav", "com.microsoft.waveform-audio", Kind::audio },
    NotificationAttachmentType { "mp3", "public.mp3", Kind::audio },
    NotificationAttachmentType { "m4a", "com.apple.m4a-audio", Kind::audio },
    NotificationAttachmentType { "mpg", "public.mpeg", Kind::video },
    NotificationAttachmentType { "mpeg", "public.mpeg", Kind::video },
    NotificationAttachmentType { "mp4", "public.mpeg-4", Kind::video },
    NotificationAttachmentType { "avi", "public.avi", Kind::video },
};

// The size test comes first, so a mark that would run past the end is a mismatch and not a read
// out of range. The cast matters where char is signed: the 0x89 that opens the PNG mark would
// otherwise be negative and never equal the byte.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view mark)
{
    return bytes.size() >= offset + mark.size()
        && std::equal(mark.begin(), mark.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}
} // namespace

std::optional<NotificationAttachmentType> NotificationAttachmentType::forFileExtension(
    std::string_view fileExtension)
{
    // Works on a copy, so "PNG" finds "png". The lambda takes unsigned char because std::tolower
    // is undefined for negative values other than EOF.
    std::string lower(fileExtension);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& type : kTypes) {
        if (type.fileExtension == lower)
            return type;
    }
    return std::nullopt;
}

std::span<const NotificationAttachmentType> NotificationAttachmentType::all()
{
    return kTypes;
}

bool NotificationAttachmentType::matchesContents(std::span<const std::uint8_t> head) const
{
    // This guard makes the plain indexing of head[0] to head[3] below valid. The furthest mark
    // read is four characters at offset 8, which ends at exactly 12.
    if (head.size() < signatureLength)
        return false;
    auto id = typeIdentifier;
    if (id == "public.png")
        return startsWith(head, 0, "\x89PNG\r\n\x1a\n");
    if (id == "public.jpeg")
        return head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    if (id == "com.compuserve.gif")
        return startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a");
    // Bytes 4 to 7 hold the chunk's size, which varies by file, so the form name is looked for at
    // offset 8.
    if (id == "public.aiff-audio")
        return startsWith(head, 0, "FORM") && (startsWith(head, 8, "AIFF") || startsWith(head, 8, "AIFC"));
    if (id == "com.microsoft.waveform-audio")
        return startsWith(head, 0, "RIFF") && startsWith(head, 8, "WAVE");
    // A file may start with an ID3 tag or directly with an audio frame, whose sync is eleven set
    // bits: 0xFF, then the top three bits of the next byte. For 0xFB, 0xFB & 0xE0 is 0xE0, a
    // match.
    if (id == "public.mp3")
        return startsWith(head, 0, "ID3") || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0);
    if (id == "com.apple.m4a-audio" || id == "public.mpeg-4")
        return startsWith(head, 4, "ftyp");
    if (id == "public.mpeg")
        return head[0] == 0 && head[1] == 0 && head[2] == 1 && (head[3] == 0xBA || head[3] == 0xB3);
    if (id == "public.avi")
        return startsWith(head, 0, "RIFF") && startsWith(head, 8, "AVI ");
    return false;
}

} // namespace UserNotifications
