/*
 * Checks how a property list turns into an ExtensionInfo: which values and defaults come out, and
 * which input is refused with which message. The tests start from one minimal valid dictionary and
 * either write it to a temporary folder and load it with fromFile, or change some keys in memory
 * and call fromPropertyList. Refusals arrive as ExtensionInfoError, whose text is searched for the
 * expected reason and also for the account token, which must not appear in it.
 */
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Sumora_Notification_Service/ExtensionInfo.h"

#include <fstream>
#include <gtest/gtest.h>

using Foundation::PropertyList;
using Sumora_Notification_Service::ExtensionInfo;
using Sumora_Notification_Service::ExtensionInfoError;

namespace {

// Serves both as the token put into the input and as the text searched for in error messages, so
// it must not be a string that a message could contain for another reason.
constexpr const char* kToken = "tok-123";

// Holds just the required keys: the refusal cases below erase each in turn and expect an error. It
// returns a new dictionary on every call, so callers may change theirs freely. A key added here
// also changes the size of 3 expected below.
PropertyList::Dictionary validInfo()
{
    return { { "NSExtensionPrincipalClass", "NotificationService" },
        { "engagementAccountId", "TEST-ACC-001" }, { "engagementAccountToken", kToken } };
}

void write(const std::filesystem::path& path, const PropertyList& propertyList,
    Foundation::PropertyListSerialization::PropertyListFormat format)
{
    auto data = Foundation::PropertyListSerialization::data(propertyList, format);
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read right after. Opening it also empties an existing file, which lets both formats
    // use one path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

} // namespace

TEST(ExtensionInfo, ReadsXMLAndBinaryFilesWithTheirDefaults)
{
    using Format = Foundation::PropertyListSerialization::PropertyListFormat;
    Testing::TemporaryDirectory folder("orvane-info");
    for (auto format : { Format::xml, Format::binary }) {
        SCOPED_TRACE(format == Format::xml ? "xml" : "binary");
        auto path = folder.path() / "Info.plist";
        write(path, validInfo(), format);
        auto info = ExtensionInfo::fromFile(path);
        EXPECT_EQ(info.principalClass, "NotificationService");
        EXPECT_EQ(info.engagementAccountId, "TEST-ACC-001");
        EXPECT_EQ(info.engagementAccountToken, kToken);
        // From here on the keys are absent from the file, so these are the defaults.
        EXPECT_EQ(info.timeBudget, std::chrono::seconds(30));
        EXPECT_FALSE(info.engagementEventsFile);
        EXPECT_FALSE(info.mediaTrustedCertificatesFile);
        EXPECT_FALSE(info.mediaAllowLoopbackHTTP);
        // The dictionary has the file's own three keys; defaults are not added to it.
        EXPECT_EQ(info.dictionary.size(), 3u);
    }
}

TEST(ExtensionInfo, ReadsTheOptionalKeysAndTakesRelativePathsFromItsFolder)
{
    auto top = validInfo();
    top["TimeBudgetSeconds"] = 2.5;
    top["EngagementEventsFile"] = "events.jsonl";
    top["MediaTrustedCertificatesFile"] = "/etc/ssl/test.pem";
    top["MediaAllowLoopbackHTTP"] = true;
    // A key the reader has no field for is accepted and stays available in the dictionary.
    top["SomethingElse"] = 7;
    // The last argument is the folder for relative paths: "events.jsonl" becomes
    // "/srv/extension/events.jsonl", while the absolute certificates path stays as it is.
    auto info = ExtensionInfo::fromPropertyList(top, "Info.plist", "/srv/extension");
    EXPECT_EQ(info.timeBudget, std::chrono::milliseconds(2500));
    EXPECT_EQ(info.engagementEventsFile, std::filesystem::path("/srv/extension/events.jsonl"));
    EXPECT_EQ(info.mediaTrustedCertificatesFile, std::filesystem::path("/etc/ssl/test.pem"));
    EXPECT_TRUE(info.mediaAllowLoopbackHTTP);
    EXPECT_EQ(info.dictionary.at("SomethingElse"), Foundation::AnyValue(7));
    // The largest budget allowed, 24 × 3600 = 86400 seconds, here as an integer where 2.5 was a
    // fraction. One second more is refused in the cases below.
    top["TimeBudgetSeconds"] = 86400;
    EXPECT_EQ(ExtensionInfo::fromPropertyList(top, "Info.plist", "/").timeBudget, std::chrono::hours(24));
}

TEST(ExtensionInfo, RefusesMissingAndWronglyTypedKeysWithoutShowingTheToken)
{
    // One way to spoil the valid dictionary, with a fragment that the resulting message must
    // contain.
    struct Case {
        const char* name;
        std::function<void(PropertyList::Dictionary&)> change;
        const char* message;
    };
    // The budget cases sit at the edges of the range (0 and 86401) and cover types that might pass
    // for numbers: the text "30" and a Boolean, which must not be read as 1.
    const Case cases[] = {
        { "no principal class", [](auto& top) { top.erase("NSExtensionPrincipalClass"); },
            "NSExtensionPrincipalClass is missing" },
        { "no account id", [](auto& top) { top.erase("engagementAccountId"); },
            "engagementAccountId is missing" },
        { "no token", [](auto& top) { top.erase("engagementAccountToken"); },
            "engagementAccountToken is missing" },
        { "token as a number", [](auto& top) { top["engagementAccountToken"] = 1234567; },
            "engagementAccountToken must be a string" },
        { "principal class as data",
            [](auto& top) { top["NSExtensionPrincipalClass"] = Foundation::Data { 1 }; },
            "NSExtensionPrincipalClass must be a string" },
        { "budget of 0", [](auto& top) { top["TimeBudgetSeconds"] = 0; },
            "TimeBudgetSeconds must be a number above 0" },
        { "negative budget", [](auto& top) { top["TimeBudgetSeconds"] = -1.5; },
            "TimeBudgetSeconds must be a number" },
        { "budget over a day", [](auto& top) { top["TimeBudgetSeconds"] = 86401; }, "at most 86400" },
        { "budget as text", [](auto& top) { top["TimeBudgetSeconds"] = "30"; },
            "TimeBudgetSeconds must be a number" },
        { "budget as a Boolean", [](auto& top) { top["TimeBudgetSeconds"] = true; },
            "TimeBudgetSeconds must be a number" },
        { "loopback switch as text", [](auto& top) { top["MediaAllowLoopbackHTTP"] = "YES"; },
            "MediaAllowLoopbackHTTP must be a Boolean" },
        { "events file as a number", [](auto& top) { top["EngagementEventsFile"] = 3; },
            "EngagementEventsFile must be a non-empty string" },
        { "empty certificates path", [](auto& top) { top["MediaTrustedCertificatesFile"] = ""; },
            "MediaTrustedCertificatesFile must be a non-empty string" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that an error can come only from this case's change.
        auto top = validInfo();
        c.change(top);
        try {
            ExtensionInfo::fromPropertyList(top, "Info.plist", "/");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const ExtensionInfoError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the source name passed in.
            EXPECT_EQ(message.rfind("Info.plist: ", 0), 0u) << message;
            EXPECT_EQ(message.find(kToken), std::string::npos) << message;
        }
    }
    // A well-formed list whose top level is an array instead of a dictionary is refused with the
    // same error type.
    EXPECT_THROW(ExtensionInfo::fromPropertyList(PropertyList(PropertyList::Array {}), "Info.plist", "/"),
        ExtensionInfoError);
}

TEST(ExtensionInfo, RefusesFilesThatAreNotPropertyLists)
{
    Testing::TemporaryDirectory folder("orvane-info");
    auto garbled = folder.path() / "garbled.plist";
    // The key, dict and plist are cut off after the token, so parsing fails with the token already
    // in the text; a message quoting the input would show it.
    std::ofstream(garbled) << "<plist><dict><key>engagementAccountToken</key><string>" << kToken
                           << "</string>";
    struct Case {
        std::filesystem::path path;
        const char* message;
    };
    // The first file is never created and fails at reading; the second can be read but not parsed.
    // The two messages must tell these apart.
    for (const auto& c : { Case { folder.path() / "missing.plist", "cannot be read" },
             Case { garbled, "is not a property list" } }) {
        SCOPED_TRACE(c.path.string());
        try {
            ExtensionInfo::fromFile(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const ExtensionInfoError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.find(kToken), std::string::npos) << message;
        }
    }
}
