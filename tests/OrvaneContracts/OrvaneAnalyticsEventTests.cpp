/*
 * Pins the wire form of the analytics events: the name and parameters each one yields, and the
 * naming checks handed over while they are read. The expected side is written by hand in wireTable
 * and namingCases, and nameCheck and keyCheck turn it into the hand-offs a test should find. The
 * fixture tests call record() first, read the events, then compare the strategy's calls with that
 * expected list. Creating an event hands over nothing that is counted; the reads through
 * eventName() and parameters() do, so both the moment of record() and the order of the reads
 * matter.
 */
#include "OrvaneContracts/Analytics/OrvaneAnalyticsEvent.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsHelper.h"
#include "tests/OrvaneContracts/AnalyticsTestSupport.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

using namespace OrvaneContracts;
using OrvaneContractsTesting::AssertionCall;
using OrvaneContractsTesting::SharedCoordinatorTest;

namespace {

using Event = OrvaneAnalyticsEvent;
using Parameters = OrvaneAnalyticsEvent::Parameters;
using Foundation::AnyValue;

// The file text expected in each hand-off. It is compared along with the message and the closing
// number, which differs by kind of check: 15 for a name, 23 for a parameter key, 32 for a property
// key.
constexpr const char* helperFile = "OrvaneContracts/OrvaneAnalyticsHelper";

// Builds the hand-off that reading one event name must leave. The message is the same whether the
// check holds or not, and the name goes in unescaped: nameCheck(false, "Host Event") expects the
// text Analytics event name must be snake_case: "Host Event".
AssertionCall nameCheck(bool holds, const std::string& name)
{
    return { "assert", holds, "Analytics event name must be snake_case: \"" + name + "\"", helperFile, 15 };
}

// The counterpart for one parameter key. Its wording and number differ from nameCheck's, so a key
// check cannot pass for a name check even where name and key are the same text, as in
// NamingRuleForNamesAndKeys.
AssertionCall keyCheck(bool holds, const std::string& key)
{
    return { "assert", holds, "Analytics parameter key must be snake_case: \"" + key + "\"", helperFile, 23 };
}

// One row of the wire table: an event that is ready to read, and the answers it must give.
struct WireCase {
    // Serves only as the trace text of a failing row and is compared with nothing.
    const char* label;
    Event event;
    // Written out literally rather than computed from the event, so a changed wire name shows up
    // as a failure instead of changing both sides at once.
    std::string name;
    Parameters parameters;
};

// Builds the rows afresh on each call. Every alternative of Event::Case needs at least one row
// here, because the test that walks the table compares the alternatives it met with the size of
// the variant. Further rows for one alternative are welcome and cover its other selections.
std::vector<WireCase> wireTable()
{
    using Selection = Event::AppUpdateSelection;
    using Screen = Event::AppUpdateScreen;
    using ATT = Event::ATTSelection;
    using Source = Event::CMPSource;
    using Regulation = Event::CMPRegulation;
    using CMP = Event::CMPSelection;
    using Location = Event::LocationPermission;
    using Notification = Event::NotificationPermission;
    using Camera = Event::CameraPermission;
    const auto app = Event::OnboardingProvider::app;
    // Wraps a text as an AnyValue explicitly, while the booleans and whole numbers in the rows
    // below convert by themselves.
    auto text = [](const char* value) { return AnyValue(value); };
    // The order in which a row lists its parameters does not matter, since they end up in a map
    // sorted by key. The "custom" row shows it: the event is given from_unit before digits, the
    // expectation lists digits first, and the two must still be equal.
    return {
        // Named after the selection, not after the alternative.
        { "appUpdateTapped warningOsSkipped", Event::appUpdateTapped(Selection::warningOsSkipped, "7.1"),
            "warning_os_skipped", { { "app_version", text("7.1") } } },
        { "appUpdateTapped warningOsTapped", Event::appUpdateTapped(Selection::warningOsTapped, "7.1"),
            "warning_os_tapped", { { "app_version", text("7.1") } } },
        { "appUpdateTapped mandatorySupportTapped",
            Event::appUpdateTapped(Selection::mandatorySupportTapped, "8"), "mandatory_support_tapped",
            { { "app_version", text("8") } } },
        { "appUpdateTapped mandatoryUpdateTapped",
            Event::appUpdateTapped(Selection::mandatoryUpdateTapped, ""), "mandatory_update_tapped",
            { { "app_version", text("") } } },
        { "appUpdateTapped warningUpdateSkipped",
            Event::appUpdateTapped(Selection::warningUpdateSkipped, "1"), "warning_update_skipped",
            { { "app_version", text("1") } } },
        { "appUpdateTapped warningUpdateTapped", Event::appUpdateTapped(Selection::warningUpdateTapped, "1"),
            "warning_update_tapped", { { "app_version", text("1") } } },
        { "appUpdateShown warningOs", Event::appUpdateShown(Screen::warningOs, "2.0"), "warning_os_shown",
            { { "app_version", text("2.0") } } },
        { "appUpdateShown mandatoryUpdate", Event::appUpdateShown(Screen::mandatoryUpdate, "2.0"),
            "mandatory_update_shown", { { "app_version", text("2.0") } } },
        { "appUpdateShown warningUpdate", Event::appUpdateShown(Screen::warningUpdate, "2.0"),
            "warning_update_shown", { { "app_version", text("2.0") } } },
        { "attScreenTapped allowTracking", Event::attScreenTapped(ATT::allowTracking), "att_screen_tapped",
            { { "att_selection", text("allow_tracking") } } },
        { "attScreenTapped askAppNotToTrack", Event::attScreenTapped(ATT::askAppNotToTrack),
            "att_screen_tapped", { { "att_selection", text("ask_app_not_to_track") } } },
        { "attScreenTapped notDetermined", Event::attScreenTapped(ATT::notDetermined), "att_screen_tapped",
            { { "att_selection", text("not_determined") } } },
        { "attScreenTapped restricted", Event::attScreenTapped(ATT::restricted), "att_screen_tapped",
            { { "att_selection", text("restricted") } } },
        { "attScreenTapped unknown", Event::attScreenTapped(ATT::unknown), "att_screen_tapped",
            { { "att_selection", text("unknown") } } },
        { "cmpScreenShown launch primary gdpr",
            Event::cmpScreenShown(Source::launch(), Event::CMPScreen::primary, Regulation::gdpr(), true),
            "cmp_screen_shown",
            { { "cmp_source", text("launch") }, { "cmp_screen", text("primary") },
                { "cmp_regulation", text("gdpr") }, { "cmp_first_time_consent", true } } },
        { "cmpScreenShown settings secondary ccpa",
            Event::cmpScreenShown(Source::settings(), Event::CMPScreen::secondary, Regulation::ccpa(), false),
            "cmp_screen_shown",
            { { "cmp_source", text("settings") }, { "cmp_screen", text("secondary") },
                { "cmp_regulation", text("ccpa") }, { "cmp_first_time_consent", false } } },
        // Values are never tested, only keys: an other text with capitals and blanks goes out unchanged.
        { "cmpScreenShown other texts",
            Event::cmpScreenShown(Source::other("Deep Link Banner"), Event::CMPScreen::primary,
                Regulation::other("LGPD Brazil"), false),
            "cmp_screen_shown",
            { { "cmp_source", text("Deep Link Banner") }, { "cmp_screen", text("primary") },
                { "cmp_regulation", text("LGPD Brazil") }, { "cmp_first_time_consent", false } } },
        { "cmpScreenTapped confirmed unknown", Event::cmpScreenTapped(CMP::confirmed, Regulation::unknown()),
            "cmp_screen_tapped",
            { { "cmp_selection", text("confirmed") }, { "cmp_regulation", text("unknown") } } },
        { "cmpScreenTapped seeVendors none", Event::cmpScreenTapped(CMP::seeVendors, Regulation::none()),
            "cmp_screen_tapped",
            { { "cmp_selection", text("see_vendors") }, { "cmp_regulation", text("none") } } },
        { "cmpScreenTapped customiseChoices gdpr",
            Event::cmpScreenTapped(CMP::customiseChoices, Regulation::gdpr()), "cmp_screen_tapped",
            { { "cmp_selection", text("customise_choices") }, { "cmp_regulation", text("gdpr") } } },
        { "cmpScreenTapped withdraw ccpa", Event::cmpScreenTapped(CMP::withdraw, Regulation::ccpa()),
            "cmp_screen_tapped",
            { { "cmp_selection", text("withdraw") }, { "cmp_regulation", text("ccpa") } } },
        { "cmpScreenTapped declined other",
            Event::cmpScreenTapped(CMP::declined, Regulation::other("pipeda")), "cmp_screen_tapped",
            { { "cmp_selection", text("declined") }, { "cmp_regulation", text("pipeda") } } },
        { "onboardingStarted", Event::onboardingStarted(app), "onboarding_started",
            { { "onboarding_provider", text("app") } } },
        { "onboardingSkipTapped", Event::onboardingSkipTapped(app, "Welcome Screen", 3),
            "onboarding_skip_tapped",
            { { "onboarding_provider", text("app") }, { "exit_screen_name", text("Welcome Screen") },
                { "exit_screen_number", 3 } } },
        { "onboardingFinished", Event::onboardingFinished(app), "onboarding_finished",
            { { "onboarding_provider", text("app") } } },
        { "onboardingScreenShown portrait",
            Event::onboardingScreenShown(app, "intro", 1, Event::DeviceOrientation::portrait),
            "onboarding_screen_shown",
            { { "onboarding_provider", text("app") }, { "screen_name", text("intro") },
                { "screen_number", 1 }, { "device_orientation", text("portrait") } } },
        { "onboardingScreenShown landscape",
            Event::onboardingScreenShown(app, "keypad", -2, Event::DeviceOrientation::landscape),
            "onboarding_screen_shown",
            { { "onboarding_provider", text("app") }, { "screen_name", text("keypad") },
                { "screen_number", -2 }, { "device_orientation", text("landscape") } } },
        { "locationPermissionShown", Event::locationPermissionShown("Weather"), "location_permission_shown",
            { { "source_screen_name", text("Weather") } } },
        { "locationPermissionSelected allowWhileUsingApp",
            Event::locationPermissionSelected(true, Location::allowWhileUsingApp),
            "location_permission_selected",
            { { "location_permission_first_time", true },
                { "location_permission", text("allow_while_using_app") } } },
        { "locationPermissionSelected allowAlways",
            Event::locationPermissionSelected(false, Location::allowAlways), "location_permission_selected",
            { { "location_permission_first_time", false },
                { "location_permission", text("allow_always") } } },
        { "locationPermissionChanged", Event::locationPermissionChanged(Location::allowOnce, Location::deny),
            "location_permission_changed",
            { { "location_permission", text("allow_once") },
                { "location_previous_permission", text("deny") } } },
        { "notificationPermissionShown", Event::notificationPermissionShown("Settings"),
            "notification_permission_shown", { { "source_screen_name", text("Settings") } } },
        { "notificationPermissionSelected", Event::notificationPermissionSelected(true, Notification::allow),
            "notification_permission_selected",
            { { "notification_permission_first_time", true },
                { "notification_permission", text("allow") } } },
        { "notificationPermissionChanged",
            Event::notificationPermissionChanged(Notification::deny, Notification::allow),
            "notification_permission_changed",
            { { "notification_permission", text("deny") },
                { "notification_previous_permission", text("allow") } } },
        { "cameraPermissionShown", Event::cameraPermissionShown("Scanner"), "camera_permission_shown",
            { { "source_screen_name", text("Scanner") } } },
        { "cameraPermissionSelected", Event::cameraPermissionSelected(false, Camera::deny),
            "camera_permission_selected",
            { { "camera_permission_first_time", false }, { "camera_permission", text("deny") } } },
        { "cameraPermissionChanged", Event::cameraPermissionChanged(Camera::allow, Camera::deny),
            "camera_permission_changed",
            { { "camera_permission", text("allow") }, { "camera_previous_permission", text("deny") } } },
        { "custom", Event::custom("unit_converted", { { "from_unit", text("km") }, { "digits", 4 } }, true),
            "unit_converted", { { "digits", 4 }, { "from_unit", text("km") } } },
        { "firstTimeOpened", Event::firstTimeOpened(), "first_time_opened", {} },
        { "attScreenNotShown", Event::attScreenNotShown(), "att_screen_not_shown", {} },
        { "attScreenShown", Event::attScreenShown(), "att_screen_shown", {} },
    };
}

using OrvaneAnalyticsEventTest = SharedCoordinatorTest;

} // namespace

