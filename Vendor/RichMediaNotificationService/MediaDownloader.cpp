/*
 * Downloads one media file into a private folder, following redirects itself so that each hop
 * passes the same checks. run makes a fresh Transfer for each hop; configure sets up its curl
 * handle, perform drives it, and classify turns the end state into media, an error or the next
 * address. During perform, curl calls back into the Transfer, which checks socket addresses,
 * counts bytes, finds the type from the first bytes and writes the file. cancel may come from
 * another thread: it sets a flag and wakes the wait through the handle kept under the mutex.
 */
#include "Vendor/RichMediaNotificationService/MediaDownloader.h"

#include "Platform/Foundation/Runtime/UUID.h"
#include "Platform/Swift/CHandlesCurl.h"
#include "Platform/UserNotifications/ProcessFolders.h"
#include "Vendor/RichMediaNotificationService/MediaAddressScope.h"
#include "Vendor/RichMediaNotificationService/MediaFileTypes.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace RichMediaNotificationService {

namespace {

using Kind = MediaDownloadError::Kind;
using UserNotifications::NotificationAttachmentType;

// A redirect's body is read and dropped; past 65536 bytes the hop fails instead.
constexpr std::uint64_t kRedirectBodyLimit = std::uint64_t { 64 } * 1024;

// curl's global set-up has to come before its other calls and is not safe to run twice at once on
// every build, hence the once flag. The constructor calls this, so it is done before run.
void initializeCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MediaDownloadResult downloadFailure(Kind kind, std::string detail = {})
{
    return MediaDownloadResult(tl::unexpect, MediaDownloadError(kind, std::move(detail)));
}

// The scheme as curl reads the address (lower case), none when curl cannot read it.
std::optional<std::string> schemeOf(const std::string& url)
{
    // curl's own parser is used so that the scheme checked is the scheme the transfer would use.
    // With no flags it neither guesses a missing scheme nor accepts one this libcurl does not
    // support, so "example.com/a.png" gives none and run reports invalidURL.
    Swift::CurlURLHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* scheme = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme)
        return std::nullopt;
    // The text was allocated by curl, so it is copied before curl_free releases it.
    std::string result(scheme);
    curl_free(scheme);
    return result;
}

} // namespace

// The views point at string literals and stay valid after the error is gone. The length named for
// addressTooLong is maximumAddressLength, 32 * 1024, written out by hand, so the two must change
// together.
std::string_view MediaDownloadError::description() const noexcept
{
    switch (m_kind) {
    case Kind::invalidURL:
        return "The media address is not a valid URL.";
    case Kind::addressTooLong:
        return "The media address is longer than 32768 bytes.";
    case Kind::schemeNotAllowed:
        return "The media address's scheme is not allowed.";
    case Kind::notLoopback:
        return "Plain http is allowed only to a loopback address.";
    case Kind::localAddress:
        return "The media server's address is a loopback, private or link-local one.";
    case Kind::tooManyRedirects:
        return "The media download was redirected too often.";
    case Kind::hostNotFound:
        return "The media server's name could not be resolved.";
    case Kind::connection:
        return "The media server could not be reached.";
    case Kind::certificate:
        return "The media server's certificate is not trusted.";
    case Kind::trustedCertificates:
        return "The trusted certificates could not be loaded.";
    case Kind::secureConnection:
        return "A secure connection to the media server could not be made.";
    case Kind::connectionLost:
        return "The connection to the media server failed during the download.";
    case Kind::badResponse:
        return "The media server's answer is not valid HTTP.";
    case Kind::headersTooLarge:
        return "The media server's answer has too many headers.";
    case Kind::timedOut:
        return "The media download took too long.";
    case Kind::httpStatus:
        return "The media server did not answer with success.";
    case Kind::tooLarge:
        return "The media is larger than its type allows.";
    case Kind::truncated:
        return "The media download ended early.";
    case Kind::unsupportedType:
        return "The media's type is not supported.";
    case Kind::typeMismatch:
        return "The media's contents are not of its type.";
    case Kind::emptyBody:
        return "The media server sent no media.";
    case Kind::fileError:
        return "The media could not be stored.";
    case Kind::setupFailed:
        return "The media download could not be set up.";
    case Kind::transferFailed:
        return "The media download failed.";
    case Kind::cancelled:
        return "The media download was cancelled.";
    }
    return "The media download failed.";
}

