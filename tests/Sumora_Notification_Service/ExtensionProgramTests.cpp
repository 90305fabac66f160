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
#include <sys/stat.h>

using ExtensionTesting::ExtensionProcess;
using Foundation::PropertyList;
using nlohmann::json;

namespace {

constexpr const char* kProgramToken = "tok-e2e";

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
        if (HasFailure())
            std::cerr << "The program's standard error:\n" << readAll(errorPath()) << '\n';
    }

    PropertyList::Dictionary info() const
    {
        return { { "NSExtensionPrincipalClass", "NotificationService" },
            { "engagementAccountId", "TEST-E2E-001" }, { "engagementAccountToken", kProgramToken },
            { "EngagementEventsFile", (m_folder.path() / "events.jsonl").string() } };
    }

    std::filesystem::path writeInfo(const PropertyList& propertyList,
        Foundation::PropertyListSerialization::PropertyListFormat format
        = Foundation::PropertyListSerialization::PropertyListFormat::xml)
    {
        auto path = m_folder.path() / "Info.plist";
        auto data = Foundation::PropertyListSerialization::data(propertyList, format);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return path;
    }

    // Its temporary, home and cache folders are the test's.
    std::unique_ptr<ExtensionProcess> start(const std::filesystem::path& infoPath,
        ExtensionProcess::StandardOutput output = ExtensionProcess::StandardOutput::pipe)
    {
        return std::make_unique<ExtensionProcess>(
            std::vector<std::string> { ORVANE_EXTENSION_PROGRAM, "--info", infoPath.string() },
            errorPath().string(),
            std::vector<std::string> { "TMPDIR=" + m_folder.path().string(),
                "HOME=" + (m_folder.path() / "home").string(),
                "XDG_CACHE_HOME=" + (m_folder.path() / "cache").string() },
            output);
    }

    // The entries of the test's folder whose names begin so.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            if (entry.path().filename().string().starts_with(prefix))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    static std::size_t occurrences(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::filesystem::path errorPath() const { return m_folder.path() / "stderr.txt"; }

    Testing::TemporaryDirectory m_folder { "orvane-extension-program" };
};

} // namespace

TEST_F(ExtensionProgramTest, AnswersEveryRequestInOrderAndEachMalformedLineAtOnce)
{
    auto process
        = start(writeInfo(info(), Foundation::PropertyListSerialization::PropertyListFormat::binary));
    process->writeLine(
        R"({"identifier":"first","content":{"title":"Hello","body":"World","userInfo":{"k":[1,null]}}})");
    auto first = json::parse(*process->readLine());
    EXPECT_EQ(first,
        json::parse(
            R"({"identifier":"first","content":{"title":"Hello","subtitle":"","body":"World",)"
            R"("categoryIdentifier":"","threadIdentifier":"","userInfo":{"k":[1,null]},"attachments":[]}})"));
    process->writeLine("this is not json");
    EXPECT_EQ(json::parse(*process->readLine()), (json { { "error", "the line is not a JSON object" } }));
    // The first request has its answer: expiring it changes nothing.
    process->writeLine(R"({"expire":"first"})");
    process->writeLine(R"({"identifier":"second","content":{"categoryIdentifier":"CTNotification"}})");
    process->writeLine(R"({"identifier":"third"})");
    std::vector<std::string> rest;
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
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
        (json { { "event", "Notification Viewed" }, { "account", "TEST-E2E-001" },
            { "data", { { "k", { 1, nullptr } } } } }));
    EXPECT_EQ(lines[1]["data"], json::object());
    EXPECT_EQ(lines[2]["event"], "Notification Viewed");
    EXPECT_EQ(readAll(m_folder.path() / "events.jsonl").find(kProgramToken), std::string::npos);
    EXPECT_EQ(readAll(errorPath()).find(kProgramToken), std::string::npos);
}