// Every alternative with every case text: its wire name, its parameters with their kinds, and the
// checks handed over on the way (one for the name, one per key in the map's order, all holding).
TEST_F(OrvaneAnalyticsEventTest, WireNamesAndParametersOfEveryAlternative)
{
    // Collects the variant index of each row's event. Rows of the same alternative add the same
    // index, so the final size counts distinct alternatives and not rows.
    std::unordered_set<std::size_t> alternatives;
    for (const auto& row : wireTable()) {
        SCOPED_TRACE(row.label);
        alternatives.insert(row.event.value().index());
        // A new recording for each row, started before the first read, so that calls holds this
        // row's checks and nothing from the row before.
        auto strategy = record();

        // The name is read before the parameters because the expected list below starts with the
        // name check; swapping these two reads would break the comparison of the calls.
        EXPECT_EQ(row.event.eventName(), row.name);
        EXPECT_EQ(row.event.parameters(), row.parameters);

        // For the cameraPermissionSelected row this grows to three entries: the name check, then
        // the keys camera_permission and camera_permission_first_time, the shorter one first
        // because it is a prefix of the other.
        std::vector<AssertionCall> expected { nameCheck(true, row.name) };
        // Walks the expected map rather than the event's, which gives the same key order without
        // reading the event again; another read would add checks to the recording.
        for (const auto& [key, value] : row.parameters)
            expected.push_back(keyCheck(true, key));
        // Compares the whole list, so an extra, missing or reordered check fails as surely as a
        // wrong outcome.
        EXPECT_EQ(strategy->calls, expected);
    }
    // A new alternative in Event::Case raises the right-hand side and fails here until wireTable
    // has a row for it.
    EXPECT_EQ(alternatives.size(), std::variant_size_v<Event::Case>);
}