// The folder is shared: run holds it, each Transfer holds it, and a successful DownloadedMedia
// takes it along, which keeps the file on disk for as long as the result is held.
std::shared_ptr<PrivateFolder> PrivateFolder::create()
{
    auto path = UserNotifications::ProcessFolders::make(namePrefix);
    if (!path)
        return nullptr;
    return std::shared_ptr<PrivateFolder>(new PrivateFolder(std::move(*path)));
}

std::size_t PrivateFolder::removeAbandoned()
{
    // A download folder is of no use once its process is gone, whatever its age.
    return UserNotifications::ProcessFolders::removeAbandoned(namePrefix, {});
}

// Runs when the last holder lets go, so a failed download takes its partial file with it. Errors
// are dropped because a destructor has no way to report them and must not throw.
PrivateFolder::~PrivateFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// One hop's state, which libcurl's callbacks fill in.
struct MediaDownloader::Transfer {
    MediaDownloader* owner = nullptr;
    Swift::CurlEasyHandle easy;
    // Starts out zeroed, since failureOf takes an empty first character to mean that curl left no
    // message.
    char errorText[CURL_ERROR_SIZE] = {};
    bool requireLoopback = false; // plain http
    bool allowLocal = false; // the policy's loopback switch
    // Stays set for the rest of the hop once an address has been refused.
    std::optional<Kind> refusedAddress;
    std::size_t headerBytes = 0;
    std::shared_ptr<PrivateFolder> folder;
    // The kind the caller's media type stands for; none when no type was given or it was not
    // recognised.
    std::optional<UserNotifications::NotificationAttachmentKind> kind;
    bool started = false;
    bool redirect = false;
    // The types the body may still turn out to be; decide picks one from its first bytes.
    std::vector<NotificationAttachmentType> candidates;
    std::optional<NotificationAttachmentType> type;
    // The most body bytes accepted: the largest limit among the candidates at first, then that of
    // the type found.
    std::uint64_t limit = 0;
    // Counts the bytes held in head as well as those written.
    std::uint64_t received = 0;
    // The start of the body, held back until it is long enough to show its type.
    std::string head;
    int fd = -1;
    std::filesystem::path file;
    // The exact reason a callback stopped the transfer. curl itself would only report a general
    // write error, so classify looks here first.
    std::optional<MediaDownloadError> failure;

    // perform closes the file and sets fd to -1, so it is not closed a second time here; this
    // covers any way out that leaves it open.
    ~Transfer()
    {
        if (fd >= 0)
            close(fd);
    }

    // The first bytes of a success: what the body may be, and how much of it there may be.
    bool begin()
    {
        // Runs with the first body bytes, not with the headers. An answer without a body never
        // gets here, which is why classify checks the status again.
        started = true;
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // A redirect's body needs no type; it only has to stay within the small limit.
        if (status >= 300 && status < 400) {
            redirect = true;
            limit = kRedirectBodyLimit;
            return true;
        }
        if (status < 200 || status >= 300) {
            failure = MediaDownloadError(Kind::httpStatus, "HTTP " + std::to_string(status));
            return false;
        }
        char* contentType = nullptr;
        curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
        candidates = MediaFileTypes::candidates(
            kind, contentType ? std::optional<std::string_view>(contentType) : std::nullopt);
        if (candidates.empty()) {
            failure
                = MediaDownloadError(Kind::unsupportedType, contentType ? contentType : "no content type");
            return false;
        }
        // A content type may fit several candidates, so the largest of their limits holds until
        // the signature settles which one it is.
        for (const auto& candidate : candidates)
            limit = std::max(limit, UserNotifications::maximumFileSize(candidate.kind));
        return true;
    }

