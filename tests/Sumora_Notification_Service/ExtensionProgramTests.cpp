/*
 * Runs the built extension program as a child process, feeds it request lines, and checks its
 * answer lines, exit status, standard error and the files it leaves behind. A test starts from the
 * fixture's valid settings, changes them where needed, writes them as a property list and starts
 * the program on that file; media comes from a loopback HTTPS server inside the test. The
 * fixture's temporary folder is the shared state: it holds the settings, the trusted certificate,
 * the events file and the captured standard error, and it is the program's temporary directory
 * too. Order matters: routes and certificate files must exist before the request that needs them,
 * a stalled download must have reached the server before it is expired or interrupted, and the
 * events file and standard error are read after the program has ended.
 */
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/URL.h"
#include "Platform/Testing/LoopbackServer.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/Sumora_Notification_Service/ExtensionProcess.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>

using ExtensionTesting::ExtensionProcess;
using Foundation::PropertyList;
using nlohmann::json;

namespace {

// Goes into the Info file as the account token; tests then search the events file and standard
// error for it, where it must not appear.
constexpr const char* kProgramToken = "tok-e2e";

// A file that cannot be opened gives an empty string rather than an error, so a check that some
// text is absent also holds for a missing file.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The built program with an Info file of the test's making.
class ExtensionProgramTest : public testing::Test {
protected:
    // What the program said on standard error explains most failures.
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the folder and the captured
        // standard error still exist here.
        if (HasFailure())
            std::cerr << "The program's standard error:\n" << readAll(errorPath()) << '\n';
    }

    // The settings the program accepts as they stand. It returns a fresh dictionary by value, so a
    // test can break or add one setting without touching another run's.
    PropertyList::Dictionary info() const
    {
        return { { "NSExtensionPrincipalClass", "NotificationService" },
            { "engagementAccountId", "TEST-E2E-001" }, { "engagementAccountToken", kProgramToken },
            { "EngagementEventsFile", (m_folder.path() / "events.jsonl").string() } };
    }

    // Each call replaces the same Info.plist, so a test that needs two different settings must
    // start the first program before it writes the second file. XML is the default; a test asks
    // for binary by name.
    std::filesystem::path writeInfo(const PropertyList& propertyList,
        Foundation::PropertyListSerialization::PropertyListFormat format
        = Foundation::PropertyListSerialization::PropertyListFormat::xml)
    {
        auto path = m_folder.path() / "Info.plist";
        auto data = Foundation::PropertyListSerialization::data(propertyList, format);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. The program started on the returned path therefore finds it whole.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    }

    // Its temporary, home and cache folders are the test's (unless `environment` says otherwise).
    std::unique_ptr<ExtensionProcess> start(const std::filesystem::path& infoPath,
        ExtensionProcess::StandardOutput output = ExtensionProcess::StandardOutput::pipe,
        std::vector<std::string> environment = {})
    {
        // The caller's entries are already in the vector, so these defaults land behind them: a
        // caller's "TMPDIR=..." comes first and hides the one added here. The loop variable is a
        // copy because the elements of an initializer list are const and could not be moved from.
        for (std::string variable :
            { "TMPDIR=" + m_folder.path().string(), "HOME=" + (m_folder.path() / "home").string(),
                "XDG_CACHE_HOME=" + (m_folder.path() / "cache").string() })
            environment.push_back(std::move(variable)); // the first of a name wins
        return std::make_unique<ExtensionProcess>(
            std::vector<std::string> { ORVANE_EXTENSION_PROGRAM, "--info", infoPath.string() },
            errorPath().string(), environment, output);
    }

    // A request for the media at `url` of the given media type.
    static std::string mediaRequest(const std::string& identifier, const std::string& url,
        const std::string& mediaType = "image", const std::string& title = "")
    {
        // dump() without an indent writes no line breaks and escapes those inside strings, so a
        // request stays on the single line the program reads it from. The title is sent even when
        // it is empty.
        return json {
            { "identifier", identifier },
            { "content",
                { { "title", title },
                    { "userInfo", { { "ct_mediaUrl", url }, { "ct_mediaType", mediaType } } } } }
        }.dump();
    }

    // The Info with a loopback server's certificate trusted and the loopback switch on.
    PropertyList::Dictionary loopbackInfo(const Testing::TestCertificate& certificate) const
    {
        // The certificate has to be on disk before the program starts, because a certificates file
        // that cannot be read stops it with status 2. The setting below holds the bare file name,
        // which is to be found in the folder of the Info file.
        certificate.writeCertificate(m_folder.path() / "trusted.pem");
        auto top = info();
        top["MediaTrustedCertificatesFile"] = "trusted.pem";
        top["MediaAllowLoopbackHTTP"] = true;
        return top;
    }

    // The file an answer's only attachment names.
    static std::filesystem::path attachedFile(const json& answer)
    {
        // `answer` must have content with attachments: operator[] on a const json adds no missing
        // key, so an error line must not be passed here.
        const auto& attachments = answer["content"]["attachments"];
        // No attachment, or more than one, gives an empty path. Callers use empty() to tell that
        // the media was not attached.
        if (attachments.size() != 1)
            return {};
        // The URL must parse, as the result is dereferenced at once; a URL that names no file ends
        // as an empty path.
        return Foundation::URL::fromString(attachments[0]["url"].get<std::string>())->filePath().value_or("");
    }