// Equality needs both the same case and the same text, and the hash must agree with it, because
// these values are used as keys of unordered sets.
TEST(OrvaneAnalyticsEventValues, TheTextCasesCompareAndHashByCaseAndText)
{
    using Source = Event::CMPSource;
    using Regulation = Event::CMPRegulation;
    // Two separately built values, so the equality rests on their content and not on being one
    // object.
    EXPECT_EQ(Source::other("launch"), Source::other("launch"));
    EXPECT_NE(Source::other("launch"), Source::launch()); // the same text, another case
    EXPECT_NE(Source::other("a"), Source::other("b"));
    EXPECT_EQ(Source::settings(), Source::settings());
    EXPECT_EQ(Regulation::none(), Regulation::none());
    EXPECT_NE(Regulation::none(), Regulation::other("none"));
    EXPECT_NE(Regulation::gdpr(), Regulation::ccpa());

    // Three values go in and two stay: the second other("x") equals the first, which only works if
    // equal values also hash alike.
    std::unordered_set<Source> sources { Source::launch(), Source::other("x"), Source::other("x") };
    EXPECT_EQ(sources.size(), 2u);
    // Here the repeated unknown() is dropped, while other("unknown") stays beside it although the
    // texts agree. A shared hash would do no harm, as the set still decides by equality.
    std::unordered_set<Regulation> regulations { Regulation::unknown(), Regulation::other("unknown"),
        Regulation::unknown() };
    EXPECT_EQ(regulations.size(), 2u);
}