    // write may take fewer bytes than it was given, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other error, or a write of nothing, fails the download.
    bool put(const char* data, std::size_t size)
    {
        while (size > 0) {
            ssize_t written = write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failure = MediaDownloadError(Kind::fileError, "write failed");
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // Once the first bytes are in: the type they show, and the file under its name.
    bool decide()
    {
        type = MediaFileTypes::match(
            candidates, { reinterpret_cast<const std::uint8_t*>(head.data()), head.size() });
        if (!type) {
            failure = MediaDownloadError(Kind::typeMismatch);
            return false;
        }
        // The type found may have a lower limit than the one that applied so far, so the bytes
        // already received are measured again.
        limit = UserNotifications::maximumFileSize(type->kind);
        if (received > limit) {
            failure = MediaDownloadError(Kind::tooLarge);
            return false;
        }
        // The name is a new UUID plus the type's own extension; nothing from the address or the
        // server's answer goes into the path.
        file = folder->path() / (Foundation::UUID().uuidString() + "." + std::string(type->fileExtension));
        // O_EXCL fails if the name already exists, O_NOFOLLOW refuses a symbolic link, O_CLOEXEC
        // keeps the descriptor from programs started meanwhile, and 0600 limits the file to its
        // owner.
        fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            failure = MediaDownloadError(Kind::fileError, "open failed");
            return false;
        }
        // head already contains the chunk that completed it, so body must not write that chunk
        // again after decide.
        bool written = put(head.data(), head.size());
        head.clear();
        return written;
    }

    // Takes one chunk of the body. Returning anything other than the chunk's size makes curl end
    // the transfer, so each return of 0 goes with a failure that tells why.
    std::size_t body(const char* data, std::size_t size)
    {
        if (!started && !begin())
            return 0;
        received += size;
        // Counted before anything is stored, so the chunk that crosses the limit is not written.
        // This also holds when the server announced no length or a wrong one.
        if (received > limit) {
            failure = MediaDownloadError(redirect ? Kind::httpStatus : Kind::tooLarge);
            return 0;
        }
        if (redirect)
            return size;
        // If the signature length were 12, chunks of 5, 5 and 5 bytes would be held until 15 are
        // there, and decide would then write them in one go. Later chunks go straight to the file.
        if (!type) {
            head.append(data, size);
            if (head.size() < NotificationAttachmentType::signatureLength)
                return size;
            return decide() ? size : 0;
        }
        return put(data, size) ? size : 0;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        return static_cast<Transfer*>(user)->body(data, size * count);
    }

    // curl calls this for each header line. Only the sizes matter here, and they add up over the
    // whole hop, so many short lines count as much as one long one.
    static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        transfer.headerBytes += size * count;
        if (transfer.headerBytes > maximumHeaderBytes) {
            transfer.failure = MediaDownloadError(Kind::headersTooLarge);
            return 0;
        }
        return size * count;
    }

    static curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        // The rules hold for the address about to be connected to, whatever name led there: nothing
        // is sent to an address they refuse.
        auto scope = mediaAddressScope(address->addr);
        if (transfer.requireLoopback && scope != MediaAddressScope::loopback)
            transfer.refusedAddress = Kind::notLoopback;
        else if (!transfer.allowLocal && scope != MediaAddressScope::global)
            transfer.refusedAddress = Kind::localAddress;
        // Tests the stored refusal, not just this address: after one refused address the hop gets
        // no further sockets, even if the name has other addresses that would pass. classify then
        // reports the refusal instead of curl's connection error.
        if (transfer.refusedAddress)
            return CURL_SOCKET_BAD;
        return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    // A value other than 0 makes curl abort, which covers a cancel that comes while curl is busy
    // inside curl_multi_perform.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer*>(user)->owner->m_cancelled.load() ? 1 : 0;
    }
};

namespace {

// Sets one option, unless an earlier one was refused; `refused` names the first refused option.
template<class Value>
void setOption(
    CURL* easy, CURLoption option, Value value, const char* name, CURLcode& result, const char*& refused)
{
    if (result != CURLE_OK)
        return;
    result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK)
        refused = name;
}