    // The entries of the test's folder whose names begin so.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const
    {
        // Looks at the folder's own entries, not inside them. The iteration order is unspecified,
        // so the result suits checks of emptiness, of the count or of a single name, but not a
        // comparison of several names in order.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            if (entry.path().filename().string().starts_with(prefix))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Counts overlapping matches too, since the search resumes one character after the last hit:
    // "aa" occurs twice in "aaa". Used to prove that a message was said once and not once per
    // request.
    static std::size_t occurrences(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // In the test's folder, where it shares the name space with the program's own temporary
    // entries; a prefix passed to entriesStartingWith must not match it.
    std::filesystem::path errorPath() const { return m_folder.path() / "stderr.txt"; }

    // Since start() also hands this folder to the program as TMPDIR, the download and attachment
    // folders the program makes appear here, where entriesStartingWith can find them.
    Testing::TemporaryDirectory m_folder { "orvane-extension-program" };
};

} // namespace

// Sends good, malformed and expire lines through one run. Each good request must give one answer
// and one event, while the malformed line gives an error and no event, and the late expire line
// gives neither.
TEST_F(ExtensionProgramTest, AnswersEveryRequestInOrderAndEachMalformedLineAtOnce)
{
    // The binary format is used here so that both property list formats are read by the program
    // across the tests.
    auto process
        = start(writeInfo(info(), Foundation::PropertyListSerialization::PropertyListFormat::binary));
    process->writeLine(
        R"({"identifier":"first","content":{"title":"Hello","body":"World","userInfo":{"k":[1,null]}}})");
    // Waiting for the answer before writing more makes sure that "first" is finished when its
    // expire line arrives further down.
    auto first = json::parse(*process->readLine());
    // The request left out the subtitle, both identifiers and the attachments, yet the answer
    // spells them out as empty values. The userInfo must come back unchanged, including the null
    // in its array.
    EXPECT_EQ(first,
        json::parse(
            R"({"identifier":"first","content":{"title":"Hello","subtitle":"","body":"World",)"
            R"("categoryIdentifier":"","threadIdentifier":"","userInfo":{"k":[1,null]},"attachments":[]}})"));
    process->writeLine("this is not json");
    // A json initializer whose elements are all pairs led by a string becomes an object. The outer
    // parentheses keep the macro from splitting it at its commas.
    EXPECT_EQ(json::parse(*process->readLine()), (json { { "error", "the line is not a JSON object" } }));
    // The first request has its answer: expiring it changes nothing.
    process->writeLine(R"({"expire":"first"})");
    process->writeLine(R"({"identifier":"second","content":{"categoryIdentifier":"CTNotification"}})");
    process->writeLine(R"({"identifier":"third"})");
    std::vector<std::string> rest;
    // Status 0 although one line was malformed and one expire line had nothing to do: neither
    // counts as a failure of the run. `rest` receives the answers not read so far.
    EXPECT_EQ(process->finish(rest), 0);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(json::parse(rest[0])["identifier"], "second");
    EXPECT_EQ(json::parse(rest[0])["content"]["categoryIdentifier"], "CTNotification");
    EXPECT_EQ(json::parse(rest[1])["identifier"], "third");

    // One viewed event per request, for the account of the Info file, and the token nowhere.
    std::ifstream events(m_folder.path() / "events.jsonl");
    std::vector<json> lines;
    for (std::string line; std::getline(events, line);)
        lines.push_back(json::parse(line));
    // Five lines were written, but the malformed one and the expire line record no event, which
    // leaves three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
        (json { { "event", "Notification Viewed" }, { "account", "TEST-E2E-001" },
            { "data", { { "k", { 1, nullptr } } } } }));
    // The second request had no userInfo; its event carries an empty object rather than null or no
    // "data" at all.
    EXPECT_EQ(lines[1]["data"], json::object());
    EXPECT_EQ(lines[2]["event"], "Notification Viewed");
    EXPECT_EQ(readAll(m_folder.path() / "events.jsonl").find(kProgramToken), std::string::npos);
    EXPECT_EQ(readAll(errorPath()).find(kProgramToken), std::string::npos);
}

// Mixes a download that completes, a request without media, a malformed line and a download that
// hangs, to check that answers keep the order of the requests and that expiring the hanging one
// still delivers its content.
TEST_F(ExtensionProgramTest, AttachesLoopbackMediaAndDeliversAStalledRequestWhenItExpires)
{
    Testing::TestCertificate certificate;
    certificate.writeCertificate(m_folder.path() / "trusted.pem");
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    // The eight-byte PNG signature followed by filler, 20008 bytes in all. It begins as a PNG does
    // without being a real picture, which is enough for the type checked below.
    std::string image = "\x89PNG\r\n\x1a\n" + std::string(20000, 'i');
    Testing::LoopbackServer::Response ok { 200, { { "Content-Type", "image/png" } }, image };
    server.route("/image.png", ok);
    auto stalled = ok;
    stalled.stall = true;
    server.route("/stall.png", stalled);
    auto top = info();
    top["MediaTrustedCertificatesFile"] = "trusted.pem";
    top["MediaAllowLoopbackHTTP"] = true; // the server is on loopback
    auto process = start(writeInfo(top));
    // Taken while the program runs; the attachment folder's name is compared with it after the
    // program has ended.
    auto pid = process->pid();

    auto media = [&](const char* identifier, const std::string& path) {
        return json {
            { "identifier", identifier },
            { "content",
                { { "userInfo", { { "ct_mediaUrl", server.url(path) }, { "ct_mediaType", "image" } } } } }
        }.dump();
    };
    process->writeLine(media("image", "/image.png"));
    process->writeLine(R"({"identifier":"plain","content":{"title":"No media"}})");
    process->writeLine("{malformed");
    process->writeLine(media("stalled", "/stall.png"));
    // Two answers and the error, which comes at once, wherever it falls among them.
    std::vector<json> answers;
    // Errors are collected apart from answers because an error may overtake answers still in
    // progress, while the answers among themselves must stay in order.
    std::vector<json> errors;
    // Exactly three lines can come at this point: the answers to "image" and "plain" and the
    // error. "stalled" is still held up by the server, so waiting for a fourth line here would
    // leave the test hanging until that request ran out of time.
    while (answers.size() + errors.size() < 3) {
        auto line = json::parse(*process->readLine());
        (line.contains("error") ? errors : answers).push_back(line);
    }
    // The stalled request runs now; once its download is under way, it is expired by name.
    server.waitForRequests("/stall.png");
    process->writeLine(R"({"expire":"stalled"})");
    // Expiring a request does not drop it. It is answered at once with the content it came with,
    // as the last checks of this test show.
    answers.push_back(json::parse(*process->readLine()));
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
    EXPECT_TRUE(rest.empty());

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (json { { "error", "the line is not a JSON object" } }));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["identifier"], "image");
    EXPECT_EQ(answers[1]["identifier"], "plain");
    EXPECT_EQ(answers[2]["identifier"], "stalled");
    const auto& attachments = answers[0]["content"]["attachments"];
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0]["identifier"], "");
    EXPECT_EQ(attachments[0]["type"], "public.png");
    // The file is looked at after the program has ended, so this also shows that an attached file
    // outlives the run that made it.
    auto file = Foundation::URL::fromString(attachments[0]["url"].get<std::string>())->filePath();
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(*file), image);
    // In the run's own data store, which a later run can tell from the folders of runs still going.
    EXPECT_TRUE(std::filesystem::path(*file).parent_path().filename().string().starts_with(
        "UserNotifications-" + std::to_string(pid) + "-"));
    EXPECT_EQ(answers[1]["content"]["attachments"], json::array());
    EXPECT_EQ(answers[2]["content"]["attachments"], json::array());
    // The media address is still in the userInfo, so an answer without its attachment loses
    // nothing else.
    EXPECT_EQ(answers[2]["content"]["userInfo"]["ct_mediaUrl"], server.url("/stall.png"));
}