namespace {

// One text and whether the naming rule accepts it.
struct NamingCase {
    const char* label;
    // A std::string and not a C string, because one row has a NUL in its middle and a C string
    // would end there.
    std::string text;
    bool snakeCase;
};

// The accepted rows are runs of lower-case ASCII letters and digits joined by single underscores;
// a run may start with a digit, or be all digits. "first__time" fails since nothing stands between
// its underscores. The line-end rows matter because the end anchor of some regular expression
// engines also matches just before a final line terminator, which would let "first\n" through. The
// NUL row gives its length, 7, as five letters, the NUL and the x, for otherwise the text would be
// cut to a valid "first".
const NamingCase namingCases[] = {
    { "single letter", "a", true },
    { "single digit", "7", true },
    { "digits only", "2024", true },
    { "words", "first_time_opened", true },
    { "letters and digits", "screen2_step10", true },
    { "empty", "", false },
    { "only an underscore", "_", false },
    { "two underscores", "first__time", false },
    { "leading underscore", "_first", false },
    { "trailing underscore", "first_", false },
    { "upper-case letter", "firstTime", false },
    { "all capitals", "ID", false },
    { "hyphen", "first-time", false },
    { "blank", "first time", false },
    { "dot", "app.version", false },
    { "non-ASCII letter", "caf\xC3\xA9", false },
    { "trailing line feed", "first\n", false },
    { "leading line feed", "\nfirst", false },
    { "inner line feed", "first\nsecond", false },
    { "trailing CR LF", "first\r\n", false },
    { "trailing carriage return", "first\r", false },
    { "next line U+0085", "first\xC2\x85", false },
    { "line separator U+2028", "first\xE2\x80\xA8", false },
    { "paragraph separator U+2029", "first\xE2\x80\xA9", false },
    { "NUL inside", std::string("first\0x", 7), false },
    { "tab", "first\t", false },
};

} // namespace