// The failure a transfer's result code means.
MediaDownloadError failureOf(CURLcode code, const char* errorText)
{
    // curl does not write a message for every failure, so the general text for the code fills in.
    std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return { Kind::hostNotFound, detail };
    case CURLE_COULDNT_CONNECT:
        return { Kind::connection, detail };
    case CURLE_PEER_FAILED_VERIFICATION:
        return { Kind::certificate, detail };
    case CURLE_SSL_CACERT_BADFILE:
        return { Kind::trustedCertificates, detail };
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED:
        return { Kind::secureConnection, detail };
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return { Kind::connectionLost, detail };
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return { Kind::badResponse, detail };
    case CURLE_OPERATION_TIMEDOUT:
        return { Kind::timedOut, detail };
    case CURLE_FILESIZE_EXCEEDED:
        return { Kind::tooLarge, detail };
    case CURLE_PARTIAL_FILE:
        return { Kind::truncated, detail };
    case CURLE_UNSUPPORTED_PROTOCOL:
        return { Kind::schemeNotAllowed, detail };
    case CURLE_URL_MALFORMAT:
        return { Kind::invalidURL, detail };
    case CURLE_ABORTED_BY_CALLBACK:
        return { Kind::cancelled, detail };
    // A write error falls here too, but one caused by a callback has set failure, which classify
    // reports before it gets to this function.
    default:
        return { Kind::transferFailed, detail };
    }
}

} // namespace

MediaDownloader::MediaDownloader(
    std::string url, std::optional<std::string> mediaType, MediaDownloadPolicy policy)
    : m_url(std::move(url))
    , m_mediaType(std::move(mediaType))
    , m_policy(std::move(policy))
{
    initializeCurl();
}

MediaDownloader::~MediaDownloader() = default;

// The flag is set before the wake, so that the woken loop sees it. Holding the mutex during the
// wake keeps run from freeing the multi handle meanwhile. Before run has named its handle there is
// nothing to wake, and the flag alone stops it. Nothing here clears the flag, so a cancelled
// downloader stays cancelled.
void MediaDownloader::cancel()
{
    m_cancelled = true;
    std::lock_guard lock(m_mutex);
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// Prepares the handle for a single hop, or returns why it could not. The handle keeps pointers to
// the transfer and its errorText, so the transfer must stay at the same place in memory until the
// hop is over. Redirects are not left to curl, because run has to check the scheme, length and
// remaining time of each new address.
std::optional<MediaDownloadError> MediaDownloader::configure(Transfer& transfer, const std::string& url,
    std::chrono::milliseconds remaining, const curl_slist* fixedAddresses) const
{
    transfer.easy.reset(curl_easy_init());
    if (!transfer.easy)
        return MediaDownloadError(Kind::setupFailed, "no transfer handle");
    CURL* e = transfer.easy.get();
    // run has already checked the scheme; limiting curl to that one protocol holds the transfer to
    // the same decision.
    const char* protocol = transfer.requireLoopback ? "http" : "https";
    // Lets curl refuse an announced length that is too large before any body arrives. Without a
    // known kind the video limit is used; body still counts what really comes in against the limit
    // of the types in question.
    auto maximumSize = transfer.kind
        ? UserNotifications::maximumFileSize(*transfer.kind)
        : UserNotifications::maximumFileSize(UserNotifications::NotificationAttachmentKind::video);
    CURLcode result = CURLE_OK;
    const char* refused = nullptr;
    // curl_easy_setopt is variadic and cannot convert its argument, so each value must already
    // have the type the option expects: hence 0L and 2L, the curl_off_t cast and the typed null
    // pointer.
    auto set = [&](CURLoption option, auto value, const char* name) {
        setOption(e, option, value, name, result, refused);
    };
    set(CURLOPT_ERRORBUFFER, transfer.errorText, "the error buffer");
    set(CURLOPT_URL, url.c_str(), "the address");
    set(CURLOPT_PROTOCOLS_STR, protocol, "the protocols");
    set(CURLOPT_REDIR_PROTOCOLS_STR, protocol, "the redirect protocols");
    set(CURLOPT_FOLLOWLOCATION, 0L, "not following redirects");
    set(CURLOPT_HTTPGET, 1L, "GET");
    set(CURLOPT_NOSIGNAL, 1L, "no signals");
    // The checks are on the media server's own address: no proxy stands between.
    set(CURLOPT_PROXY, "", "no proxy");
    set(CURLOPT_SSL_VERIFYPEER, 1L, "peer verification");
    set(CURLOPT_SSL_VERIFYHOST, 2L, "host verification");
    // The certificate folder is cleared along with it, because curl could otherwise trust the
    // certificates of a default folder as well as those in the file.
    if (m_policy.trustedCertificatesFile) {
        set(CURLOPT_CAINFO, m_policy.trustedCertificatesFile->c_str(), "the trusted certificates");
        set(CURLOPT_CAPATH, static_cast<char*>(nullptr), "no certificate folder");
    }
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(remaining, m_policy.connectLimit()).count()),
        "the connect time limit");
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()), "the time limit");
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumSize), "the size limit");
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader, "the header callback");
    set(CURLOPT_HEADERDATA, &transfer, "the header callback's data");
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody, "the body callback");
    set(CURLOPT_WRITEDATA, &transfer, "the body callback's data");
    set(CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket, "the address check");
    set(CURLOPT_OPENSOCKETDATA, &transfer, "the address check's data");
    set(CURLOPT_NOPROGRESS, 0L, "progress calls");
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress, "the cancellation check");
    set(CURLOPT_XFERINFODATA, &transfer, "the cancellation check's data");
    set(CURLOPT_USERAGENT, "RichMediaNotificationService", "the user agent");
    // curl does not copy this list; run keeps it alive until the last hop is done.
    if (fixedAddresses)
        set(CURLOPT_RESOLVE, fixedAddresses, "the fixed addresses");
    if (result != CURLE_OK)
        return MediaDownloadError(
            Kind::setupFailed, std::string(refused) + " was refused: " + curl_easy_strerror(result));
    return std::nullopt;
}

