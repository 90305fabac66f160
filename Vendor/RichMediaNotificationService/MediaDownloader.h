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
#include <variant>

struct curl_slist;

namespace RichMediaNotificationService {

// Why a download gave no file. Descriptions are fixed texts, one for each kind (they may be logged);
// the detail may name hosts or what the server said and is for private logs only.
class MediaDownloadError {
public:
    enum class Kind {
        invalidURL,
        addressTooLong, // longer than MediaDownloadPolicy::maximumAddressLength
        schemeNotAllowed, // not https (plain http only to loopback under the policy, never after https)
        notLoopback, // plain http to an address that is not a loopback one
        localAddress, // a loopback, private or link-local address without the policy's loopback switch
        tooManyRedirects,
        hostNotFound, // the name did not resolve
        connection, // no connection could be made
        certificate, // the server's certificate is not trusted
        trustedCertificates, // the policy's trusted certificates file could not be loaded
        secureConnection, // the TLS handshake failed for another reason
        connectionLost, // the connection failed while sending or receiving
        badResponse, // the server's answer is not valid HTTP
        headersTooLarge, // the answer's headers exceed MediaDownloader::maximumHeaderBytes
        timedOut,
        httpStatus, // not 2xx
        tooLarge,
        truncated,
        unsupportedType, // the media type and MIME type name no file type of the table
        typeMismatch, // the body is not of the type it claims
        emptyBody,
        fileError,
        setupFailed, // the transfer library refused the download's settings
        transferFailed, // the transfer failed in a way none of the above names
        cancelled,
    };

    // NOLINTNEXTLINE(google-explicit-constructor): failures are returned as `{ kind, detail }`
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
// owner lets go. Its name carries the process's id ("RichMediaNotificationService-<pid>-XXXXXX"), so
// that a later run can remove the folders of a run that was killed.
class PrivateFolder {
public:
    static constexpr std::string_view namePrefix = "RichMediaNotificationService";

    // None when it cannot be made.
    static std::shared_ptr<PrivateFolder> create();
    // Removes the folders of runs whose process is gone; gives how many. Called at start.
    static std::size_t removeAbandoned();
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

// One media download over libcurl, with every safeguard of the policy: the length and the scheme of
// the first address and of every redirect (at most 3, followed by hand so that each is checked), the
// address rules checked on each address about to be connected to (never the name: plain http only to
// loopback, and without the loopback switch no loopback, private or link-local address at all), TLS
// verification on, no proxy, the time limits, at most maximumHeaderBytes of headers, the size limit
// of the file's family counted as the body arrives, a 2xx status, the type from MediaFileTypes
// checked against the body's first bytes. Every setting the transfer library refuses refuses the
// download. Made for one run.
class MediaDownloader {
public:
    static constexpr int maximumRedirects = 3;
    static constexpr std::size_t maximumHeaderBytes = std::size_t { 64 } * 1024;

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
    // What one hop came to: the download's result, or the address it was redirected to.
    using HopOutcome = std::variant<MediaDownloadResult, std::string>;

    // One hop: its transfer handle made and its options set (the error when the transfer library
    // refuses one), run to its end or until cancelled (libcurl's result code), and what stopped it
    // turned into its outcome (cancellation, a callback's or the address check's refusal, the result
    // code, then the status and the body; a redirect on the last hop allowed is one too many).
    std::optional<MediaDownloadError> configure(Transfer& transfer, const std::string& url,
        std::chrono::milliseconds remaining, const curl_slist* fixedAddresses) const;
    int perform(void* multi, Transfer& transfer);
    HopOutcome classify(const Transfer& transfer, int result, bool lastHop) const;

    std::string m_url;
    std::optional<std::string> m_mediaType;
    MediaDownloadPolicy m_policy;
    std::atomic<bool> m_cancelled { false };
    std::mutex m_mutex;
    void* m_multi = nullptr; // the running transfer's multi handle, which cancel wakes
};

} // namespace RichMediaNotificationService