// Every case spoils one setting of a valid Info file and expects status 2, no output, and a reason
// on standard error that does not give the token away.
TEST_F(ExtensionProgramTest, ABadInfoFileStopsTheProgramWithStatus2AndAReasonWithoutTheToken)
{
    struct Case {
        const char* name;
        // Receives its own copy of the valid settings and returns the changed one. It is a
        // std::function because some cases capture the fixture to make files in its folder, and a
        // lambda with a capture does not convert to a plain function pointer.
        std::function<PropertyList::Dictionary(PropertyList::Dictionary)> change;
        const char* reason;
    };
    // All cases share one folder, and the files they make stay there for the cases after them.
    // That is why each uses a file name of its own; a new case must do the same.
    const Case cases[] = {
        { "missing token",
            [](auto top) {
                top.erase("engagementAccountToken");
                return top;
            },
            "engagementAccountToken is missing" },
        { "wrongly typed account",
            [](auto top) {
                top["engagementAccountId"] = 12;
                return top;
            },
            "engagementAccountId must be a string" },
        { "unknown principal class",
            [](auto top) {
                top["NSExtensionPrincipalClass"] = "NoSuchService";
                return top;
            },
            "NSExtensionPrincipalClass names no notification service class: NoSuchService" },
        { "a run-time class that is no notification service",
            [](auto top) {
                top["NSExtensionPrincipalClass"] = "QVFrameworkCoreLogic.UnitTools";
                return top;
            },
            "NSExtensionPrincipalClass names no notification service class" },
        { "budget of zero",
            [](auto top) {
                // The boundary itself: a budget must be above 0, so 0 is already refused.
                top["TimeBudgetSeconds"] = 0;
                return top;
            },
            "TimeBudgetSeconds must be a number above 0" },
        { "certificates file that cannot be read",
            [this](auto top) {
                top["MediaTrustedCertificatesFile"] = (m_folder.path() / "missing.pem").string();
                return top;
            },
            "MediaTrustedCertificatesFile cannot be read" },
        { "certificates file without a certificate",
            [this](auto top) {
                std::ofstream(m_folder.path() / "empty.pem") << "no certificate here\n";
                top["MediaTrustedCertificatesFile"] = "empty.pem";
                return top;
            },
            "MediaTrustedCertificatesFile holds no PEM certificate" },
        { "certificates FIFO",
            [this](auto top) {
                // Nobody opens the other end, so a plain open for reading would block and the test
                // would hang. The program has to find out what kind of file it is before opening
                // it.
                mkfifo((m_folder.path() / "fifo.pem").c_str(), 0600);
                top["MediaTrustedCertificatesFile"] = "fifo.pem";
                return top;
            },
            "MediaTrustedCertificatesFile is a FIFO, not a regular file" },
        { "a registered class that makes a cache folder when made",
            [](auto top) {
                // Works together with the check for the cache folder in the loop below: the class
                // has to be turned down from its name, without making an object of it.
                top["NSExtensionPrincipalClass"] = "QVCacheController";
                return top;
            },
            "NSExtensionPrincipalClass names no notification service class: QVCacheController" },
        { "events file that cannot be opened",
            [this](auto top) {
                // The parent folder does not exist, so opening the file cannot create it.
                top["EngagementEventsFile"] = (m_folder.path() / "no folder" / "events.jsonl").string();
                return top;
            },
            "EngagementEventsFile cannot be opened" },
        // Opening a FIFO for appending would wait for a reader.
        { "events FIFO",
            [this](auto top) {
                mkfifo((m_folder.path() / "events.fifo").c_str(), 0600);
                top["EngagementEventsFile"] = "events.fifo";
                return top;
            },
            "EngagementEventsFile is a FIFO, not a regular file" },
        { "events file that is a link",
            [this](auto top) {
                // The link points at a file that does not exist. The expected reason is that it is
                // a link, so the refusal must not depend on what the link leads to.
                std::filesystem::create_symlink(
                    m_folder.path() / "elsewhere.jsonl", m_folder.path() / "events-link.jsonl");
                top["EngagementEventsFile"] = "events-link.jsonl";
                return top;
            },
            "EngagementEventsFile is a symbolic link, which is not followed" },
        // The download's TLS library refuses the whole file for its broken block.
        { "certificates file with a good certificate and a broken block",
            [this](auto top) {
                Testing::TestCertificate certificate;
                // The good certificate comes first, so a check that stopped at the first readable
                // certificate would accept this file.
                std::ofstream(m_folder.path() / "half.pem")
                    << certificate.certificatePEM()
                    << "-----BEGIN CERTIFICATE-----\nAAAAnotreally==\n-----END CERTIFICATE-----\n";
                top["MediaTrustedCertificatesFile"] = "half.pem";
                return top;
            },
            "MediaTrustedCertificatesFile cannot be loaded as trusted certificates (a PEM block in it cannot "
            "be read): " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The change runs right before the start, so any file it makes is in place when the
        // program checks its settings. No request is sent: the refusal must come from the settings
        // alone.
        auto process = start(writeInfo(c.change(info())));
        std::vector<std::string> rest;
        EXPECT_EQ(process->finish(rest), 2);
        EXPECT_TRUE(rest.empty());
        auto errors = readAll(errorPath());
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(errors.find(kProgramToken), std::string::npos) << errors;
        // Refused before anything is made.
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "home"));
        // start() names "home" and "cache" in HOME and XDG_CACHE_HOME, and the test never creates
        // either. If one exists, a program run made it, in this case or an earlier one.
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "cache"));
        EXPECT_TRUE(entriesStartingWith("UserNotifications-").empty());
    }

    // An Info path that is a FIFO is refused unopened, not waited on.
    ASSERT_EQ(mkfifo((m_folder.path() / "Info-fifo.plist").c_str(), 0600), 0);
    auto fifo = start(m_folder.path() / "Info-fifo.plist");
    std::vector<std::string> none;
    EXPECT_EQ(fifo->finish(none), 2);
    EXPECT_NE(readAll(errorPath()).find("Info-fifo.plist: is a FIFO, not a regular file"), std::string::npos);

    // Cut off right behind the token, so that the parse fails next to it. An error message that
    // quoted the surrounding text would give the token away, which the check below rules out.
    std::ofstream(m_folder.path() / "garbled.plist")
        << "<plist><dict><key>engagementAccountToken</key><string>" << kProgramToken;
    ExtensionProcess garbled(
        { ORVANE_EXTENSION_PROGRAM, "--info", (m_folder.path() / "garbled.plist").string() },
        errorPath().string());
    std::vector<std::string> rest;
    EXPECT_EQ(garbled.finish(rest), 2);
    EXPECT_EQ(readAll(errorPath()).find(kProgramToken), std::string::npos);
    // Without the --info argument there are no settings to read; that ends with the same status 2
    // as bad settings.
    ExtensionProcess noInfo({ ORVANE_EXTENSION_PROGRAM }, errorPath().string());
    EXPECT_EQ(noInfo.finish(rest), 2);
}