TEST_F(ExtensionProgramTest, AttachesLoopbackMediaAndDeliversAStalledRequestWhenItExpires)
{
    Testing::TestCertificate certificate;
    certificate.writeCertificate(m_folder.path() / "trusted.pem");
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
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
    std::vector<json> errors;
    while (answers.size() + errors.size() < 3) {
        auto line = json::parse(*process->readLine());
        (line.contains("error") ? errors : answers).push_back(line);
    }
    // The stalled request runs now; once its download is under way, it is expired by name.
    server.waitForRequests("/stall.png");
    process->writeLine(R"({"expire":"stalled"})");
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
    auto file = Foundation::URL::fromString(attachments[0]["url"].get<std::string>())->filePath();
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(*file), image);
    // In the run's own data store, which a later run can tell from the folders of runs still going.
    EXPECT_TRUE(std::filesystem::path(*file).parent_path().filename().string().starts_with(
        "UserNotifications-" + std::to_string(pid) + "-"));
    EXPECT_EQ(answers[1]["content"]["attachments"], json::array());
    EXPECT_EQ(answers[2]["content"]["attachments"], json::array());
    EXPECT_EQ(answers[2]["content"]["userInfo"]["ct_mediaUrl"], server.url("/stall.png"));
}

TEST_F(ExtensionProgramTest, ABadInfoFileStopsTheProgramWithStatus2AndAReasonWithoutTheToken)
{
    struct Case {
        const char* name;
        std::function<PropertyList::Dictionary(PropertyList::Dictionary)> change;
        const char* reason;
    };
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
                mkfifo((m_folder.path() / "fifo.pem").c_str(), 0600);
                top["MediaTrustedCertificatesFile"] = "fifo.pem";
                return top;
            },
            "MediaTrustedCertificatesFile is a FIFO, not a regular file" },
        { "a registered class that makes a cache folder when made",
            [](auto top) {
                top["NSExtensionPrincipalClass"] = "QVCacheController";
                return top;
            },
            "NSExtensionPrincipalClass names no notification service class: QVCacheController" },
        { "events file that cannot be opened",
            [this](auto top) {
                top["EngagementEventsFile"] = (m_folder.path() / "no folder" / "events.jsonl").string();
                return top;
            },
            "EngagementEventsFile cannot be opened" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto process = start(writeInfo(c.change(info())));
        std::vector<std::string> rest;
        EXPECT_EQ(process->finish(rest), 2);
        EXPECT_TRUE(rest.empty());
        auto errors = readAll(errorPath());
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_EQ(errors.find(kProgramToken), std::string::npos) << errors;
        // Refused before anything is made.
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "home"));
        EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "cache"));
        EXPECT_TRUE(entriesStartingWith("UserNotifications-").empty());
    }

    // An Info path that is a FIFO is refused unopened, not waited on.
    ASSERT_EQ(mkfifo((m_folder.path() / "Info-fifo.plist").c_str(), 0600), 0);
    auto fifo = start(m_folder.path() / "Info-fifo.plist");
    std::vector<std::string> none;
    EXPECT_EQ(fifo->finish(none), 2);
    EXPECT_NE(readAll(errorPath()).find("Info-fifo.plist: is a FIFO, not a regular file"), std::string::npos);

    std::ofstream(m_folder.path() / "garbled.plist")
        << "<plist><dict><key>engagementAccountToken</key><string>" << kProgramToken;
    ExtensionProcess garbled(
        { ORVANE_EXTENSION_PROGRAM, "--info", (m_folder.path() / "garbled.plist").string() },
        errorPath().string());
    std::vector<std::string> rest;
    EXPECT_EQ(garbled.finish(rest), 2);
    EXPECT_EQ(readAll(errorPath()).find(kProgramToken), std::string::npos);
    ExtensionProcess noInfo({ ORVANE_EXTENSION_PROGRAM }, errorPath().string());
    EXPECT_EQ(noInfo.finish(rest), 2);
}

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
        server.waitForRequests(path);
        ASSERT_EQ(entriesStartingWith("RichMediaNotificationService-").size(), 1u);
        process->signal(signal);
        // It stops by itself, its input still open.
        std::vector<std::string> answers;
        EXPECT_EQ(process->finishOutput(answers), 128 + signal);
        ASSERT_EQ(answers.size(), 2u);
        auto first = json::parse(answers[0]);
        EXPECT_EQ(first["identifier"], "stalled");
        EXPECT_EQ(first["content"]["title"], "Media");
        EXPECT_EQ(first["content"]["userInfo"], media["content"]["userInfo"]);
        EXPECT_EQ(first["content"]["attachments"], json::array());
        EXPECT_EQ(json::parse(answers[1])["content"]["title"], "Next");
        EXPECT_TRUE(entriesStartingWith("RichMediaNotificationService-").empty());
        auto errors = readAll(errorPath());
        EXPECT_NE(errors.find(std::string("stopped by ") + name + "; every request read was answered"),
            std::string::npos)
            << errors;
    }
}

