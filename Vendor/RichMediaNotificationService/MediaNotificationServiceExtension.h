#pragma once

#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationServiceExtension.h"
#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"
#include "Vendor/RichMediaNotificationService/MediaDownloader.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace RichMediaNotificationService {

// Our stand-in for the engagement vendor's notification-service base class. For each request it keeps
// the handler and a mutable copy of the content as its best attempt; when the user info holds a
// media address and a media type (texts under mediaUrlKey and mediaTypeKey), it downloads the media
// safely (MediaDownloader), attaches it (identifier "") and delivers; otherwise, or when anything
// fails, it delivers the best attempt without an attachment. On expiry it delivers the best attempt
// as it is and cancels the download.
//
// The handler is called exactly once per request, whichever of the download and the expiry comes
// first, and never with another request's content: each request has its own attempt, and a late
// download finds its attempt answered, removes its file and delivers nothing. A new request on the
// same object first answers the earlier one, if it is still waiting, with its best attempt.
//
// Thread-safe: downloads run on a global queue; expiry may come from any thread.
class MediaNotificationServiceExtension
    : public UserNotifications::NotificationServiceExtension,
      public std::enable_shared_from_this<MediaNotificationServiceExtension> {
public:
    // What one request's media attempt came to, once its download has ended.
    struct MediaAttemptOutcome {
        std::string requestIdentifier;
        // The download's delivery carried the attachment (false: nothing attached, or the request
        // had been answered already).
        bool attached = false;
        // The request had been answered (by expiry or a newer request) before the download ended.
        bool late = false;
        std::optional<MediaDownloadError> downloadError;
        // When the download gave a file the notification system refused.
        std::optional<std::string> attachmentError;
    };

    // The policy new instances start with; the extension program sets it from its Info file.
    static MediaDownloadPolicy defaultDownloadPolicy();
    static void setDefaultDownloadPolicy(MediaDownloadPolicy policy);

    // Blocks until every download that any instance started has ended, outcome hook included. A
    // program calls it before it exits: once every request is answered, what still runs was
    // cancelled and ends at once.
    static void waitUntilDownloadsEnd();

    MediaDownloadPolicy downloadPolicy() const;
    void setDownloadPolicy(MediaDownloadPolicy policy);
    // The user-info keys read for the media ("ct_mediaUrl", "ct_mediaType").
    std::string mediaUrlKey() const;
    void setMediaUrlKey(std::string key);
    std::string mediaTypeKey() const;
    void setMediaTypeKey(std::string key);

    void didReceiveNotificationRequest(std::shared_ptr<UserNotifications::NotificationRequest> request,
        ContentHandler contentHandler) override;
    void serviceExtensionTimeWillExpire() override;

protected:
    MediaNotificationServiceExtension();

    // Told once for each request that had media, on the download's thread, after any delivery. This
    // one logs failures under "RichMediaNotificationService", one line each naming the request (its
    // identifier as a JSON text) and the cause (a fixed text); a cause with a detail has a second line
    // naming the request, where the detail shows as "<private>" unless private data is enabled.
    virtual void didFinishMediaAttempt(const MediaAttemptOutcome& outcome);

private:
    struct Attempt;
    static void finish(
        const std::shared_ptr<Attempt>& attempt, MediaDownloadResult result, MediaAttemptOutcome& outcome);

    mutable std::mutex m_mutex;
    MediaDownloadPolicy m_policy;
    std::string m_mediaUrlKey = "ct_mediaUrl";
    std::string m_mediaTypeKey = "ct_mediaType";
    std::shared_ptr<Attempt> m_attempt;
};

} // namespace RichMediaNotificationService
