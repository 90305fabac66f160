#include "Platform/Foundation/PropertyListSerialization.h"
#include "Platform/Foundation/URL.h"
#include "Platform/Testing/LoopbackServer.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/Sumora_Notification_Service/ExtensionProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>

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

    std::unique_ptr<ExtensionProcess> start(const std::filesystem::path& infoPath)
    {
        return std::make_unique<ExtensionProcess>(
            std::vector<std::string> { ORVANE_EXTENSION_PROGRAM, "--info", infoPath.string() },
            errorPath().string(), std::vector<std::string> { "TMPDIR=" + m_folder.path().string() });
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
    auto process = start(writeInfo(top));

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
    }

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