// Runs one hop to its end on the shared multi handle and returns curl's result code.
// CURLE_FAILED_INIT also stands for a multi handle that could not do its work.
int MediaDownloader::perform(void* multiHandle, Transfer& transfer)
{
    auto* multi = static_cast<CURLM*>(multiHandle);
    CURL* e = transfer.easy.get();
    if (curl_multi_add_handle(multi, e) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode code = CURLE_OK;
    bool done = false;
    // A cancel leaves the loop with code still CURLE_OK, so the code alone does not prove success;
    // classify has to look at the flag first.
    while (!done && !m_cancelled) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
                // Copied at once, because the message does not outlive the removal of the handle
                // below.
                code = message->data.result;
                done = true;
            }
        }
        // Waits for network activity, at most a second at a time. A wake sent just before the wait
        // begins is not lost: it makes curl_multi_poll return immediately.
        if (!done && !m_cancelled)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The easy handle must leave the multi handle before the Transfer that owns it is destroyed.
    curl_multi_remove_handle(multi, e);
    // Closed here so that no descriptor is open on the file by the time its path is handed out.
    if (transfer.fd >= 0) {
        close(transfer.fd);
        transfer.fd = -1;
    }
    return code;
}

// The order of the checks decides which reason is reported. Cancelling comes first, as perform may
// then return CURLE_OK for an unfinished transfer. The callbacks' own reasons and a refused
// address come before curl's code, which would only show them as a write or connection error. The
// status counts only once the transfer itself has succeeded.
MediaDownloader::HopOutcome MediaDownloader::classify(
    const Transfer& transfer, int result, bool lastHop) const
{
    auto code = static_cast<CURLcode>(result);
    if (m_cancelled)
        return downloadFailure(Kind::cancelled);
    if (transfer.failure)
        return tl::unexpected(*transfer.failure);
    if (transfer.refusedAddress)
        return downloadFailure(*transfer.refusedAddress);
    if (code == CURLE_FAILED_INIT)
        return downloadFailure(Kind::setupFailed, "the transfer could not be run");
    if (code != CURLE_OK)
        return tl::unexpected(failureOf(code, transfer.errorText));
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        // curl gives the target as an absolute address, even if the Location header was relative.
        // The text belongs to the easy handle, so it is returned as a copy.
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_REDIRECT_URL, &location);
        // A 304, for example, normally names no target and ends as an httpStatus failure.
        if (!location)
            return downloadFailure(
                Kind::httpStatus, "HTTP " + std::to_string(status) + " without a location");
        if (lastHop)
            return downloadFailure(Kind::tooManyRedirects);
        return std::string(location);
    }
    // Catches answers that begin never saw, such as a 404 with an empty body.
    if (status < 200 || status >= 300)
        return downloadFailure(Kind::httpStatus, "HTTP " + std::to_string(status));
    // No type means decide was never reached: either nothing came, or fewer bytes than a signature
    // needs. Such a short body was held in head only, and no file was made.
    if (!transfer.type) {
        if (transfer.received == 0)
            return downloadFailure(Kind::emptyBody);
        return downloadFailure(Kind::typeMismatch, "shorter than any signature");
    }
    return DownloadedMedia { transfer.folder, transfer.file, *transfer.type };
}