// Signals the program while one request is downloading and another waits behind it. Both must
// still be answered, the download folder must go, and the exit status and message must name the
// signal.
TEST_F(ExtensionProgramTest, AStopSignalAnswersEveryRequestReadRemovesTheDownloadsAndSaysWhy)
{
    Testing::TestCertificate certificate;
    certificate.writeCertificate(m_folder.path() / "trusted.pem");
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    auto top = info();
    top["MediaTrustedCertificatesFile"] = "trusted.pem";
    top["MediaAllowLoopbackHTTP"] = true;
    auto infoPath = writeInfo(top);
    struct Case {
        int signal;
        const char* name;
    };
    for (const auto& [signal, name] :
        { Case { SIGTERM, "SIGTERM" }, Case { SIGINT, "SIGINT" }, Case { SIGHUP, "SIGHUP" } }) {
        SCOPED_TRACE(name);
        // A path for each signal, such as "/stall-15.png" for SIGTERM on Linux. waitForRequests
        // then waits for this run's request and is not satisfied by one an earlier run made.
        auto path = "/stall-" + std::to_string(signal) + ".png";
        Testing::LoopbackServer::Response stalled { 200, { { "Content-Type", "image/png" } },
            "\x89PNG\r\n\x1a\n" + std::string(20000, 'i') };
        stalled.stall = true;
        server.route(path, stalled);
        auto process = start(infoPath);
        json media = {
            { "identifier", "stalled" },
            { "content",
                { { "title", "Media" },
                    { "userInfo", { { "ct_mediaUrl", server.url(path) }, { "ct_mediaType", "image" } } } } }
        };
        // One write, so that one read of the program's takes both lines.
        process->writeLine(media.dump() + "\n" + R"({"identifier":"waiting","content":{"title":"Next"}})");
        // Once the server has seen the request, the program has read the lines and its download is
        // under way; a signal sent sooner might find nothing to interrupt.
        server.waitForRequests(path);
        // Shows that the download folder exists now. Without this, finding none after the exit
        // would prove nothing.
        ASSERT_EQ(entriesStartingWith("RichMediaNotificationService-").size(), 1u);
        process->signal(signal);
        // It stops by itself, its input still open.
        std::vector<std::string> answers;
        // 128 plus the signal number is the shell's figure for a process ended by a signal:
        // SIGTERM is 15, so the status is 143.
        EXPECT_EQ(process->finishOutput(answers), 128 + signal);
        // "waiting" never got its turn before the signal, but it was read, and a request that was
        // read is owed an answer.
        ASSERT_EQ(answers.size(), 2u);
        auto first = json::parse(answers[0]);
        EXPECT_EQ(first["identifier"], "stalled");
        EXPECT_EQ(first["content"]["title"], "Media");
        EXPECT_EQ(first["content"]["userInfo"], media["content"]["userInfo"]);
        // The interrupted download leaves the answer without an attachment; title and userInfo are
        // those of the request.
        EXPECT_EQ(first["content"]["attachments"], json::array());
        EXPECT_EQ(json::parse(answers[1])["content"]["title"], "Next");
        EXPECT_TRUE(entriesStartingWith("RichMediaNotificationService-").empty());
        auto errors = readAll(errorPath());
        EXPECT_NE(errors.find(std::string("stopped by ") + name + "; every request read was answered"),
            std::string::npos)
            << errors;
    }
}

