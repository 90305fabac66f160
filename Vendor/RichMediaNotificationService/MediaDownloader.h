#pragma once

#include "Platform/UserNotifications/NotificationAttachmentType.h"
#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace RichMediaNotificationService {

// Why a download gave no file. Descriptions are fixed texts (they may be logged); the detail may name
// hosts or what the server said and is for private logs only.
class MediaDownloadError {
public:
    enum class Kind {
        invalidURL,
        schemeNotAllowed, // not https (plain http only to loopback under the policy, never after https)
        notLoopback, // plain http to an address that is not a loopback one
        tooManyRedirects,
        certificate, // the server's certificate is not trusted
        connection,
        timedOut,
        httpStatus, // not 2xx
        tooLarge,
        truncated,
        unsupportedType, // the media type and MIME type name no file type of the table
        typeMismatch, // the body is not of the type it claims
        emptyBody,
        fileError,
        cancelled,
    };

    MediaDownloadError(Kind kind, std::string detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    { }

    Kind kind() const noexcept { return m_kind; }
    const std::string& detail() const noexcept { return m_detail; }
    std::string_view description() const noexcept;

private:
    Kind m_kind;
    std::string m_detail;
};

// A private folder (0700) under the temporary directory, removed with its contents when the last
// owner lets go.
class PrivateFolder {
public:
    // None when it cannot be made.
    static std::shared_ptr<PrivateFolder> create();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    explicit PrivateFolder(std::filesystem::path path)
        : m_path(std::move(path))
    { }
    std::filesystem::path m_path;
};

// A downloaded file, under a generated name with the extension of its type, in its own private
// folder (which goes when this does).
struct DownloadedMedia {
    std::shared_ptr<PrivateFolder> folder;
    std::filesystem::path file;
    UserNotifications::NotificationAttachmentType type;
};

using MediaDownloadResult = tl::expected<DownloadedMedia, MediaDownloadError>;

// One media download over libcurl, with every safeguard of the policy: the schemes of the first
// address and of every redirect (at most 3, followed by hand so that each is checked), the loopback
// rule checked on the address being connected to, TLS verification on, no proxy, the time limits,
// the size limit of the file's family counted as the body arrives, a 2xx status, the type from
// MediaFileTypes checked against the body's first bytes. Made for one run.
class MediaDownloader {
public:
    static constexpr int maximumRedirects = 3;

    MediaDownloader(std::string url, std::optional<std::string> mediaType, MediaDownloadPolicy policy);
    ~MediaDownloader();
    MediaDownloader(const MediaDownloader&) = delete;
    MediaDownloader& operator=(const MediaDownloader&) = delete;

    // Downloads on the calling thread; returns when done, failed or cancelled.
    MediaDownloadResult run();
    // Ends the download at once (from any thread, before or during run): run gives `cancelled`.
    void cancel();

private:
    struct Transfer;

    std::string m_url;
    std::optional<std::string> m_mediaType;
    MediaDownloadPolicy m_policy;
    std::atomic<bool> m_cancelled { false };
    std::mutex m_mutex;
    void* m_multi = nullptr; // the running transfer's multi handle, which cancel wakes
};

} // namespace RichMediaNotificationService