// The rule itself, then the same texts as a custom event's name, as a parameter key and as a property
// key: each hand-off carries the rule's outcome.
TEST_F(OrvaneAnalyticsEventTest, NamingRuleForNamesAndKeys)
{
    for (const auto& row : namingCases) {
        SCOPED_TRACE(row.label);
        // Asks the rule directly, before the recording starts, so that a failure here can be told
        // apart from one in the hand-off.
        EXPECT_EQ(isSnakeCase(row.text), row.snakeCase);

        auto strategy = record();
        // The same text serves as event name and as the only key, so one event exercises both
        // checks.
        auto event = Event::custom(row.text, { { row.text, 1 } }, true);
        EXPECT_EQ(event.eventName(), row.text); // returned as computed, whatever the outcome
        EXPECT_EQ(event.parameters(), (Parameters { { row.text, 1 } }));
        // The property has no value on purpose: its key must be checked all the same.
        assertSnakeCasePropertyKeys({ { row.text, std::nullopt } });
        // The order follows the three reads above. For "ID" all three entries carry false, for
        // "2024" all three carry true, and only the wording and the closing number tell them
        // apart.
        EXPECT_EQ(strategy->calls,
            (std::vector<AssertionCall> { nameCheck(row.snakeCase, row.text),
                keyCheck(row.snakeCase, row.text),
                { "assert", row.snakeCase, "Analytics property key must be snake_case: \"" + row.text + "\"",
                    helperFile, 32 } }));
    }
}

