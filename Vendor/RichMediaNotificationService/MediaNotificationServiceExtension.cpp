/*
 * Answers each notification request once, with its media attached when the download succeeds in
 * time. didReceiveNotificationRequest stores a new Attempt, answers the one it replaces, and
 * queues a worker that runs the downloader and hands the result to finish. The worker, an expiry
 * and a newer request compete through Attempt::deliver, whose answered flag lets one of them call
 * the handler. Settings and the current attempt lie under the object's mutex, an attempt's
 * changing state under its own, and the default policy and the count of running downloads under
 * process-wide ones.
 */
#include "Vendor/RichMediaNotificationService/MediaNotificationServiceExtension.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Logger.h"
#include "Platform/UserNotifications/NotificationAttachment.h"

#include <condition_variable>
#include <nlohmann/json.hpp>
#include <utility>

namespace RichMediaNotificationService {

namespace {

struct DefaultPolicy {
    std::mutex mutex;
    MediaDownloadPolicy policy;
};

DefaultPolicy& defaultPolicy()
{
    // Never deleted, so it stays valid while static objects are destroyed at exit.
    static auto* shared = new DefaultPolicy;
    return *shared;
}

// The downloads running on worker threads, so that a program can let them end before it exits.
struct RunningDownloads {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t count = 0;
};

RunningDownloads& runningDownloads()
{
    // Never deleted, because a worker may still lower the count while the process exits.
    static auto* shared = new RunningDownloads;
    return *shared;
}

// An empty string stored under the key is still a value and is returned as such.
std::optional<std::string> text(const Foundation::JSONObject& userInfo, const std::string& key)
{
    auto found = userInfo.find(key);
    // A value of another kind counts as absent.
    if (found == userInfo.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

// The request's identifier as a JSON text: quoted, with control characters escaped, so that no
// identifier can forge a log line.
std::string quoted(const std::string& identifier)
{
    return nlohmann::json(identifier).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// finish sets at most one of the two errors, and late may accompany either. An expiry that cancels
// a running download typically gives a `cancelled` error and late, hence an error line and a
// default-level line; a media file attached in time logs nothing.
void log(const MediaNotificationServiceExtension::MediaAttemptOutcome& outcome)
{
    // Never destroyed: a download thread may log while the process exits.
    static const auto& logger = *new OSLog::Logger("RichMediaNotificationService", "Media");
    auto request = quoted(outcome.requestIdentifier);
    if (outcome.downloadError) {
        logger.log(OSLog::LogType::error,
            "The media of request " + request
                + " was not attached: " + std::string(outcome.downloadError->description()),
            OSLog::Privacy::public_);
        // The detail (host names, what the server said) is private: as a private argument of a public
        // message on the platform, it shows only when private data is (OSLOG_PRIVATE_DATA=enable).
        if (const auto& detail = outcome.downloadError->detail(); !detail.empty())
            logger.log(OSLog::LogType::error,
                "Why the media of request " + request + " was not attached: "
                    + (OSLog::Configuration::isPrivateDataEnabled() ? detail : std::string("<private>")),
                OSLog::Privacy::public_);
    }
    if (outcome.attachmentError)
        logger.log(OSLog::LogType::error,
            "The media of request " + request + " could not be attached: " + *outcome.attachmentError,
            OSLog::Privacy::public_);
    if (outcome.late)
        logger.log(OSLog::LogType::default_, "Request " + request + " was answered before its media arrived.",
            OSLog::Privacy::public_);
}

} // namespace

// One request: its handler and best attempt, answered once.
struct MediaNotificationServiceExtension::Attempt {
    // Guards the answered flag, the handler, the download and changes to the best attempt.
    std::mutex mutex;
    // Written before the attempt is shared and only read afterwards, so it needs no lock.
    std::string identifier;
    ContentHandler handler;
    std::shared_ptr<UserNotifications::MutableNotificationContent> bestAttempt;
    bool answered = false;
    std::shared_ptr<MediaDownloader> download;

    // Calls the handler with a copy of the best attempt (with the attachment, when one is given) unless
    // the request was answered already; cancels the download. Gives whether it delivered.
    bool deliver(const std::shared_ptr<UserNotifications::NotificationAttachment>& attachment = nullptr)
    {
        // Filled under the lock and used after it, so that neither the handler nor cancel runs
        // with the mutex held; a handler that came back to this attempt would otherwise deadlock.
        ContentHandler handlerToCall;
        std::shared_ptr<UserNotifications::NotificationContent> content;
        std::shared_ptr<MediaDownloader> running;
        {
            std::lock_guard lock(mutex);
            if (answered)
                return false;
            // Set before anything is handed over, so a second caller arriving now returns false
            // and leaves the content alone.
            answered = true;
            if (attachment)
                bestAttempt->setAttachments({ attachment });
            // The handler gets its own copy, taken after the attachment is set and under the same
            // lock.
            content = bestAttempt->copy();
            handlerToCall = std::exchange(handler, nullptr);
            running = std::exchange(download, nullptr);
        }
        // Matters for an expiry or a newer request; when finish delivers, run has already
        // returned.
        if (running)
            running->cancel();
        if (handlerToCall)
            handlerToCall(std::move(content));
        return true;
    }

    bool isAnswered()
    {
        std::lock_guard lock(mutex);
        return answered;
    }
};

MediaDownloadPolicy MediaNotificationServiceExtension::defaultDownloadPolicy()
{
    std::lock_guard lock(defaultPolicy().mutex);
    return defaultPolicy().policy;
}

void MediaNotificationServiceExtension::setDefaultDownloadPolicy(MediaDownloadPolicy policy)
{
    std::lock_guard lock(defaultPolicy().mutex);
    defaultPolicy().policy = std::move(policy);
}

// The default is copied once, so a later change to it does not reach existing instances.
MediaNotificationServiceExtension::MediaNotificationServiceExtension()
    : m_policy(defaultDownloadPolicy())
{ }

MediaDownloadPolicy MediaNotificationServiceExtension::downloadPolicy() const
{
    std::lock_guard lock(m_mutex);
    return m_policy;
}

void MediaNotificationServiceExtension::setDownloadPolicy(MediaDownloadPolicy policy)
{
    std::lock_guard lock(m_mutex);
    m_policy = std::move(policy);
}

std::string MediaNotificationServiceExtension::mediaUrlKey() const
{
    std::lock_guard lock(m_mutex);
    return m_mediaUrlKey;
}

void MediaNotificationServiceExtension::setMediaUrlKey(std::string key)
{
    std::lock_guard lock(m_mutex);
    m_mediaUrlKey = std::move(key);
}

std::string MediaNotificationServiceExtension::mediaTypeKey() const
{
    std::lock_guard lock(m_mutex);
    return m_mediaTypeKey;
}

void MediaNotificationServiceExtension::setMediaTypeKey(std::string key)
{
    std::lock_guard lock(m_mutex);
    m_mediaTypeKey = std::move(key);
}

void MediaNotificationServiceExtension::didReceiveNotificationRequest(
    std::shared_ptr<UserNotifications::NotificationRequest> request, ContentHandler contentHandler)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->identifier = request ? request->identifier() : std::string();
    attempt->handler = std::move(contentHandler);
    // A null request still gets an answer, with empty content and an empty identifier.
    attempt->bestAttempt = request ? request->content()->mutableCopy()
                                   : UserNotifications::MutableNotificationContent::create();
    std::shared_ptr<Attempt> previous;
    MediaDownloadPolicy policy;
    std::string urlKey;
    std::string typeKey;
    {
        std::lock_guard lock(m_mutex);
        previous = std::exchange(m_attempt, attempt);
        // The settings are copied under the same lock that publishes the attempt, so a setter
        // called later affects the next request, not this one.
        policy = m_policy;
        urlKey = m_mediaUrlKey;
        typeKey = m_mediaTypeKey;
    }
    // A request still waiting on this object is answered now, not dropped.
    if (previous)
        previous->deliver();

    const auto& userInfo = attempt->bestAttempt->userInfo();
    auto url = text(userInfo, urlKey);
    auto mediaType = text(userInfo, typeKey);
    // Both texts are needed; with just one of them the content is delivered at once and no
    // download or outcome follows.
    if (!url || !mediaType) {
        attempt->deliver();
        return;
    }
    auto downloader = std::make_shared<MediaDownloader>(*url, *mediaType, std::move(policy));
    {
        std::lock_guard lock(attempt->mutex);
        attempt->download = downloader;
    }
    {
        // Counted before the work is queued, so a waitUntilDownloadsEnd called straight after this
        // method already sees it.
        std::lock_guard lock(runningDownloads().mutex);
        ++runningDownloads().count;
    }
    // The weak pointer lets the extension go away during a download, while the shared attempt
    // keeps the handler and content usable. If the extension is gone, or no shared_ptr ever owned
    // it, the outcome is logged directly and no override is called.
    Dispatch::Queue::global()->async([attempt, downloader, weak = weak_from_this()] {
        MediaAttemptOutcome outcome;
        outcome.requestIdentifier = attempt->identifier;
        finish(attempt, downloader->run(), outcome);
        if (auto self = weak.lock())
            self->didFinishMediaAttempt(outcome);
        else
            log(outcome);
        // Lowered last, so that waiting for zero also covers delivery and the outcome hook.
        auto& running = runningDownloads();
        {
            std::lock_guard lock(running.mutex);
            --running.count;
        }
        running.ended.notify_all();
    });
}

void MediaNotificationServiceExtension::finish(
    const std::shared_ptr<Attempt>& attempt, MediaDownloadResult result, MediaAttemptOutcome& outcome)
{
    // An expiry that cancelled the download ends here too: deliver gives false, and the outcome is
    // marked late beside its error.
    if (!result) {
        outcome.downloadError = result.error();
        outcome.late = !attempt->deliver();
        return;
    }
    // Answered meanwhile: the file goes with its private folder.
    if (attempt->isAnswered()) {
        // A shortcut that avoids making an attachment for nothing. An expiry may still come after
        // this check, so the deliver call below is what decides.
        outcome.late = true;
        return;
    }
    std::shared_ptr<UserNotifications::NotificationAttachment> attachment;
    try {
        auto fileURL = Foundation::URL::fileURLWithPath(result->file.string());
        // Thrown into the catch below, so a missing URL and a refused attachment take the same
        // path: the error is recorded and the content goes out plain.
        if (!fileURL)
            throw Foundation::Error::withDescription(
                std::string(Foundation::CocoaErrorDomain), 0, "no file URL");
        attachment = UserNotifications::NotificationAttachment::attachmentWithIdentifier("", *fileURL);
    } catch (const Foundation::Error& error) {
        outcome.attachmentError = error.localizedDescription();
        outcome.late = !attempt->deliver();
        return;
    }
    // Testing the flag and setting the attachment happen under one lock inside deliver, so true
    // means the delivered copy carried it.
    if (attempt->deliver(attachment)) {
        outcome.attached = true;
        return;
    }
    // Expiry won the race after the file was moved: the data store keeps nothing for it.
    outcome.late = true;
    if (auto stored = attachment->url().filePath()) {
        // The error_code overload reports a failed removal without throwing, so the worker goes on
        // to report its outcome and lower the count.
        std::error_code ignored;
        std::filesystem::remove(*stored, ignored);
    }
}

void MediaNotificationServiceExtension::waitUntilDownloadsEnd()
{
    auto& running = runningDownloads();
    std::unique_lock lock(running.mutex);
    // Returns at once when the count is zero. Calling this from the outcome hook or from a handler
    // run by a worker would block for good, since that worker is still counted.
    running.ended.wait(lock, [&] { return running.count == 0; });
}

void MediaNotificationServiceExtension::serviceExtensionTimeWillExpire()
{
    std::shared_ptr<Attempt> attempt;
    {
        std::lock_guard lock(m_mutex);
        // The attempt stays stored after it is answered; a repeated expiry then finds the flag set
        // and does nothing. It is null before the first request.
        attempt = m_attempt;
    }
    if (attempt)
        attempt->deliver();
}

void MediaNotificationServiceExtension::didFinishMediaAttempt(const MediaAttemptOutcome& outcome)
{
    log(outcome);
}

} // namespace RichMediaNotificationService
