/*
 * Drives the CleverTap class through its public calls and checks what it keeps of them: a journal
 * of operations, a list of events, profiles, variables and a file of JSON lines. Much of that
 * state is static and shared by the whole process, so the fixture resets it around each test. An
 * instance is handed out once credentials are set, and the tests then act through it and read the
 * results back through static accessors. Work that leaves the calling thread needs a further step:
 * a received message is drawn when the main loop runs, and a variable fetch reports through a
 * block the test waits for.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Dates/Date.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace CleverTapSDK;
using nlohmann::json;

namespace {

constexpr const char* kAccount = "TEST-ACC-001";
// Searched for in everything written, so it must not be part of any other text a test passes;
// "tok-123" does not occur in "TEST-ACC-001".
constexpr const char* kToken = "tok-123";

// The state under test outlives the fixture object, so it is cleared on both sides: before,
// against whatever ran earlier in the process, and after, so that nothing set here reaches a later
// test.
class CleverTapTest : public testing::Test {
protected:
    void SetUp() override { CleverTap::reset(); }
    void TearDown() override { CleverTap::reset(); }

    // As a member it is constructed before SetUp and destroyed after TearDown, so its lifetime
    // spans both resets.
    CleverTapRecording m_recording;

    // Reduces the journal to operation names in the order of the calls, so a test can compare a
    // whole sequence and look at the arguments separately.
    static std::vector<std::string> operations()
    {
        std::vector<std::string> names;
        for (const auto& entry : CleverTap::journal())
            names.push_back(entry.operation);
        return names;
    }
};

// Parses line by line, and json::parse throws on a line that is not one complete JSON value. A
// count of the result therefore also shows that no line was torn or left empty. A file that cannot
// be opened gives an empty list, not an error.
std::vector<json> readLines(const std::filesystem::path& path)
{
    std::vector<json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(json::parse(line));
    return lines;
}

// Joins the file's text and the journal's names and arguments into one string, so a single search
// for a token covers both places it could end up in.
std::string everythingWritten(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const auto& entry : CleverTap::journal())
        text += entry.operation + entry.arguments.dump();
    return text;
}

} // namespace

TEST_F(CleverTapTest, TheSharedInstanceNeedsCredentialsAndTheSwitch)
{
    // A request that gets no instance is journalled as well, with "instance" false; it is entry 0
    // below.
    EXPECT_EQ(CleverTap::sharedInstance(), nullptr);
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    EXPECT_TRUE(CleverTap::isConfiguredWith(kAccount, kToken));
    EXPECT_FALSE(CleverTap::isConfiguredWith(kAccount, "other"));
    auto instance = CleverTap::autoIntegrate();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(CleverTap::isAutoIntegrated());
    EXPECT_EQ(CleverTap::sharedInstance(), instance);

    // Turning the switch off hides the instance but drops neither it nor the credentials: once the
    // switch is on again the same pointer comes back, with no second call to set credentials.
    CleverTap::setSharedInstanceAvailable(false);
    EXPECT_EQ(CleverTap::sharedInstance(), nullptr);
    EXPECT_EQ(CleverTap::autoIntegrate(), nullptr);
    CleverTap::setSharedInstanceAvailable(true);
    EXPECT_EQ(CleverTap::sharedInstance(), instance);

    // Seven entries: the four sharedInstance calls, the two autoIntegrate calls and the one that
    // sets credentials, whether or not they gave an instance. The queries (isConfiguredWith,
    // isAutoIntegrated) and the switch leave no entry.
    EXPECT_EQ(operations(),
        (std::vector<std::string> { "sharedInstance", "setCredentialsWithAccountID:andToken:",
            "autoIntegrate", "sharedInstance", "sharedInstance", "autoIntegrate", "sharedInstance" }));
    auto journal = CleverTap::journal();
    EXPECT_EQ(journal[0].arguments, (json { { "instance", false } }));
    // The whole argument object is compared, so a token beside the account ID would fail here.
    EXPECT_EQ(journal[1].arguments, (json { { "accountID", kAccount } }));
}

TEST_F(CleverTapTest, EventsAndProfilesAreKeptAndWrittenAsJSONLinesWithoutTheToken)
{
    Testing::TemporaryDirectory folder("orvane-clevertap");
    auto file = folder.path() / "events.jsonl";
    // Returns nullopt when the file is accepted, otherwise the text of the problem, as the last
    // check of this test shows.
    ASSERT_EQ(CleverTap::setEventsFile(file), std::nullopt);
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    cleverTap->recordNotificationViewedEventWithData(
        { { "ct_mediaUrl", "https://example.invalid/x.png" }, { "n", nullptr } });
    // One value of each kind that has to become JSON. The date, a quarter of a second after the
    // start of 1970, must keep its milliseconds: 0.25 becomes "1970-01-01T00:00:00.250Z".
    cleverTap->recordEvent("calculation_done",
        { { "count", 3 }, { "name", std::string("sum") }, { "ok", true },
            { "when", Foundation::Date::fromTimeIntervalSince1970(0.25) } });
    cleverTap->profilePush({ { "plan", std::string("free") } });
    // The account is changed under an instance obtained earlier. The next event must carry the
    // account in force at the time of the call, not the one in force when the instance was
    // fetched.
    CleverTap::setCredentialsWithAccountID("TEST-ACC-002", "tok-456");
    cleverTap->recordNotificationViewedEventWithData(json::object());

    auto events = CleverTap::recordedEvents();
    // Three events but four lines below: a profile push is written to the file without counting as
    // an event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "Notification Viewed");
    EXPECT_EQ(events[0].account, kAccount);
    EXPECT_EQ(events[1].data,
        (json { { "count", 3 }, { "name", "sum" }, { "ok", true }, { "when", "1970-01-01T00:00:00.250Z" } }));
    EXPECT_EQ(events[2].account, "TEST-ACC-002");

    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 4u);
    // The first line is compared as raw text because parsing it would lose the order of the keys:
    // json sorts them, which would put "account" before "event".
    std::string first;
    std::getline(std::ifstream(file) >> std::ws, first);
    EXPECT_EQ(first,
        R"({"event":"Notification Viewed","account":"TEST-ACC-001","data":{"ct_mediaUrl":"https://example.invalid/x.png","n":null}})");
    EXPECT_EQ(lines[2],
        (json { { "profile", "profilePush" }, { "account", kAccount }, { "data", { { "plan", "free" } } } }));
    EXPECT_EQ(lines[3]["account"], "TEST-ACC-002");
    // The file holds user data, so its permission bits must be exactly 0600: read and write for
    // the owner, nothing for group or others.
    struct stat status { };
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    auto written = everythingWritten(file);
    EXPECT_EQ(written.find(kToken), std::string::npos);
    EXPECT_EQ(written.find("tok-456"), std::string::npos);
    // A missing parent folder is not created; the reason the system gives for the failed open is
    // passed on in the message.
    EXPECT_EQ(CleverTap::setEventsFile(folder.path() / "missing" / "events.jsonl"),
        "cannot be opened for appending (No such file or directory)");
}

TEST_F(CleverTapTest, ProfilesFollowTheIdentity)
{
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    EXPECT_EQ(cleverTap->profileGet("Identity"), std::nullopt);
    // Values are held as std::any, and any_cast needs the exact type. The string is therefore
    // built as a std::string; a bare literal would be stored as a const char* and the cast below
    // would throw.
    cleverTap->profilePush({ { "theme", std::string("dark") } });
    cleverTap->onUserLogin({ { "Identity", std::string("user-1") } });
    // The anonymous profile became the user's.
    EXPECT_EQ(std::any_cast<std::string>(*cleverTap->profileGet("theme")), "dark");
    // A different identity starts a profile of its own, so "theme" from user-1 is gone while "age"
    // from this login is there.
    cleverTap->onUserLogin({ { "Identity", std::string("user-2") }, { "age", 7 } });
    EXPECT_EQ(cleverTap->profileGet("theme"), std::nullopt);
    EXPECT_EQ(std::any_cast<int>(*cleverTap->profileGet("age")), 7);
    // The same identity again adds to its profile instead of replacing it: Identity and age from
    // before, plus plan, make 3.
    cleverTap->onUserLogin({ { "Identity", std::string("user-2") }, { "plan", std::string("pro") } });
    EXPECT_EQ(CleverTap::profile().size(), 3u);
}

TEST_F(CleverTapTest, OtherInstanceOperationsAreJournalled)
{
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    CleverTap::setDebugLevel(-1);
    EXPECT_EQ(CleverTap::debugLevel(), -1);
    cleverTap->setPushToken(Foundation::Data { 1, 2, 3, 4 });
    cleverTap->setLocation({ 47.5, 8.25 });
    cleverTap->enableDeviceNetworkInfoReporting(true);
    // The two payloads differ only in "wzrk_id", so that key decides the answer.
    EXPECT_TRUE(cleverTap->isCleverTapNotification({ { "wzrk_id", "0_0" }, { "aps", json::object() } }));
    EXPECT_FALSE(cleverTap->isCleverTapNotification({ { "aps", json::object() } }));
    EXPECT_EQ(CleverTap::location(), (CoreLocation::LocationCoordinate2D { 47.5, 8.25 }));
    EXPECT_TRUE(CleverTap::isDeviceNetworkInfoReportingEnabled());
    auto journal = CleverTap::journal();
    // Gives the arguments of the first entry with that name. If there is none it gives a null
    // json, which equals none of the expected objects, so a missing entry fails the comparison
    // instead of ending the test early.
    auto find = [&](std::string_view operation) {
        for (const auto& entry : journal) {
            if (entry.operation == operation)
                return entry.arguments;
        }
        return json();
    };
    // The device token is journalled by its length only.
    EXPECT_EQ(find("setPushToken:"), (json { { "length", 4 } }));
    EXPECT_EQ(find("setLocation:"), (json { { "latitude", 47.5 }, { "longitude", 8.25 } }));
    EXPECT_EQ(find("setDebugLevel:"), (json { { "level", -1 } }));
}

namespace {

// Plays both delegate roles and writes to one list, so the order of calls across the two
// interfaces can be checked. An absent argument is written as "none", which keeps it apart from a
// JSON null, dumped as "null".
struct RecordingInAppDelegate : CleverTapInAppNotificationDelegate, CleverTapPushNotificationDelegate {
    // The answer to shouldShow; tests change it between messages to have one refused.
    bool allow = true;
    std::vector<std::string> calls;
    bool shouldShowInAppNotificationWithExtras(const std::optional<json>& extras) override
    {
        calls.push_back("shouldShow " + (extras ? extras->dump() : "none"));
        return allow;
    }
    void inAppNotificationDidShow(const json& message) override
    {
        calls.push_back("didShow " + message.dump());
    }
    void inAppNotificationButtonTappedWithCustomExtras(const std::optional<json>& extras) override
    {
        calls.push_back("buttonTapped " + (extras ? extras->dump() : "none"));
    }
    void inAppNotificationDismissedWithExtras(
        const std::optional<json>& extras, const std::optional<json>& action) override
    {
        calls.push_back(
            "dismissed " + (extras ? extras->dump() : "none") + " " + (action ? action->dump() : "none"));
    }
    void pushNotificationTappedWithCustomExtras(const std::optional<json>& extras) override
    {
        calls.push_back("pushTapped " + (extras ? extras->dump() : "none"));
    }
};

} // namespace

TEST_F(CleverTapTest, DelegatesHearOfMessagesAndTapsUnlessSuspended)
{
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    // Without a delegate a message simply appears.
    EXPECT_TRUE(cleverTap->showInAppNotification({ { "id", 0 } }, std::nullopt));

    auto delegate = std::make_shared<RecordingInAppDelegate>();
    cleverTap->setInAppNotificationDelegate(delegate);
    cleverTap->setPushNotificationDelegate(delegate);
    EXPECT_TRUE(cleverTap->showInAppNotification({ { "id", 1 } }, json { { "k", "v" } }));
    // A refused message leaves a shouldShow entry with no didShow after it.
    delegate->allow = false;
    EXPECT_FALSE(cleverTap->showInAppNotification({ { "id", 2 } }, std::nullopt));
    cleverTap->suspendInAppNotifications();
    EXPECT_TRUE(CleverTap::areInAppNotificationsSuspended());
    // Set back to true so that the refusal of message 3 can come only from the suspension.
    delegate->allow = true;
    EXPECT_FALSE(cleverTap->showInAppNotification({ { "id", 3 } }, std::nullopt));
    cleverTap->resumeInAppNotifications();
    cleverTap->tapInAppNotificationButton(std::nullopt);
    cleverTap->dismissInAppNotification(json { { "a", 1 } }, std::nullopt);
    cleverTap->tapPushNotification(json { { "deep", "link" } });
    // Message 0 came before the delegate was set and message 3 during the suspension, so neither
    // appears: while suspended, the delegate is not even asked. Message 1 gives two entries,
    // message 2 one, and the three taps and dismissals one each.
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> { R"(shouldShow {"k":"v"})", R"(didShow {"id":1})", "shouldShow none",
            "buttonTapped none", R"(dismissed {"a":1} none)", R"(pushTapped {"deep":"link"})" }));

    // Delegates are held weakly.
    std::weak_ptr<RecordingInAppDelegate> weak = delegate;
    // Drops the one strong reference the test holds. The tap after it must cope with a delegate
    // that no longer exists.
    delegate.reset();
    EXPECT_TRUE(weak.expired());
    cleverTap->tapPushNotification(std::nullopt);
}

TEST_F(CleverTapTest, AMessageFromTheServiceIsDrawnOnTheMainLoopAndClosedOnce)
{
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    auto delegate = std::make_shared<RecordingInAppDelegate>();
    cleverTap->setInAppNotificationDelegate(delegate);
    // Nothing on screen: closing does nothing.
    cleverTap->dismissInAppNotification(std::nullopt, std::nullopt);
    EXPECT_TRUE(delegate->calls.empty());

    // The thread is joined before anything is checked, so an empty call list means the message is
    // waiting for the main loop, not that the sender has yet to run. The join also keeps the two
    // threads from using the list at once.
    std::thread([&] { cleverTap->receiveInAppNotification({ { "id", 7 } }, json { { "k", "v" } }); }).join();
    EXPECT_TRUE(delegate->calls.empty()); // drawn by the main loop, not on the sender's thread
    EXPECT_FALSE(CleverTap::inAppNotificationOnScreen());
    // Runs the queued drawing here: the delegate is asked, the message goes on screen and didShow
    // follows.
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(CleverTap::inAppNotificationOnScreen(), (json { { "id", 7 } }));

    cleverTap->dismissInAppNotification(std::nullopt, json { { "action", 1 } });
    cleverTap->dismissInAppNotification(std::nullopt, std::nullopt); // already closed
    EXPECT_FALSE(CleverTap::inAppNotificationOnScreen());
    // Two dismissals were made but one is listed, since the second found nothing on screen.
    EXPECT_EQ(delegate->calls,
        (std::vector<std::string> {
            R"(shouldShow {"k":"v"})", R"(didShow {"id":7})", R"(dismissed none {"action":1})" }));

    // A refused message never reaches the screen.
    delegate->allow = false;
    // The loop has to run here too; without it the empty screen would prove only that nothing had
    // been drawn yet.
    cleverTap->receiveInAppNotification({ { "id", 8 } }, std::nullopt);
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_FALSE(CleverTap::inAppNotificationOnScreen());
}

TEST_F(CleverTapTest, VariablesComeFromTheSourceWhenAFetchIsReleased)
{
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    // The value given at the definition is the default, which getVariableValue returns until a
    // fetch brings another.
    auto variable = cleverTap->defineVarWithString("greeting", "hello");
    EXPECT_EQ(variable->name(), "greeting");
    cleverTap->defineVarWithNumber("limit", Foundation::Number(3.5));
    cleverTap->defineVarWithDictionary("layout", { { "rows", 2 } });
    EXPECT_EQ(std::any_cast<std::string>(*cleverTap->getVariableValue("greeting")), "hello");
    EXPECT_EQ(cleverTap->getVariableValue("never defined"), std::nullopt);

    // "layout" is left out on purpose of the source, to show further down that a fetch keeps the
    // default of a variable it has no value for.
    CleverTap::setVariableSource({ { "greeting", std::string("hi") }, { "limit", Foundation::Number(7) } });
    // Must come before the fetches, or their blocks could run before the checks on the held state.
    CleverTap::holdVariableFetches();
    // A promise lets the test wait for a block whichever thread runs it. It takes one value, so a
    // block run twice would throw on the second set_value.
    std::promise<bool> first;
    std::promise<bool> second;
    cleverTap->fetchVariables([&](bool success) { first.set_value(success); });
    cleverTap->fetchVariables([&](bool success) { second.set_value(success); });
    // Fetches are counted when asked for, not when they finish: both are still held here.
    EXPECT_EQ(CleverTap::variableFetchCount(), 2u);
    // Held: the blocks wait, and nothing was fetched yet.
    EXPECT_EQ(std::any_cast<std::string>(*cleverTap->getVariableValue("greeting")), "hello");
    // Has to precede the get() calls, which would otherwise wait forever for blocks that are held.
    CleverTap::releaseVariableFetches();
    EXPECT_TRUE(first.get_future().get());
    EXPECT_TRUE(second.get_future().get());
    EXPECT_EQ(std::any_cast<std::string>(*cleverTap->getVariableValue("greeting")), "hi");
    EXPECT_EQ(
        std::any_cast<Foundation::Number>(*cleverTap->getVariableValue("limit")), Foundation::Number(7));
    EXPECT_EQ(std::any_cast<Properties>(*cleverTap->getVariableValue("layout")).size(), 1u);

    // The false makes the next fetch fail. The source is emptied as well, so a value of "hi"
    // afterwards can come only from the earlier fetch.
    CleverTap::setVariableSource({}, false);
    std::promise<bool> failed;
    cleverTap->fetchVariables([&](bool success) { failed.set_value(success); });
    EXPECT_FALSE(failed.get_future().get());
    // A failed fetch keeps what the last successful one brought.
    EXPECT_EQ(std::any_cast<std::string>(*cleverTap->getVariableValue("greeting")), "hi");
    EXPECT_EQ(CleverTap::variableFetchCount(), 3u);
}

// Each thread keeps switching the account while the others record, so which account an event
// carries depends on timing. The test therefore checks totals and that the lines are whole, not
// the accounts.
TEST_F(CleverTapTest, CallsFromManyThreadsAreAllRecorded)
{
    Testing::TemporaryDirectory folder("orvane-clevertap");
    ASSERT_EQ(CleverTap::setEventsFile(folder.path() / "events.jsonl"), std::nullopt);
    constexpr int threads = 8;
    constexpr int perThread = 50;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value, since the loop changes t while the workers run.
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                CleverTap::setCredentialsWithAccountID("TEST-ACC-00" + std::to_string(t), kToken);
                (void)CleverTap::autoIntegrate();
                // A missing instance would skip the calls and show up as a total that is too low,
                // rather than crash a worker.
                if (auto cleverTap = CleverTap::sharedInstance()) {
                    cleverTap->recordNotificationViewedEventWithData({ { "thread", t }, { "i", i } });
                    cleverTap->profilePush({ { "t", t } });
                    (void)cleverTap->profileGet("t");
                }
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(CleverTap::recordedEvents().size(), static_cast<std::size_t>(threads * perThread));
    auto lines = readLines(folder.path() / "events.jsonl");
    // Each pass writes an event line and a profile line: 2 × 8 × 50 = 800 lines, against 400
    // events. Lines mixed together by concurrent writes would already have failed to parse in
    // readLines.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(2 * threads * perThread));
}

TEST_F(CleverTapTest, WithoutRecordingNothingIsKeptPerCallButTheEventsFileIsWritten)
{
    Testing::TemporaryDirectory folder("orvane-clevertap");
    auto file = folder.path() / "events.jsonl";
    ASSERT_EQ(CleverTap::setEventsFile(file), std::nullopt);
    CleverTap::setRecording(false);
    EXPECT_FALSE(CleverTap::isRecording());
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    // A payload of 1000 characters, sent 50 times, stands for steady traffic: with recording off
    // memory must not grow with it, while the file still gets its 50 lines.
    json userInfo = { { "payload", std::string(1000, 'p') } };
    for (int request = 0; request < 50; ++request)
        cleverTap->recordNotificationViewedEventWithData(userInfo);
    EXPECT_TRUE(CleverTap::journal().empty());
    EXPECT_TRUE(CleverTap::recordedEvents().empty());
    EXPECT_EQ(readLines(file).size(), 50u);
    // Turned on, calls are kept from then on.
    CleverTap::setRecording(true);
    cleverTap->recordNotificationViewedEventWithData(userInfo);
    EXPECT_EQ(CleverTap::recordedEvents().size(), 1u);
    // Calls made while recording was off are not added later; the journal starts with this one.
    EXPECT_EQ(operations(), (std::vector<std::string> { "recordNotificationViewedEventWithData:" }));
}

TEST_F(CleverTapTest, AnEventsFileThatCannotBeWrittenIsGivenUpAndSaidOnce)
{
    auto sink = std::make_shared<Testing::RecordingLogSink>();
    // Keeps the sink that was in place, which is put back before the log entries are examined.
    auto previous = OSLog::Sink::replace(sink);
    // On Linux /dev/full opens like a writable file but fails each write for lack of space, so the
    // file is accepted here and the failure comes with the first event.
    ASSERT_EQ(CleverTap::setEventsFile(std::filesystem::path("/dev/full")), std::nullopt);
    EXPECT_TRUE(CleverTap::isWritingEventsFile());
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    auto cleverTap = CleverTap::sharedInstance();
    for (int request = 0; request < 3; ++request)
        cleverTap->recordNotificationViewedEventWithData(json::object());
    cleverTap->profilePush({ { "plan", std::string("free") } });
    OSLog::Sink::replace(previous);
    EXPECT_FALSE(CleverTap::isWritingEventsFile());
    std::vector<std::string> messages;
    for (const auto& entry : sink->entries()) {
        // The sink replaces the process-wide one, so entries of other subsystems are left out.
        if (entry.subsystem == "CleverTapSDK")
            messages.push_back(entry.message);
    }
    // Four calls had something to write, three events and a profile push, yet there is one
    // message: the first failure ends the writing, so the later calls do not try again.
    EXPECT_EQ(messages,
        (std::vector<std::string> { "The events file could not be written (No space left on device); no more "
                                    "events are written to it." }));
    // The events are still recorded where they are kept.
    EXPECT_EQ(CleverTap::recordedEvents().size(), 3u);
}

TEST_F(CleverTapTest, AnEventsFileThatIsNoFileToAppendToIsRefusedWithoutWaiting)
{
    Testing::TemporaryDirectory folder("orvane-clevertap");
    // Nobody has this FIFO open for reading, so a plain open for writing would block and the test
    // would hang instead of failing.
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    // The link's target does not exist. Opening through the link with permission to create would
    // make it, which the check after the loop would notice.
    std::filesystem::create_symlink(folder.path() / "target.jsonl", folder.path() / "link.jsonl");
    std::filesystem::create_directory(folder.path() / "folder");
    struct Case {
        const char* name;
        std::string problem;
    };
    const Case cases[] = {
        { "fifo", "is a FIFO, not a regular file" },
        { "link.jsonl", "is a symbolic link, which is not followed" },
        { "folder", "is a directory, not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleverTap::setEventsFile(folder.path() / c.name), c.problem);
        EXPECT_FALSE(CleverTap::isWritingEventsFile());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "target.jsonl"));
    // A FIFO that has a reader is refused all the same: a reader that stops reading would stall
    // every event.
    int reader = open((folder.path() / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reading end open without a writer. With a reader present an open for
    // writing would succeed, so the refusal that follows has to come from the type of the file,
    // not from a failed open.
    ASSERT_GE(reader, 0);
    EXPECT_EQ(CleverTap::setEventsFile(folder.path() / "fifo"), "is a FIFO, not a regular file");
    close(reader);
    // A file that holds lines already is appended to.
    std::ofstream(folder.path() / "events.jsonl") << "{\"earlier\":true}\n";
    ASSERT_EQ(CleverTap::setEventsFile(folder.path() / "events.jsonl"), std::nullopt);
    CleverTap::setCredentialsWithAccountID(kAccount, kToken);
    CleverTap::sharedInstance()->recordNotificationViewedEventWithData(json::object());
    auto lines = readLines(folder.path() / "events.jsonl");
    // The earlier line is still first and the event follows it, so opening the file did not
    // truncate it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (json { { "earlier", true } }));
    EXPECT_EQ(lines[1]["event"], "Notification Viewed");
}