// Each block takes a new recording, so its expectation counts only the reads made in that block.
TEST_F(OrvaneAnalyticsEventTest, HandOffCounts)
{
    auto strategy = record();
    // Three keys give three checks, the passing ones included, in the map's order.
    auto three = Event::custom("x", { { "good_key", 1 }, { "Bad Key", true }, { "also_good", "v" } }, true);
    // Only the parameters are read, so the list has no name check. "Bad Key" comes first although
    // it was given second: the map sorts by character code, where capitals precede lower-case
    // letters.
    three.parameters();
    EXPECT_EQ(strategy->calls,
        (std::vector<AssertionCall> {
            keyCheck(false, "Bad Key"), keyCheck(true, "also_good"), keyCheck(true, "good_key") }));

    // No keys give no key check.
    strategy = record();
    EXPECT_EQ(Event::firstTimeOpened().parameters(), Parameters {});
    EXPECT_TRUE(strategy->calls.empty());

    // Validation off: neither the name nor the keys are checked.
    strategy = record();
    // The last argument turns validation off for the event as a whole. Both the name and one key
    // break the rule, so any check still made would appear in calls.
    auto unchecked = Event::custom("Not Snake", { { "Bad Key", 1 }, { "x", 2 } }, false);
    EXPECT_EQ(unchecked.eventName(), "Not Snake");
    EXPECT_EQ(unchecked.parameters().size(), 2u);
    EXPECT_TRUE(strategy->calls.empty());

    // Every read checks again: nothing is cached.
    strategy = record();
    auto event = Event::attScreenShown();
    event.eventName();
    event.eventName();
    // Two reads of the original and one of the copy make the three expected checks. A copy neither
    // inherits an earlier outcome nor counts as a read itself.
    auto copy = event;
    copy.eventName();
    EXPECT_EQ(strategy->calls.size(), 3u);
}

// A check reports and does not filter: the name comes back unaltered, whichever strategy receives
// the failed outcome.
TEST_F(OrvaneAnalyticsEventTest, AFailedCheckChangesNothingAndTheDefaultStrategyIgnoresIt)
{
    auto strategy = record();
    auto event = Event::custom("calculatorOpened", {}, true);
    EXPECT_EQ(event.eventName(), "calculatorOpened");
    EXPECT_EQ(strategy->calls, (std::vector<AssertionCall> { nameCheck(false, "calculatorOpened") }));

    // Replaces the recorder on the coordinator that the events report to. The same event is then
    // read again, so a default strategy that threw or aborted on a failed check would stop the
    // test here.
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(
        std::make_shared<DefaultAssertionStrategy>());
    EXPECT_EQ(event.eventName(), "calculatorOpened");
}

// A host's own custom event: read through its three operations, the name before its flag.
TEST_F(OrvaneAnalyticsEventTest, AHostCustomEventIsReadThroughItsOperations)
{
    // Logs each operation as it is called, which lets the test see the order of the reads as well
    // as their results. Its name and its key both break the naming rule, so the two checks have to
    // fail.
    struct HostEvent final : Event::CustomEvent {
        std::string eventName() const override
        {
            reads.push_back("eventName");
            return "Host Event";
        }
        Parameters parameters() const override
        {
            reads.push_back("parameters");
            return { { "Key", 1 } };
        }
        bool shouldValidate() const override
        {
            reads.push_back("shouldValidate");
            return validate;
        }
        bool validate = true;
        // Mutable because the overridden operations are const and still have to append to the log.
        mutable std::vector<std::string> reads;
    };
    // The test keeps its own pointer to the event it hands over, so it can look at the log
    // afterwards.
    auto host = std::make_shared<HostEvent>();
    auto event = Event::custom(host);
    auto strategy = record();
    EXPECT_EQ(event.eventName(), "Host Event");
    EXPECT_EQ(event.parameters(), (Parameters { { "Key", 1 } }));
    // Each read asks for the content first and then for the flag, and the flag is asked for again
    // on the second read instead of being remembered. Reading the parameters does not fetch the
    // name.
    EXPECT_EQ(host->reads,
        (std::vector<std::string> { "eventName", "shouldValidate", "parameters", "shouldValidate" }));
    EXPECT_EQ(strategy->calls,
        (std::vector<AssertionCall> { nameCheck(false, "Host Event"), keyCheck(false, "Key") }));

    // A null pointer is refused when the event is created, so the failure appears at the faulty
    // call and not later, at the first read.
    EXPECT_THROW(Event::custom(std::shared_ptr<const Event::CustomEvent>()), std::invalid_argument);
}