// Makes standard output fail in three ways and expects the same end each time: status 1, and the
// system's reason in the message.
TEST_F(ExtensionProgramTest, AnAnswerThatCannotBeWrittenStopsTheProgramWithStatus1)
{
    using Output = ExtensionProcess::StandardOutput;
    struct Case {
        const char* name;
        Output output;
        const char* cause;
    };
    // The causes are the C library's texts for EBADF, ENOSPC and EPIPE. The last case also needs
    // the program to survive SIGPIPE, whose default action would kill it before it could report
    // anything.
    const Case cases[] = {
        { "standard output closed", Output::closed, "Bad file descriptor" },
        { "a full device", Output::deviceFull, "No space left on device" },
        { "a reader that went away", Output::pipe, "Broken pipe" },
    };
    auto infoPath = writeInfo(info());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The runs share one Info file and so one events file. Removing it keeps the check at the
        // end of the loop to the lines of the current run; on the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove(m_folder.path() / "events.jsonl");
        auto process = start(infoPath, c.output);
        // The reading end goes away before any request is sent, so the first answer already meets
        // a broken pipe.
        if (c.output == Output::pipe)
            process->closeOutput();
        // Both requests go in a single write, so the test need not write again to a program that
        // may already be stopping.
        process->writeLine(R"({"identifier":"a"})"
                           "\n"
                           R"({"identifier":"b"})");
        // It stops reading: it ends with its input still open.
        EXPECT_EQ(process->waitForExit(), 1);
        auto errors = readAll(errorPath());
        EXPECT_NE(errors.find(std::string("Sumora_Notification_Service: the output could not be written: ")
                      + c.cause),
            std::string::npos)
            << errors;
        // The answers went nowhere else: the events file holds events only.
        std::ifstream events(m_folder.path() / "events.jsonl");
        // open() takes the lowest free descriptor. With standard output closed, the events file
        // could become descriptor 1 and collect the answers; those carry no "event" key, so this
        // check would catch them.
        for (std::string line; std::getline(events, line);)
            EXPECT_TRUE(json::parse(line).contains("event")) << line;
    }
}

// A lost event must not cost the user an answer: the run goes on and ends with status 0, and the
// trouble is reported a single time.
TEST_F(ExtensionProgramTest, AnEventsFileThatCannotBeWrittenIsSaidOnceAndTheAnswersGoOn)
{
    auto top = info();
    // On Linux this device opens normally and fails every write with "No space left on device".
    // The settings therefore pass the check at the start, and the failure comes with the first
    // event.
    top["EngagementEventsFile"] = "/dev/full";
    auto process = start(writeInfo(top));
    for (const char* identifier : { "a", "b", "c" })
        process->writeLine(json { { "identifier", identifier } }.dump());
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    EXPECT_EQ(answers.size(), 3u);
    auto errors = readAll(errorPath());
    // Three requests mean three events that cannot be stored, but one message.
    EXPECT_EQ(occurrences(errors, "The events file could not be written (No space left on device)"), 1u)
        << errors;
}

// Feeds one running program lines at the limits of what JSON text can hold. Each unusable line
// gets its own error and must leave the program able to handle the next one; integers of any size
// must come back digit for digit.
TEST_F(ExtensionProgramTest, NumbersOutOfRangeDeepNestingAndHugeIntegersAreAnsweredAsTheyShouldBe)
{
    auto process = start(writeInfo(info()));
    // Valid JSON by its grammar, but a double ends near 1.8e308, so 1e400 has no finite value.
    process->writeLine(R"({"identifier":"a","content":{"userInfo":{"k":1e400}}})");
    EXPECT_EQ(json::parse(*process->readLine()),
        (json { { "error", "the line has a number too large to represent" } }));
    // 600 levels against a limit of 512. The line is an array and so no request either, but the
    // depth is what gets reported.
    process->writeLine(std::string(600, '[') + std::string(600, ']'));
    EXPECT_EQ(
        json::parse(*process->readLine()), (json { { "error", "the line nests deeper than 512 levels" } }));
    process->writeLine(R"({"identifier":"big","content":{"userInfo":{"n":123456789012345678901234567890}}})");
    // Compared as text: parsing the answer here would turn the 30-digit integer into a double and
    // hide lost digits.
    auto answer = *process->readLine();
    EXPECT_NE(answer.find(R"("userInfo":{"n":123456789012345678901234567890})"), std::string::npos) << answer;
    // Below the least 64-bit integer with only 19 digits.
    process->writeLine(
        R"({"identifier":"negative","content":{"userInfo":{"a":-9223372036854775809,"b":-9999999999999999999}}})");
    // The least signed 64-bit integer is -9223372036854775808, so the first value is one below it.
    // Both have 19 digits like that limit, so counting digits is not enough to tell that they do
    // not fit.
    answer = *process->readLine();
    EXPECT_NE(
        answer.find(R"("userInfo":{"a":-9223372036854775809,"b":-9999999999999999999})"), std::string::npos)
        << answer;
    // No expire line could name an empty identifier.
    process->writeLine(R"({"identifier":""})");
    EXPECT_EQ(json::parse(*process->readLine()), (json { { "error", "a request needs an \"identifier\"" } }));
    // Not a raw string, because the byte 0xE9 itself must reach the program. In UTF-8 that byte
    // opens a three-byte sequence, and here a quotation mark follows it.
    process->writeLine("{\"identifier\":\"caf\xe9\"}");
    EXPECT_EQ(json::parse(*process->readLine()), (json { { "error", "the line is not valid UTF-8" } }));
    // A raw string, so the program receives the escape and not a character. It is the first half
    // of a surrogate pair with no second half behind it.
    process->writeLine(R"({"identifier":"\ud83d"})");
    EXPECT_EQ(json::parse(*process->readLine()),
        (json { { "error", "the line escapes a lone UTF-16 surrogate (U+D800 to U+DFFF)" } }));
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
}

// The server's certificate is trusted and its image is in order, so its loopback address is the
// one thing left to refuse. The request is still answered, without an attachment.
TEST_F(ExtensionProgramTest, HttpsToLoopbackWithoutTheSwitchIsRefusedAndTheLogNamesTheRequest)
{
    Testing::TestCertificate certificate;
    certificate.writeCertificate(m_folder.path() / "trusted.pem");
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    server.route("/image.png",
        { 200, { { "Content-Type", "image/png" } }, "\x89PNG\r\n\x1a\n" + std::string(2000, 'i') });
    // Built from info() and not loopbackInfo(), since the latter also sets the switch whose
    // absence is tested here.
    auto top = info();
    top["MediaTrustedCertificatesFile"] = "trusted.pem";
    auto process = start(writeInfo(top));
    process->writeLine(json { { "identifier", "local" },
        { "content",
            { { "userInfo",
                { { "ct_mediaUrl", server.url("/image.png") }, { "ct_mediaType", "image" } } } } } }
                           .dump());
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(json::parse(answers[0])["content"]["attachments"], json::array());
    // The refusal has to come before anything is asked of the server, not after a download that is
    // thrown away.
    EXPECT_EQ(server.requestCount("/image.png"), 0u);
    auto errors = readAll(errorPath());
    EXPECT_NE(
        errors.find(
            R"(The media of request "local" was not attached: The media server's address is a loopback, private or link-local one.)"),
        std::string::npos)
        << errors;
}