// Does the whole download on the calling thread and returns when it has succeeded, failed or been
// cancelled. Each early return drops this function's hold on the folder, and with it whatever was
// stored.
MediaDownloadResult MediaDownloader::run()
{
    using Clock = std::chrono::steady_clock;
    if (m_cancelled)
        return downloadFailure(Kind::cancelled);
    if (m_url.size() > MediaDownloadPolicy::maximumAddressLength)
        return downloadFailure(Kind::addressTooLong);
    auto folder = PrivateFolder::create();
    if (!folder)
        return downloadFailure(Kind::fileError, "no private folder");
    Swift::CurlMultiHandle multi(curl_multi_init());
    if (!multi)
        return downloadFailure(Kind::setupFailed, "no transfer handle");
    // What cancel wakes while the download runs; no longer named there before the handle goes.
    struct Running {
        // Declared after multi and therefore destroyed before it, on every way out. The pointer is
        // thus cleared under the mutex while the handle still exists, and cancel cannot wake a
        // freed one.
        MediaDownloader& owner;
        Running(MediaDownloader& downloader, CURLM* handle)
            : owner(downloader)
        {
            std::lock_guard lock(owner.m_mutex);
            owner.m_multi = handle;
        }
        ~Running()
        {
            std::lock_guard lock(owner.m_mutex);
            owner.m_multi = nullptr;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(*this, multi.get());

    Swift::CurlListHandle fixedAddresses;
    for (const auto& entry : m_policy.fixedAddresses)
        fixedAddresses.reset(curl_slist_append(fixedAddresses.release(), entry.c_str()));
    auto kind = m_mediaType ? MediaFileTypes::kind(*m_mediaType) : std::nullopt;
    // One deadline for all hops, so a chain of redirects cannot stretch the time: after a hop of 4
    // s, a limit of 29 s leaves about 25 s for the next.
    auto deadline = Clock::now() + m_policy.transferLimit();
    std::string url = m_url;
    std::optional<std::string> previousScheme;

    for (int hop = 0;; ++hop) {
        // Checked again here because a redirect's address may be longer than the first one.
        if (url.size() > MediaDownloadPolicy::maximumAddressLength)
            return downloadFailure(Kind::addressTooLong);
        auto scheme = schemeOf(url);
        if (!scheme)
            return downloadFailure(Kind::invalidURL);
        bool plain = *scheme == "http";
        // https passes on any hop. http needs the loopback switch and must not follow an https
        // hop; on the first hop previousScheme is empty, which counts as different from "https".
        if (*scheme != "https" && !(plain && m_policy.allowLoopbackHTTP && previousScheme != "https"))
            return downloadFailure(Kind::schemeNotAllowed, *scheme);
        // Less than one millisecond left is cut to 0 and ends here. It must not reach curl, which
        // takes a time limit of 0 to mean none.
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return downloadFailure(Kind::timedOut);

        // New for each hop, so that counters, candidates and refusals do not carry over from the
        // previous answer; only the folder is shared.
        Transfer transfer;
        transfer.owner = this;
        transfer.requireLoopback = plain;
        transfer.allowLocal = m_policy.allowLoopbackHTTP;
        transfer.folder = folder;
        transfer.kind = kind;
        if (auto refused = configure(transfer, url, remaining, fixedAddresses.get()))
            return tl::unexpected(std::move(*refused));
        int code = perform(multi.get(), transfer);
        // Hops count from 0, so with a maximum of n, n redirects are followed and up to n + 1
        // requests are sent; a redirect in the last answer is an error.
        HopOutcome outcome = classify(transfer, code, hop == maximumRedirects);
        if (auto* result = std::get_if<MediaDownloadResult>(&outcome))
            return std::move(*result);
        // Remembered so that the next round can refuse a step from https down to http.
        previousScheme = scheme;
        url = std::get<std::string>(std::move(outcome));
    }
}

} // namespace RichMediaNotificationService