TEST_F(ExtensionProgramTest, AnAnswerThatCannotBeWrittenStopsTheProgramWithStatus1)
{
    using Output = ExtensionProcess::StandardOutput;
    struct Case {
        const char* name;
        Output output;
        const char* cause;
    };
    const Case cases[] = {
        { "standard output closed", Output::closed, "Bad file descriptor" },
        { "a full device", Output::deviceFull, "No space left on device" },
        { "a reader that went away", Output::pipe, "Broken pipe" },
    };
    auto infoPath = writeInfo(info());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.path() / "events.jsonl");
        auto process = start(infoPath, c.output);
        if (c.output == Output::pipe)
            process->closeOutput();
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
        for (std::string line; std::getline(events, line);)
            EXPECT_TRUE(json::parse(line).contains("event")) << line;
    }
}

TEST_F(ExtensionProgramTest, AnEventsFileThatCannotBeWrittenIsSaidOnceAndTheAnswersGoOn)
{
    auto top = info();
    top["EngagementEventsFile"] = "/dev/full";
    auto process = start(writeInfo(top));
    for (const char* identifier : { "a", "b", "c" })
        process->writeLine(json { { "identifier", identifier } }.dump());
    std::vector<std::string> answers;
    EXPECT_EQ(process->finish(answers), 0);
    EXPECT_EQ(answers.size(), 3u);
    auto errors = readAll(errorPath());
    EXPECT_EQ(occurrences(errors, "The events file could not be written (No space left on device)"), 1u)
        << errors;
}

TEST_F(ExtensionProgramTest, NumbersOutOfRangeDeepNestingAndHugeIntegersAreAnsweredAsTheyShouldBe)
{
    auto process = start(writeInfo(info()));
    process->writeLine(R"({"identifier":"a","content":{"userInfo":{"k":1e400}}})");
    EXPECT_EQ(json::parse(*process->readLine()),
        (json { { "error", "the line has a number too large to represent" } }));
    process->writeLine(std::string(600, '[') + std::string(600, ']'));
    EXPECT_EQ(
        json::parse(*process->readLine()), (json { { "error", "the line nests deeper than 512 levels" } }));
    process->writeLine(R"({"identifier":"big","content":{"userInfo":{"n":123456789012345678901234567890}}})");
    auto answer = *process->readLine();
    EXPECT_NE(answer.find(R"("userInfo":{"n":123456789012345678901234567890})"), std::string::npos) << answer;
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
}

TEST_F(ExtensionProgramTest, HttpsToLoopbackWithoutTheSwitchIsRefusedAndTheLogNamesTheRequest)
{
    Testing::TestCertificate certificate;
    certificate.writeCertificate(m_folder.path() / "trusted.pem");
    Testing::LoopbackServer server(Testing::LoopbackServer::Scheme::https, &certificate);
    server.route("/image.png",
        { 200, { { "Content-Type", "image/png" } }, "\x89PNG\r\n\x1a\n" + std::string(2000, 'i') });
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
    EXPECT_EQ(server.requestCount("/image.png"), 0u);
    auto errors = readAll(errorPath());
    EXPECT_NE(
        errors.find(
            R"(The media of request "local" was not attached: The media server's address is a loopback, private or link-local one.)"),
        std::string::npos)
        << errors;
}

TEST_F(ExtensionProgramTest, TheFoldersOfEndedRunsAreRemovedAtStart)
{
    // No process has this id; the kernel's largest is far below it.
    const std::string gone = "-2147483647-";
    auto make = [&](const std::string& name, std::chrono::hours age) {
        auto path = m_folder.path() / name;
        std::filesystem::create_directory(path);
        std::ofstream(path / "file.png") << "png";
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    };
    make("UserNotifications" + gone + "aaaaaa", std::chrono::hours(24 * 8));
    make("UserNotifications" + gone + "bbbbbb", std::chrono::hours(24 * 6));
    make("RichMediaNotificationService" + gone + "cccccc", std::chrono::hours(0));
    auto process = start(writeInfo(info()));
    std::vector<std::string> rest;
    EXPECT_EQ(process->finish(rest), 0);
    EXPECT_EQ(entriesStartingWith("UserNotifications-"),
        (std::vector<std::string> { "UserNotifications" + gone + "bbbbbb" }));
    EXPECT_TRUE(entriesStartingWith("RichMediaNotificationService-").empty());
}