// Leaves folders as if earlier runs had made them and checks which ones a new run clears away. The
// process id in a folder's name says whose it was, and for attachments the age counts as well.
TEST_F(ExtensionProgramTest, TheFoldersOfEndedRunsAreRemovedAtStart)
{
    // No process has this id; the kernel's largest is far below it.
    const std::string gone = "-2147483647-";
    // Makes a folder with a file in it, so that clearing it away means removing its contents too.
    auto make = [&](const std::string& name, std::chrono::hours age) {
        auto path = m_folder.path() / name;
        std::filesystem::create_directory(path);
        std::ofstream(path / "file.png") << "png";
        // Must come last: creating the file inside sets the folder's modification time to now and
        // would undo the age.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    };
    // Attachment folders of ended runs are kept for a while, as their files may still be in use:
    // the one of 8 days must go and the one of 6 days must stay, which places the limit between
    // the two. The download folder goes whatever its age.
    make("UserNotifications" + gone + "aaaaaa", std::chrono::hours(24 * 8));
    make("UserNotifications" + gone + "bbbbbb", std::chrono::hours(24 * 6));
    make("RichMediaNotificationService" + gone + "cccccc", std::chrono::hours(0));
    auto process = start(writeInfo(info()));
    // No request is sent, so the clearing must be part of the start itself.
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
    // The exact comparison also shows that a run without requests leaves no attachment folder of
    // its own.
    EXPECT_EQ(entriesStartingWith("UserNotifications-"),
        (std::vector<std::string> { "UserNotifications" + gone + "bbbbbb" }));
    EXPECT_TRUE(entriesStartingWith("RichMediaNotificationService-").empty());
}

// The opposite of the test in which a signal lets every answer out: here the output is stuck, so
// the program must give up on the answers, say which requests they belonged to, and still end.
TEST_F(ExtensionProgramTest, AStopSignalEndsTheProgramWhileAnAnswerCannotBeWritten)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    Testing::LoopbackServer::Response stalled { 200, { { "Content-Type", "image/png" } },
        "\x89PNG\r\n\x1a\n" + std::string(20000, 'i') };
    stalled.stall = true;
    server.route("/stall.png", stalled);
    auto process = start(writeInfo(loopbackInfo(certificate)));
    // The first answer is larger than the pipe holds, and nobody reads it: its write blocks.
    json big = { { "identifier", "big" }, { "content", { { "body", std::string(200000, 'b') } } } };
    // A Linux pipe holds 65536 bytes by default, and the body alone is 200000, so the answer to
    // "big" cannot be written whole. The lines go in one write, in the order in which the message
    // must list them.
    process->writeLine(big.dump() + "\n" + R"({"identifier":"next"})" + "\n"
        + mediaRequest("stalled", server.url("/stall.png")));
    // "big" and "next" are answered, their lines wait to be written, and "stalled" runs.
    server.waitForRequests("/stall.png");
    process->signal(SIGTERM);
    // Waits without reading any output. Reading would empty the pipe, let the blocked write finish
    // and defeat the test. The status is 143, the same as when everything was answered.
    EXPECT_EQ(process->waitForExit(), 128 + SIGTERM);
    auto errors = readAll(errorPath());
    EXPECT_NE(
        errors.find(R"(stopped by SIGTERM; these requests read were not answered: "big", "next", "stalled")"),
        std::string::npos)
        << errors;
    // The downloads went with the program.
    EXPECT_TRUE(entriesStartingWith("RichMediaNotificationService-").empty());
}

// The program must go on reading its input while a request hangs and others queue up; otherwise an
// expire line behind them would never be seen.
TEST_F(ExtensionProgramTest, AnExpireLineReachesAStalledRequestWhileOthersWaitBehindIt)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    Testing::LoopbackServer::Response stalled { 200, { { "Content-Type", "image/png" } },
        "\x89PNG\r\n\x1a\n" + std::string(20000, 'i') };
    stalled.stall = true;
    server.route("/stall.png", stalled);
    // A budget far beyond the test's patience: only the expire line can answer the stalled request.
    auto top = loopbackInfo(certificate);
    // With an hour to spend, an expire line that is not noticed shows up as a hang and is not
    // covered up by the request's own time running out.
    top["TimeBudgetSeconds"] = 3600;
    auto process = start(writeInfo(top));
    process->writeLine(mediaRequest("stalled", server.url("/stall.png")));
    server.waitForRequests("/stall.png");
    // More requests than may wait for their answers, then the expire line.
    std::string queued;
    for (int number = 1; number <= 6; ++number)
        queued += json { { "identifier", "q" + std::to_string(number) } }.dump() + "\n";
    // Sent in one write with the expire line last, so the program has to take in all six requests
    // before it learns that the first one is expired.
    process->writeLine(queued + R"({"expire":"stalled"})");
    std::vector<std::string> identifiers;
    identifiers.reserve(7);
    // Reads one answer for "stalled" and six for the queue. The input stays open throughout, so
    // the end of input cannot be what released the stalled request.
    for (int answer = 0; answer < 7; ++answer)
        identifiers.push_back(json::parse(*process->readLine())["identifier"]);
    // "stalled" comes first although the six behind it needed no download: being held up does not
    // change the order of the answers.
    EXPECT_EQ(identifiers, (std::vector<std::string> { "stalled", "q1", "q2", "q3", "q4", "q5", "q6" }));
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
}

