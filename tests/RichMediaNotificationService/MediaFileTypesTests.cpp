/*
 * Checks how a notification's media type and the server's MIME type narrow the allowed attachment
 * types, how the first bytes then choose among them, and how the download's time limits follow
 * from its budget. The first two steps form a chain: candidates returns a list, and match looks
 * for a signature within that list only.
 */
#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"
#include "Vendor/RichMediaNotificationService/MediaFileTypes.h"

#include <gtest/gtest.h>

using RichMediaNotificationService::MediaDownloadPolicy;
using RichMediaNotificationService::MediaFileTypes;
using UserNotifications::NotificationAttachmentKind;

namespace {
std::vector<std::string> identifiers(const std::vector<UserNotifications::NotificationAttachmentType>& types)
{
    std::vector<std::string> result;
    for (const auto& type : types)
        result.emplace_back(type.typeIdentifier);
    return result;
}
} // namespace

TEST(MediaFileTypes, TheMediaTypeAndTheMIMETypeNameTheAllowedFileTypes)
{
    struct Case {
        const char* mediaType;
        std::optional<const char*> mimeType;
        std::vector<std::string> types;
    };
    // A specific MIME type must belong to the family and leaves one type; a missing or generic one
    // leaves the whole family. Case, surrounding spaces and parameters are ignored in the MIME
    // type, but not in the media type: "Image" is no family, so with a generic MIME type nothing
    // is left.
    const Case cases[] = {
        { "image", "image/png", { "public.png" } },
        { "image", " Image/JPEG ; q=1", { "public.jpeg" } },
        { "image", "video/mp4", {} },
        { "image", "text/html", {} },
        { "image", std::nullopt, { "public.png", "public.jpeg", "com.compuserve.gif" } },
        { "image", "application/octet-stream", { "public.png", "public.jpeg", "com.compuserve.gif" } },
        { "video", "video/mp4", { "public.mpeg-4" } },
        { "video", "video/x-msvideo", { "public.avi" } },
        { "audio", "audio/mpeg", { "public.mp3" } },
        { "audio", "audio/x-wav", { "com.microsoft.waveform-audio" } },
        { "audio", "image/png", {} },
        // Any other media type: the MIME type alone, and it must say something.
        { "gif", "image/gif", { "com.compuserve.gif" } },
        { "", "audio/mp4", { "com.apple.m4a-audio" } },
        { "Image", "application/octet-stream", {} },
        { "sticker", std::nullopt, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mediaType) + " / " + (c.mimeType ? *c.mimeType : "none"));
        auto mime = c.mimeType ? std::optional<std::string_view>(*c.mimeType) : std::nullopt;
        EXPECT_EQ(identifiers(MediaFileTypes::candidates(MediaFileTypes::kind(c.mediaType), mime)), c.types);
    }
    EXPECT_EQ(MediaFileTypes::kind("video"), NotificationAttachmentKind::video);
    EXPECT_EQ(MediaFileTypes::kind("VIDEO"), std::nullopt);
}

TEST(MediaFileTypes, TheFirstBytesPickTheTypeAmongTheAllowedOnes)
{
    auto images = MediaFileTypes::candidates(NotificationAttachmentKind::image, std::nullopt);
    // The count and character constructor keeps the ten zero bytes, which a plain literal would
    // lose.
    std::string gif = "GIF87a" + std::string(10, '\0');
    std::string text = "<!doctype html>";
    // The span only views the string, so callers pass named strings that outlive it.
    auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    // GIF comes last in the image list, so the bytes decide here and not the order.
    EXPECT_EQ(MediaFileTypes::match(images, bytes(gif))->typeIdentifier, "com.compuserve.gif");
    EXPECT_EQ(MediaFileTypes::match(images, bytes(text)), std::nullopt);
}

TEST(MediaDownloadPolicy, TheLimitsLeaveTimeInsideTheBudget)
{
    MediaDownloadPolicy policy;
    EXPECT_FALSE(policy.allowLoopbackHTTP);
    EXPECT_FALSE(policy.trustedCertificatesFile);
    EXPECT_EQ(policy.transferLimit(), std::chrono::seconds(29));
    EXPECT_EQ(policy.connectLimit(), std::chrono::seconds(10));
    // Of two seconds, 1800 ms go to the transfer and 200 ms stay in reserve. The connect limit, 10
    // seconds before, may not exceed the transfer limit and shrinks to the same 1800 ms.
    policy.timeBudget = std::chrono::seconds(2);
    EXPECT_EQ(policy.transferLimit(), std::chrono::milliseconds(1800));
    EXPECT_EQ(policy.connectLimit(), std::chrono::milliseconds(1800));
}
