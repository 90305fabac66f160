/*
 * Gives the media download tests fake PNG and MP4 bodies, a request builder and two recorders.
 * RecordingExtension stores each outcome handed to its hook and wakes threads blocked in
 * waitForOutcomes, while Deliveries logs the content passed to the handlers it gives out. Both
 * guard their lists with a mutex and return copies, so a test may read while other threads still
 * append.
 */
#pragma once

#include "Platform/Testing/LoopbackServer.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Vendor/RichMediaNotificationService/MediaNotificationServiceExtension.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace MediaTesting {

using namespace std::string_literals;

// Bodies that carry the signature of their format, padded to `size` bytes.
inline std::string pngBody(std::size_t size = 4096)
{
    auto body = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s;
    // The larger of the two sizes wins, so the signature is never cut: pngBody(4) still returns
    // the 16 literal bytes.
    body.resize(std::max(size, body.size()), 'p');
    return body;
}

inline std::string mp4Body(std::size_t size = 8192)
{
    // The literal is split because a hex escape takes in every hex digit after it: joined, the f
    // of ftyp would become part of \x18. The s suffix keeps the embedded zero bytes, which a plain
    // C string would end at.
    auto body = "\0\0\0\x18"
                "ftypmp42\0\0\0\0"s;
    body.resize(std::max(size, body.size()), 'm');
    return body;
}

// A file that can't be opened reads as an empty string.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The vendor base class with its outcome hook recorded, so a test can wait for a download's end.
class RecordingExtension final : public RichMediaNotificationService::MediaNotificationServiceExtension {
public:
    static std::shared_ptr<RecordingExtension> create(
        RichMediaNotificationService::MediaDownloadPolicy policy)
    {
        // The constructor is private, so std::make_shared could not reach it; the policy is set
        // before a caller sees the object.
        auto extension = std::shared_ptr<RecordingExtension>(new RecordingExtension());
        extension->setDownloadPolicy(std::move(policy));
        return extension;
    }

    // Blocks without a timeout until at least count outcomes are in, so asking for more than will
    // arrive hangs the test. The result holds all outcomes so far and may be longer than count.
    std::vector<MediaAttemptOutcome> waitForOutcomes(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_outcomes.size() >= count; });
        return m_outcomes;
    }

protected:
    void didFinishMediaAttempt(const MediaAttemptOutcome& outcome) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_outcomes.push_back(outcome);
        }
        // Wakes all waiters, since they may be waiting for different counts.
        m_changed.notify_all();
    }

private:
    RecordingExtension() = default;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<MediaAttemptOutcome> m_outcomes;
};

// What the handlers of one or more requests were called with, from any thread.
class Deliveries {
public:
    // The handler keeps a plain pointer to this object, so the Deliveries must outlive every
    // request that may still call it. Repeated calls are each recorded, so a handler called twice
    // gives count(name) == 2.
    UserNotifications::NotificationServiceExtension::ContentHandler handler(std::string name)
    {
        return [this, name](std::shared_ptr<UserNotifications::NotificationContent> content) {
            std::lock_guard lock(m_mutex);
            m_delivered.emplace_back(name, std::move(content));
        };
    }
    std::vector<std::pair<std::string, std::shared_ptr<UserNotifications::NotificationContent>>> all() const
    {
        std::lock_guard lock(m_mutex);
        return m_delivered;
    }
    std::size_t count(const std::string& name) const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(std::count_if(
            m_delivered.begin(), m_delivered.end(), [&](const auto& entry) { return entry.first == name; }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, std::shared_ptr<UserNotifications::NotificationContent>>> m_delivered;
};

inline std::shared_ptr<UserNotifications::NotificationRequest> mediaRequest(
    const std::string& identifier, nlohmann::json userInfo)
{
    auto content = UserNotifications::MutableNotificationContent::create();
    content->setTitle("With media");
    content->setUserInfo(std::move(userInfo));
    return UserNotifications::NotificationRequest::requestWithIdentifier(identifier, content);
}

} // namespace MediaTesting