// Spoils the certificates file while the program runs. The media of the next request must fail for
// that stated reason and not as if the server's certificate were to blame; the run is repeated
// with private log data hidden and shown.
TEST_F(ExtensionProgramTest, ACertificatesFileThatStopsLoadingIsItsOwnFailureAndTheDetailNamesTheRequest)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    server.route("/image.png",
        { 200, { { "Content-Type", "image/png" } }, "\x89PNG\r\n\x1a\n" + std::string(2000, 'i') });
    server.route("/missing.png", { 404, {}, "" });
    auto infoPath = writeInfo(loopbackInfo(certificate));
    struct Case {
        const char* name;
        // Passed to start(), which puts these entries ahead of its own.
        std::vector<std::string> environment;
        const char* detail;
    };
    const Case cases[] = {
        { "private data hidden", {}, "<private>" },
        { "private data shown", { "OSLOG_PRIVATE_DATA=enable" }, "HTTP 404" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left a broken block at the end of this file, and a start would refuse
        // it with status 2. Writing the certificate anew puts it right.
        certificate.writeCertificate(m_folder.path() / "trusted.pem");
        auto process = start(infoPath, ExtensionProcess::StandardOutput::pipe, c.environment);
        process->writeLine(mediaRequest("first", server.url("/image.png")));
        // Proves that the file loads and the server is trusted before the file is changed, so the
        // later failure can be put down to the change.
        EXPECT_FALSE(attachedFile(json::parse(*process->readLine())).empty());
        process->writeLine(mediaRequest("missing", server.url("/missing.png")));
        // Fails while the certificates are still good, which gives a second kind of reason to look
        // for in the log. Reading the answer before the file is changed keeps the two failures
        // apart.
        EXPECT_TRUE(attachedFile(json::parse(*process->readLine())).empty());
        // The file the start checked gains a block the TLS library cannot read.
        std::ofstream(m_folder.path() / "trusted.pem", std::ios::app)
            << "-----BEGIN CERTIFICATE-----\nAAAAnotreally==\n-----END CERTIFICATE-----\n";
        process->writeLine(mediaRequest("later", server.url("/image.png")));
        // The same image as for "first", which was attached: only the certificates file has
        // changed since.
        EXPECT_TRUE(attachedFile(json::parse(*process->readLine())).empty());
        std::vector<std::string> rest;
        EXPECT_EQ(process->finish(rest), 0);
        auto errors = readAll(errorPath());
        EXPECT_NE(
            errors.find(
                R"(The media of request "later" was not attached: The trusted certificates could not be loaded.)"),
            std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("certificate is not trusted"), std::string::npos) << errors;
        // The detail is treated as private data: with no environment it is logged as "<private>",
        // with the variable set as "HTTP 404". The request's name is readable in both.
        EXPECT_NE(
            errors.find(std::string(R"(Why the media of request "missing" was not attached: )") + c.detail),
            std::string::npos)
            << errors;
        EXPECT_NE(errors.find(R"(Why the media of request "later" was not attached: )"), std::string::npos)
            << errors;
        EXPECT_EQ(errors.find("Error: <private>"), std::string::npos) << errors;
    }
}

// Follows a sound and a video from the server to the attached file, checking the type, the file
// extension and every byte.
TEST_F(ExtensionProgramTest, AudioAndVideoAreAttachedEndToEnd)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    // An ID3 tag header, as many MP3 files have. The filler is a separate string because an 'a'
    // directly behind \x04 would be taken as another hexadecimal digit of the escape.
    std::string audio = "ID3\x04" + std::string(30000, 'a');
    // The length is given because the text begins with a NUL, at which a plain C string would end
    // and leave nothing of the four bytes.
    std::string video = std::string("\0\0\0\x18", 4) + "ftypmp42" + std::string(60000, 'v');
    server.route("/sound.mp3", { 200, { { "Content-Type", "audio/mpeg" } }, audio });
    server.route("/clip.mp4", { 200, { { "Content-Type", "video/mp4" } }, video });
    auto process = start(writeInfo(loopbackInfo(certificate)));
    process->writeLine(mediaRequest("sound", server.url("/sound.mp3"), "audio", "Listen"));
    process->writeLine(mediaRequest("clip", server.url("/clip.mp4"), "video", "Watch"));
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    ASSERT_EQ(answers.size(), 2u);
    struct Case {
        const char* identifier;
        const char* title;
        const char* type;
        const char* extension;
        // Refers to the strings served above, which outlive the table, so the long bodies are not
        // copied.
        const std::string& contents;
    };
    const Case cases[] = {
        { "sound", "Listen", "public.mp3", ".mp3", audio },
        { "clip", "Watch", "public.mpeg-4", ".mp4", video },
    };
    for (std::size_t i = 0; i < 2; ++i) {
        // Answers come in the order of the requests, so the same index fits both lists.
        const auto& c = cases[i];
        SCOPED_TRACE(c.identifier);
        auto answer = json::parse(answers[i]);
        EXPECT_EQ(answer["identifier"], c.identifier);
        EXPECT_EQ(answer["content"]["title"], c.title);
        ASSERT_EQ(answer["content"]["attachments"].size(), 1u);
        EXPECT_EQ(answer["content"]["attachments"][0]["identifier"], "");
        EXPECT_EQ(answer["content"]["attachments"][0]["type"], c.type);
        auto file = attachedFile(answer);
        EXPECT_EQ(file.extension(), c.extension);
        EXPECT_EQ(readAll(file), c.contents);
    }
}

