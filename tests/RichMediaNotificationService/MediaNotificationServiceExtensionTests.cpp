/*
 * Runs the notification service extension against real HTTP and HTTPS servers on loopback and
 * checks that each request is answered exactly once, with the media or without it. A test sets
 * routes, hands a request with a recording handler to an extension, waits for the recorded outcome
 * and then reads what was delivered. Further tests let the expiry or a second request arrive while
 * a download is under way, and compare the files left in the attachment store with the attachments
 * delivered.
 */
#include "Platform/Foundation/Files/FileDescriptor.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "tests/RichMediaNotificationService/MediaTestSupport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>

using namespace MediaTesting;
using RichMediaNotificationService::MediaDownloadError;
using RichMediaNotificationService::MediaDownloadPolicy;
using Kind = MediaDownloadError::Kind;
using nlohmann::json;
using Testing::LoopbackServer;

namespace {

constexpr std::size_t kTenMegabytes = std::size_t { 10 } * 1024 * 1024;

// The order of the members matters. The folder comes first because the store's path lies inside
// it, and the certificates come before the HTTPS server, which is given a pointer to one of them.
// Destruction runs the other way, so the servers go first and the folder last.
class MediaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The HTTPS server presents the first certificate. The second is written only so that a
        // policy can trust the wrong one.
        m_trusted.writeCertificate(m_folder.path() / "trusted.pem");
        m_other.writeCertificate(m_folder.path() / "other.pem");
    }

    // The test servers are on loopback: without the switch nothing reaches them.
    MediaDownloadPolicy policy(bool loopback = true) const
    {
        MediaDownloadPolicy policy;
        policy.trustedCertificatesFile = m_folder.path() / "trusted.pem";
        policy.allowLoopbackHTTP = loopback;
        return policy;
    }

    // The length argument decides what the server says about the body's size: the true length, too
    // large a one, or none.
    static LoopbackServer::Response ok(std::string type, std::string body,
        LoopbackServer::Response::Length length = LoopbackServer::Response::Length::declared)
    {
        LoopbackServer::Response response;
        response.headers = { { "Content-Type", std::move(type) } };
        response.body = std::move(body);
        response.length = length;
        return response;
    }

    // The location may be a path on the same server or a full address; the tests use both.
    static LoopbackServer::Response redirect(std::string location)
    {
        LoopbackServer::Response response;
        response.status = 302;
        response.headers = { { "Location", std::move(location) } };
        return response;
    }

    std::size_t storedFiles() const
    {
        auto store = m_folder.path() / "store";
        // The store may not have been created yet. That counts as no files, where iterating over
        // it would throw.
        if (!std::filesystem::exists(store))
            return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(store), {}));
    }

    Testing::TemporaryDirectory m_folder { "orvane-media" };
    // The attachments' data store is the test's while it runs, and the one it found after.
    Testing::Restoring<std::optional<std::filesystem::path>> m_storeScope {
        &UserNotifications::NotificationAttachment::dataStoreDirectoryOverride,
        &UserNotifications::NotificationAttachment::setDataStoreDirectory, m_folder.path() / "store"
    };
    Testing::TestCertificate m_trusted;
    Testing::TestCertificate m_other;
    LoopbackServer m_https { LoopbackServer::Scheme::https, &m_trusted };
    LoopbackServer m_http { LoopbackServer::Scheme::http };
};

} // namespace

TEST_F(MediaTest, EachDownloadDeliversOnceWithTheMediaOrWithoutItWhenAnyCheckFails)
{
    // The s suffix makes a std::string of the full literal, zero bytes included. Taken as a C
    // string it would end at the first of them.
    const std::string gif = "GIF89a\x01\0\x01\0\0\0\0\0"s + std::string(100, 'g');
    m_https.route("/image.png", ok("image/png", pngBody()));
    m_https.route("/movie.mp4", ok("video/mp4", mp4Body()));
    m_https.route("/octet", ok("application/octet-stream; charset=binary", pngBody()));
    m_https.route("/picture", ok("IMAGE/GIF", gif));
    m_https.route("/truncated.png", ok("image/png", pngBody(), LoopbackServer::Response::Length::overstated));
    // One byte over the limit, served in two ways. With a declared length the size is known from
    // the headers; without one it shows only as the bytes are counted.
    m_https.route("/big-declared.png", ok("image/png", pngBody(kTenMegabytes + 1)));
    m_https.route("/big-streamed.png",
        ok("image/png", pngBody(kTenMegabytes + 1), LoopbackServer::Response::Length::none));
    m_https.route("/to-file", redirect("file:///etc/passwd"));
    m_https.route("/to-http", redirect(m_http.url("/image.png")));
    // Three hops, mixing relative and full addresses, which is the most a download may follow. The
    // chain from /s1 has four and must fail.
    m_https.route("/r1", redirect("/r2"));
    m_https.route("/r2", redirect(m_https.url("/r3")));
    m_https.route("/r3", redirect("/image.png"));
    m_https.route("/s1", redirect("/s2"));
    m_https.route("/s2", redirect("/s3"));
    m_https.route("/s3", redirect("/s4"));
    m_https.route("/s4", redirect("/image.png"));
    m_https.route("/text-as-png", ok("image/png", "<html><body>not an image at all</body></html>"));
    m_https.route("/html", ok("text/html", pngBody()));
    m_https.route("/empty", ok("image/png", ""));
    m_http.route("/image.png", ok("image/png", pngBody()));
    m_http.route("/to-http", redirect("/image.png"));
    m_https.route("/never.png", ok("image/png", pngBody()));
    auto flood = ok("image/png", pngBody());
    // Names and values come to about 150,000 bytes: 2000 headers of 8 + 64 characters plus their
    // number. The body is a good PNG, so only the headers can cause the failure.
    for (int header = 0; header < 2000; ++header)
        flood.headers.emplace_back("X-Flood-" + std::to_string(header), std::string(64, 'f'));
    m_https.route("/flood.png", flood);
    // The path alone is one character over the limit, before scheme, host and port are added.
    const std::string longPath = "/" + std::string(MediaDownloadPolicy::maximumAddressLength, 'a');
    m_https.route("/to-long", redirect(m_https.url(longPath)));
    // A port where nothing listens: bound, so that nothing else takes it meanwhile.
    Foundation::FileDescriptor closedPort(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The port stays 0, which lets the system choose a free one. It is read back with getsockname
    // below, and since listen is never called, a connection to it is refused.
    sockaddr_in bound {};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t boundLength = sizeof bound;
    ASSERT_EQ(bind(closedPort.get(), reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    ASSERT_EQ(getsockname(closedPort.get(), reinterpret_cast<sockaddr*>(&bound), &boundLength), 0);
    auto closedURL = "https://127.0.0.1:" + std::to_string(ntohs(bound.sin_port)) + "/image.png";

    struct Case {
        const char* name;
        std::string url;
        const char* mediaType;
        MediaDownloadPolicy policy;
        // Decides which half of the checks below a case runs. The two fields after it are used
        // only when it is empty.
        std::optional<Kind> error; // none: attached
        const char* type = ""; // the attachment's type identifier
        std::string body = {};
    };
    // The server's certificate is in order but is not the one in this policy's file.
    auto untrusted = policy();
    untrusted.trustedCertificatesFile = m_folder.path() / "other.pem";
    auto localhostElsewhere = policy(true);
    // Pins the name localhost, at this server's port, to an address that is not loopback. Plain
    // http is allowed for loopback only, so the address the name resolves to has to be checked as
    // well as the name.
    localhostElsewhere.fixedAddresses = { "localhost:" + std::to_string(m_http.port()) + ":192.0.2.1" };
    // libcurl refuses a text option longer than 8 MB.
    auto refusedSetting = policy();
    refusedSetting.trustedCertificatesFile
        = std::string(9'000'000, 'c'); // NOLINT(bugprone-string-constructor): longer than libcurl takes
    // The route /never.png is used just by cases that must fail before a request goes out:
    // loopback refused by address, loopback refused by name, and a setting that cannot be applied.
    // Its request count after the loop proves it.
    const Case cases[] = {
        { "a PNG over https", m_https.url("/image.png"), "image", policy(), std::nullopt, "public.png",
            pngBody() },
        { "an MP4 over https", m_https.url("/movie.mp4"), "video", policy(), std::nullopt, "public.mpeg-4",
            mp4Body() },
        { "a family and a MIME type that says nothing: the bytes decide", m_https.url("/octet"), "image",
            policy(), std::nullopt, "public.png", pngBody() },
        { "another media type: the MIME type decides", m_https.url("/picture"), "gif", policy(), std::nullopt,
            "com.compuserve.gif", gif },
        { "three redirects", m_https.url("/r1"), "image", policy(), std::nullopt, "public.png", pngBody() },
        { "plain http to loopback under the policy", m_http.url("/image.png"), "image", policy(true),
            std::nullopt, "public.png", pngBody() },
        { "a redirect from http to http on loopback", m_http.url("/to-http"), "image", policy(true),
            std::nullopt, "public.png", pngBody() },
        { "404", m_https.url("/missing.png"), "image", policy(), Kind::httpStatus },
        { "a truncated body", m_https.url("/truncated.png"), "image", policy(), Kind::truncated },
        { "too large, with a length", m_https.url("/big-declared.png"), "image", policy(), Kind::tooLarge },
        { "too large, without a length", m_https.url("/big-streamed.png"), "image", policy(),
            Kind::tooLarge },
        { "a redirect to file://", m_https.url("/to-file"), "image", policy(true), Kind::schemeNotAllowed },
        { "a redirect from https to http", m_https.url("/to-http"), "image", policy(true),
            Kind::schemeNotAllowed },
        { "four redirects", m_https.url("/s1"), "image", policy(), Kind::tooManyRedirects },
        { "a certificate that is not trusted", m_https.url("/image.png"), "image", untrusted,
            Kind::certificate },
        { "plain http without the loopback policy", m_http.url("/image.png"), "image", policy(false),
            Kind::schemeNotAllowed },
        { "https to loopback without the loopback switch", m_https.url("/never.png"), "image", policy(false),
            Kind::localAddress },
        { "https to a name of loopback without the loopback switch", m_https.url("/never.png", "localhost"),
            "image", policy(false), Kind::localAddress },
        { "a flood of headers", m_https.url("/flood.png"), "image", policy(), Kind::headersTooLarge },
        { "an address over the length limit", m_https.url(longPath), "image", policy(),
            Kind::addressTooLong },
        { "a redirect over the length limit", m_https.url("/to-long"), "image", policy(),
            Kind::addressTooLong },
        { "a setting the transfer library refuses", m_https.url("/never.png"), "image", refusedSetting,
            Kind::setupFailed },
        { "a port where nothing listens", closedURL, "image", policy(), Kind::connection },
        { "localhost resolving elsewhere", m_http.url("/image.png", "localhost"), "image", localhostElsewhere,
            Kind::notLoopback },
        { "a PNG media type over a text body", m_https.url("/text-as-png"), "image", policy(),
            Kind::typeMismatch },
        { "a MIME type outside the table", m_https.url("/html"), "image", policy(), Kind::unsupportedType },
        { "a MIME type of another family", m_https.url("/movie.mp4"), "image", policy(),
            Kind::unsupportedType },
        { "an empty body", m_https.url("/empty"), "image", policy(), Kind::emptyBody },
        { "not an address", "not a url", "image", policy(), Kind::invalidURL },
        { "another scheme", "ftp://127.0.0.1/image.png", "image", policy(true), Kind::schemeNotAllowed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh extension and a fresh record for each case, so that outcomes and deliveries
        // cannot mix. The servers and the store are shared by the whole loop.
        auto extension = RecordingExtension::create(c.policy);
        Deliveries deliveries;
        // The extra key has nothing to do with media. It is there to show that the user info comes
        // back whole.
        json userInfo = { { "ct_mediaUrl", c.url }, { "ct_mediaType", c.mediaType }, { "other", 1 } };
        extension->didReceiveNotificationRequest(
            mediaRequest("media", userInfo), deliveries.handler("media"));
        // Blocks until the download has ended. The deliveries are read straight after with no
        // further wait, so the handler must have run by the time the outcome is recorded.
        auto outcomes = extension->waitForOutcomes(1);
        ASSERT_EQ(outcomes.size(), 1u);
        const auto& outcome = outcomes[0];
        EXPECT_EQ(outcome.requestIdentifier, "media");
        EXPECT_FALSE(outcome.late);
        auto delivered = deliveries.all();
        ASSERT_EQ(delivered.size(), 1u);
        const auto& content = *delivered[0].second;
        EXPECT_EQ(content.title(), "With media");
        EXPECT_EQ(content.userInfo(), userInfo);
        // A failed download still delivers the notification with its title and user info; only the
        // attachment is missing.
        if (c.error) {
            ASSERT_TRUE(outcome.downloadError);
            EXPECT_EQ(outcome.downloadError->kind(), *c.error)
                << outcome.downloadError->description() << " " << outcome.downloadError->detail();
            EXPECT_FALSE(outcome.attached);
            EXPECT_TRUE(content.attachments().empty());
        } else {
            // Seven cases come this way, and each leaves one file, which is the number the store
            // is checked for after the loop.
            EXPECT_FALSE(outcome.downloadError)
                << outcome.downloadError->description() << " " << outcome.downloadError->detail();
            EXPECT_TRUE(outcome.attached);
            ASSERT_EQ(content.attachments().size(), 1u);
            const auto& attachment = *content.attachments()[0];
            EXPECT_EQ(attachment.identifier(), "");
            EXPECT_EQ(attachment.type(), c.type);
            auto file = std::filesystem::path(*attachment.url().filePath());
            // The attachment must point into the store and not at the download's temporary folder,
            // which is gone by the end.
            EXPECT_EQ(file.parent_path(), m_folder.path() / "store");
            EXPECT_EQ(readFile(file), c.body);
        }
    }
    // Every temporary download folder is gone; the store holds exactly the delivered attachments.
    EXPECT_EQ(storedFiles(), 7u);
    // What the rules refuse is refused before anything is sent.
    EXPECT_EQ(m_https.requestCount("/never.png"), 0u);
    // The long address is tried directly and as the target of a redirect. In the second case
    // /to-long itself is requested, but its target must not be.
    EXPECT_EQ(m_https.requestCount(longPath), 0u);
}

TEST_F(MediaTest, EachCauseOfAFailureHasItsOwnDescription)
{
    // The set keeps views of text taken from temporary errors, so the descriptions have to outlive
    // the error objects.
    std::set<std::string_view> descriptions;
    // Relies on cancelled being the last kind and on the values running from 0 without gaps. A
    // kind added after it would not be covered.
    for (int kind = 0; kind <= static_cast<int>(Kind::cancelled); ++kind)
        descriptions.insert(MediaDownloadError(static_cast<Kind>(kind)).description());
    // A set drops duplicates, so two kinds with the same wording would make it smaller than the
    // number of kinds.
    EXPECT_EQ(descriptions.size(), static_cast<std::size_t>(Kind::cancelled) + 1);
}

TEST_F(MediaTest, AFailureIsLoggedWithTheRequestAndItsCause)
{
    // The base class itself, which logs each outcome.
    class LoggingExtension final : public RichMediaNotificationService::MediaNotificationServiceExtension { };
    auto sink = std::make_shared<Testing::RecordingLogSink>();
    // The sink is global to the process, so the earlier one is kept and put back once the
    // downloads are over.
    auto previous = OSLog::Sink::replace(sink);
    m_https.route("/missing.png", LoopbackServer::Response { 404, {}, "" });
    struct Case {
        std::string identifier;
        std::string url;
        std::string line;
    };
    // The second identifier contains a real line break. The expected text is a raw string, so it
    // asks for a backslash and an n: an identifier must not split a log line in two.
    const Case cases[] = {
        { "n-404", m_https.url("/missing.png"),
            R"(The media of request "n-404" was not attached: The media server did not answer with success.)" },
        { "n\nlocal", m_https.url("/missing.png", "localhost"),
            R"(The media of request "n\nlocal" was not attached: The media server's address is a loopback, private or link-local one.)" },
    };
    // Both outlive the downloads, which end below.
    Deliveries deliveries;
    std::vector<std::shared_ptr<LoggingExtension>> extensions;
    for (const auto& c : cases) {
        auto extension = extensions.emplace_back(std::make_shared<LoggingExtension>());
        // Loopback is allowed for the first request, which gets as far as the 404. The second is
        // refused for its address, so the two fail for different causes.
        extension->setDownloadPolicy(policy(c.identifier == "n-404"));
        extension->didReceiveNotificationRequest(
            mediaRequest(c.identifier, { { "ct_mediaUrl", c.url }, { "ct_mediaType", "image" } }),
            deliveries.handler(c.identifier));
    }
    // The downloads end on their own time. Putting the old sink back earlier would lose lines they
    // still have to write.
    RichMediaNotificationService::MediaNotificationServiceExtension::waitUntilDownloadsEnd();
    OSLog::Sink::replace(previous);
    EXPECT_EQ(deliveries.all().size(), 2u);
    std::vector<std::string> lines;
    for (const auto& entry : sink->entries()) {
        if (entry.subsystem == "RichMediaNotificationService" && entry.privacy == OSLog::Privacy::public_)
            lines.push_back(entry.message);
    }
    // The two downloads may finish in either order, so the lines are sorted. "The" comes before
    // "Why", and n-404 before the other identifier because a hyphen sorts before a backslash.
    std::sort(lines.begin(), lines.end());
    // The 404's detail ("HTTP 404") has a line of its own that names the request; the detail shows
    // only when private data is enabled.
    EXPECT_EQ(lines,
        (std::vector<std::string> { cases[0].line, cases[1].line,
            R"(Why the media of request "n-404" was not attached: <private>)" }));
}

TEST_F(MediaTest, WithoutBothTextKeysTheBestAttemptIsDeliveredAtOnce)
{
    m_https.route("/image.png", ok("image/png", pngBody()));
    // No keys, each key alone, a type that is a number, and an address that is an object. Only two
    // text values start a download.
    const json cases[] = {
        json::object(),
        { { "ct_mediaUrl", m_https.url("/image.png") } },
        { { "ct_mediaType", "image" } },
        { { "ct_mediaUrl", m_https.url("/image.png") }, { "ct_mediaType", 1 } },
        { { "ct_mediaUrl", { { "href", m_https.url("/image.png") } } }, { "ct_mediaType", "image" } },
    };
    for (const auto& userInfo : cases) {
        SCOPED_TRACE(userInfo.dump());
        auto extension = RecordingExtension::create(policy());
        Deliveries deliveries;
        auto request = mediaRequest("plain", userInfo);
        extension->didReceiveNotificationRequest(request, deliveries.handler("plain"));
        // Read without waiting: with nothing to download, the handler has to run before the
        // request call returns.
        auto delivered = deliveries.all();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_TRUE(delivered[0].second->isEqual(*request->content()));
        // An expiry after the delivery must not call the handler a second time.
        extension->serviceExtensionTimeWillExpire();
        EXPECT_EQ(deliveries.all().size(), 1u);
    }
    EXPECT_EQ(m_https.requestCount("/image.png"), 0u);

    // Other keys, when the base is told to read them.
    auto extension = RecordingExtension::create(policy());
    // With other names set, the request carries only those, so an attachment shows that the new
    // keys are read.
    extension->setMediaUrlKey("media");
    extension->setMediaTypeKey("kind");
    EXPECT_EQ(extension->mediaUrlKey(), "media");
    Deliveries deliveries;
    extension->didReceiveNotificationRequest(
        mediaRequest("custom", { { "media", m_https.url("/image.png") }, { "kind", "image" } }),
        deliveries.handler("custom"));
    EXPECT_TRUE(extension->waitForOutcomes(1)[0].attached);
    EXPECT_EQ(deliveries.all()[0].second->attachments().size(), 1u);
}

TEST_F(MediaTest, AStalledDownloadIsDeliveredAtExpiryOnceAndCancelled)
{
    // The server starts answering and then holds the rest of the 64 KiB body back, so the transfer
    // cannot finish by itself.
    auto stalled = ok("image/png", pngBody(65536));
    stalled.stall = true;
    m_https.route("/stall.png", stalled);
    auto extension = RecordingExtension::create(policy());
    Deliveries deliveries;
    extension->didReceiveNotificationRequest(
        mediaRequest(
            "stalled", { { "ct_mediaUrl", m_https.url("/stall.png") }, { "ct_mediaType", "image" } }),
        deliveries.handler("stalled"));
    // Makes sure that the expiry meets a download that has reached the server, not one that has
    // yet to start.
    m_https.waitForRequests("/stall.png");
    EXPECT_EQ(deliveries.count("stalled"), 0u);
    extension->serviceExtensionTimeWillExpire();
    // The expiry call itself delivers, so the count is read with no wait in between.
    ASSERT_EQ(deliveries.count("stalled"), 1u);
    EXPECT_TRUE(deliveries.all()[0].second->attachments().empty());
    // The download is abandoned, not left to finish: the server sees its client go.
    m_https.waitForAbandonedStalls("/stall.png");
    auto outcome = extension->waitForOutcomes(1)[0];
    // The outcome is recorded when the cancelled download ends, after the handler was answered;
    // that is what late means here.
    EXPECT_TRUE(outcome.late);
    ASSERT_TRUE(outcome.downloadError);
    EXPECT_EQ(outcome.downloadError->kind(), Kind::cancelled);
    // A repeated expiry finds the request already answered and must leave the count at one.
    extension->serviceExtensionTimeWillExpire();
    EXPECT_EQ(deliveries.count("stalled"), 1u);
    EXPECT_EQ(storedFiles(), 0u);
}

TEST_F(MediaTest, ALateDownloadNeverReachesTheNextRequestsHandler)
{
    auto stalled = ok("image/png", pngBody(65536));
    stalled.stall = true;
    m_https.route("/stall.png", stalled);
    m_https.route("/image.png", ok("image/png", pngBody()));
    auto extension = RecordingExtension::create(policy());
    Deliveries deliveries;
    extension->didReceiveNotificationRequest(
        mediaRequest("first", { { "ct_mediaUrl", m_https.url("/stall.png") }, { "ct_mediaType", "image" } }),
        deliveries.handler("first"));
    m_https.waitForRequests("/stall.png");
    // The next request on the same object answers the waiting one with its best attempt.
    extension->didReceiveNotificationRequest(
        mediaRequest("second", { { "ct_mediaUrl", m_https.url("/image.png") }, { "ct_mediaType", "image" } }),
        deliveries.handler("second"));
    // The first request is answered inside the call that brings the second, without an attachment
    // and without waiting for its download.
    EXPECT_EQ(deliveries.count("first"), 1u);
    // Lets the stalled response go on, so that a first download that was still running would now
    // finish and show itself in the counts below.
    m_https.releaseStalls();
    auto outcomes = extension->waitForOutcomes(2);
    EXPECT_EQ(deliveries.count("first"), 1u);
    EXPECT_EQ(deliveries.count("second"), 1u);
    for (const auto& [name, content] : deliveries.all())
        EXPECT_EQ(content->attachments().size(), name == "second" ? 1u : 0u) << name;
    // Late exactly for the first request: its handler was answered before its download ended,
    // while the second was answered by its own download.
    for (const auto& outcome : outcomes)
        EXPECT_EQ(outcome.late, outcome.requestIdentifier == "first");
}

TEST_F(MediaTest, ExpiryRacingAFinishingDownloadDeliversExactlyOnce)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer slows the run a great deal, so fewer rounds are made. Thirty still give
    // seven rounds to the last mode, which matches rounds / 4 in the check below.
    constexpr int rounds = 30;
#else
    constexpr int rounds = 100;
#endif
    std::size_t attached = 0;
    std::size_t late = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // A path of its own for each round, so that waiting for a request cannot be satisfied by
        // one from an earlier round.
        auto path = "/race/" + std::to_string(round) + ".png";
        m_https.route(path, ok("image/png", pngBody(2048)));
        auto extension = RecordingExtension::create(policy());
        Deliveries deliveries;
        extension->didReceiveNotificationRequest(
            mediaRequest("raced", { { "ct_mediaUrl", m_https.url(path) }, { "ct_mediaType", "image" } }),
            deliveries.handler("raced"));
        // The expiry comes from another thread, at a point that moves from round to round: before the
        // request reaches the server, as it arrives, a little later, or after the download's delivery.
        std::thread expiry([&, mode = round % 4] {
            // Mode 0 skips each wait and expires at once. Modes 1 and 2 first wait for the request
            // to arrive.
            if (mode == 1 || mode == 2)
                m_https.waitForRequests(path);
            // Spins for 0 to 12,000 steps. Since 4 and 7 share no factor, the rounds in this mode
            // go through all seven delays, even when there are only thirty: 2, 6, 10, 14, 18, 22
            // and 26 leave the remainders 2, 6, 3, 0, 4, 1 and 5.
            if (mode == 2) {
                std::atomic<int> spin = 0;
                while (spin.fetch_add(1, std::memory_order_relaxed) < (round % 7) * 2000) { }
            }
            // The outcome is in before the expiry, so the download wins these rounds with
            // certainty. The lower bound on attachments rests on them.
            if (mode == 3)
                extension->waitForOutcomes(1);
            extension->serviceExtensionTimeWillExpire();
        });
        // The thread uses the round's locals by reference and has to end before they do.
        expiry.join();
        auto outcome = extension->waitForOutcomes(1)[0];
        auto delivered = deliveries.all();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].second->attachments().size(), outcome.attached ? 1u : 0u);
        // Exactly one of the two holds: either the download answered with its attachment, or the
        // expiry answered first and the download came late. Both or neither would mean a broken
        // handover.
        EXPECT_NE(outcome.attached, outcome.late);
        attached += outcome.attached ? 1 : 0;
        late += outcome.late ? 1 : 0;
        extension->serviceExtensionTimeWillExpire();
        EXPECT_EQ(deliveries.all().size(), 1u);
    }
    // Both sides won (the last quarter of rounds expires only after the delivery), and a download that
    // lost the race left no file in the store.
    EXPECT_GE(attached, static_cast<std::size_t>(rounds / 4));
    EXPECT_GE(late, 1u);
    // One file for each attachment delivered. A surplus would be a file stored by a download that
    // had already lost.
    EXPECT_EQ(storedFiles(), attached);
}