// Goes two files over the limit: 66 requests against 64 kept files, so the files of answers 0 and
// 1 must be gone and 2 to 65 must remain.
TEST_F(ExtensionProgramTest, ARunKeepsAtMost64AttachedFilesTheOldestAnswersGoingFirst)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    server.route("/image.png",
        { 200, { { "Content-Type", "image/png" } }, "\x89PNG\r\n\x1a\n" + std::string(1000, 'i') });
    auto process = start(writeInfo(loopbackInfo(certificate)));
    std::vector<std::filesystem::path> files;
    for (int number = 0; number < 66; ++number) {
        process->writeLine(mediaRequest("n" + std::to_string(number), server.url("/image.png")));
        // Each answer is read before the next request is sent, so the index in `files` is also the
        // order in which the answers were given, and thus the order of removal.
        files.push_back(attachedFile(json::parse(*process->readLine())));
        ASSERT_FALSE(files.back().empty());
    }
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(std::filesystem::exists(files[1]));
    for (std::size_t i = 2; i < files.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(files[i])) << i;
    // Counts all entries of the attachment folder, so a file left over from a removed answer would
    // show up too. The first path still serves to find the folder, though its own file is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files[0].parent_path()),
                  std::filesystem::directory_iterator()),
        64);
    auto errors = readAll(errorPath());
    // Two answers lose their files, but the message marks the start of the removals and is not
    // repeated.
    EXPECT_EQ(
        occurrences(errors,
            "A run keeps at most 64 attached files and 64 MiB of them: from now on the files of the oldest "
            "answers are removed."),
        1u)
        << errors;
}

// Reaches the limit on size long before the one on number. Each file is 9 MiB and 8 bytes: seven
// come to just over 63 MiB, an eighth would make 72, and removing the oldest brings it back to 63.
TEST_F(ExtensionProgramTest, ARunKeepsAtMost64MiBOfAttachedFiles)
{
    Testing::TestCertificate certificate;
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    // Seven fit in 64 MiB, not eight.
    server.route("/large.png",
        { 200, { { "Content-Type", "image/png" } },
            "\x89PNG\r\n\x1a\n" + std::string(std::size_t { 9 } * 1024 * 1024, 'i') });
    auto process = start(writeInfo(loopbackInfo(certificate)));
    std::vector<std::filesystem::path> files;
    for (int number = 0; number < 8; ++number) {
        process->writeLine(mediaRequest("n" + std::to_string(number), server.url("/large.png")));
        files.push_back(attachedFile(json::parse(*process->readLine())));
        ASSERT_FALSE(files.back().empty());
    }
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
    // Only the oldest may go; the loop below would notice if more were removed than needed.
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    for (std::size_t i = 1; i < files.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(files[i])) << i;
    EXPECT_EQ(
        occurrences(readAll(errorPath()), "A run keeps at most 64 attached files and 64 MiB of them"), 1u);
}

// Each address lies in a range set aside for something other than ordinary hosts, and the loopback
// switch is off. All the requests are answered, and the log gives the refusal for each.
TEST_F(ExtensionProgramTest, AddressesThatAreNeverAMediaServersAreRefusedUnconnected)
{
    auto process = start(writeInfo(info()));
    const char* addresses[] = { "224.0.0.1", "239.255.255.250", "240.0.0.1", "255.255.255.255", "198.18.0.1",
        "198.19.255.254", "[ff02::1]", "[64:ff9b::7f00:1]" };
    // The address serves as the request's identifier as well, so the log line for each can be
    // found by name below.
    for (const char* address : addresses)
        process->writeLine(mediaRequest(address, std::string("https://") + address + ":9/image.png"));
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    EXPECT_EQ(answers.size(), std::size(addresses));
    auto errors = readAll(errorPath());
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_NE(errors.find("The media of request \"" + std::string(address)
                      + "\" was not attached: The media server's address is a loopback, private or "
                        "link-local one."),
            std::string::npos)
            << errors;
    }
}

// A bad TMPDIR is not fatal, unlike a bad Info file: the program names the directory it falls back
// on, answers the request and ends with status 0.
TEST_F(ExtensionProgramTest, ATemporaryDirectoryThatIsMissingIsSaidAtStart)
{
    auto missing = m_folder.path() / "no such folder";
    auto process
        = start(writeInfo(info()), ExtensionProcess::StandardOutput::pipe, { "TMPDIR=" + missing.string() });
    process->writeLine(R"({"identifier":"a"})");
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    EXPECT_EQ(answers.size(), 1u);
    auto errors = readAll(errorPath());
    EXPECT_NE(errors.find("Sumora_Notification_Service: TMPDIR (" + missing.string()
                  + ") does not exist; /tmp is used"),
        std::string::npos)
        << errors;
}

// Lets an append fail part of the way through and checks that what was in the file before is
// untouched.
TEST_F(ExtensionProgramTest, AFailedEventsWriteNeverTruncatesTheFile)
{
    // Another writer's line is in the shared file already; the program may make it 40 bytes longer,
    // less than its event line, so that its write fails half way.
    std::string other = json { { "other", std::string(4000, 'o') } }.dump() + "\n";
    // 4013 bytes with its line break, so the limit set below comes to 4053.
    std::ofstream(m_folder.path() / "events.jsonl") << other;
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous { };
    // Ignored in the program too (a disposition that is ignored stays so across exec): the write fails
    // with EFBIG rather than killing it.
    sigaction(SIGXFSZ, &ignore, &previous);
    auto process = start(writeInfo(info()));
    // Put back right after the start: the program has its own copy of the disposition by then, and
    // the test process should not keep ignoring the signal.
    sigaction(SIGXFSZ, &previous, nullptr);
    rlimit limit { other.size() + 40, other.size() + 40 };
    // Set on the running program from outside, so the test's own files are not limited, and before
    // the request is written, so the limit is in force when the event is. It bounds the size of
    // the whole file, which is why the other writer's bytes are counted in.
    ASSERT_EQ(prlimit(process->pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    process->writeLine(
        R"({"identifier":"a","content":{"userInfo":{"k":"a value long enough to cross the limit"}}})");
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    EXPECT_EQ(answers.size(), 1u);
    auto events = readAll(m_folder.path() / "events.jsonl");
    // The 40 bytes that did fit stay in the file. Cutting it back to its former length could
    // destroy a line that another writer had added in the meantime.
    EXPECT_EQ(events.size(), other.size() + 40);
    EXPECT_EQ(events.substr(0, other.size()), other);
    EXPECT_NE(readAll(errorPath()).find("The events file could not be written (File too large)"),
        std::string::npos);
}
