/*
 * Follows events and user data from the engagement service down to the CleverTap SDK. Tables of
 * cases pin the pure functions first: the reasons for refusing an event, the text a value is
 * measured by, and the conversion of user properties. The fixture then drives a real service and
 * reads the SDK's static journal, recorded events and profile to see what arrived. Calls that look
 * up the popup coordinator or Amplitude run inside withServices, which registers those objects for
 * the length of the operation.
 */
#include "OrvaneContracts/Analytics/AmplitudeManager.h"
#include "OrvaneEngagement/Events/EngagementEventValidation.h"
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"
#include "OrvaneEngagement/Services/CleverTapEngagementService.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationRequest.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"
#include "tests/OrvaneEngagement/EngagementTesting.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace OrvaneEngagement;
using namespace EngagementTesting;
using CleverTapSDK::CleverTap;
using Foundation::AnyValue;
using Foundation::JSONObject;
using OrvaneContracts::PopupCoordinator;
using OrvaneContracts::ServiceType;
using QVFrameworkCoreLogic::DefaultServiceContainer;
using QVFrameworkCoreLogic::withDependencies;

namespace {

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text.append(piece);
    return text;
}

// `count` valid parameters "p00", "p01", ...
AnyValue::Dictionary validParameters(std::size_t count)
{
    // The zero added below ten keeps names three characters long and in numeric order up to "p99";
    // a count of 17 ends at "p16".
    AnyValue::Dictionary parameters;
    for (std::size_t i = 0; i < count; ++i)
        parameters.emplace((i < 10 ? "p0" : "p") + std::to_string(i), 1);
    return parameters;
}

// Answers with a fixed user id, or none, and swallows what is logged or set. The using
// declarations keep the base class's other overloads visible, which the two overrides would
// otherwise hide.
class FakeAmplitude final : public OrvaneContracts::AmplitudeManager {
public:
    explicit FakeAmplitude(std::optional<std::string> id)
        : m_id(std::move(id))
    { }
    std::optional<std::string> userId() const override { return m_id; }
    using AmplitudeManager::log;
    using AmplitudeManager::set;
    void log(const OrvaneContracts::OrvaneAnalyticsEvent&) override { }
    void set(const OrvaneContracts::OrvaneAnalyticsUserProperty&) override { }

private:
    std::optional<std::string> m_id;
};

// Says yes to every message and holds no state, so it can be asked from several threads and serves
// for checks of identity and lifetime.
class AnsweringValidator final : public OrvaneEngagementMessageValidator {
public:
    bool shouldShowMessage(const JSONObject&) override { return true; }
};

// The service over the SDK stand-in itself, so what the SDK received is read back from it.
class EngagementEventsTest : public OrvaneContractsTesting::SharedCoordinatorTest {
protected:
    // The operation runs with the coordinator (and the Amplitude service, when given) registered.
    template<class Operation>
    decltype(auto) withServices(Operation&& operation, std::shared_ptr<FakeAmplitude> amplitude = nullptr)
    {
        return withDependencies(
            [&](std::shared_ptr<DefaultServiceContainer>& container) {
                // The casts register each object under its interface, because that is the type a
                // lookup asks for. Without an amplitude argument nothing is registered for
                // AmplitudeManager, which is how the case with no Amplitude service is made.
                container->register_(std::static_pointer_cast<PopupCoordinator>(coordinator),
                    ServiceType::of<PopupCoordinator>());
                if (amplitude) {
                    container->register_(
                        std::static_pointer_cast<OrvaneContracts::AmplitudeManager>(amplitude),
                        ServiceType::of<OrvaneContracts::AmplitudeManager>());
                }
            },
            operation);
    }

    void SetUp() override
    {
        SharedCoordinatorTest::SetUp();
        m_state = std::make_unique<EngagementStateGuard>();
        CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
        auto sequence = std::make_shared<Sequence>();
        coordinator = std::make_shared<RecordingCoordinator>(sequence);
        // Creation runs inside the scope, so the coordinator is already registered while create()
        // works.
        service = withServices([&] {
            return CleverTapEngagementService::create(
                CleverTapInstanceProxy::create(CleverTap::sharedInstance()),
                std::make_shared<SilentLocationObserver>(), std::nullopt, {},
                std::make_shared<RecordingCenter>(sequence));
        });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the service goes first, while the state guard and the base
        // fixture are still in place.
        service.reset();
        m_state.reset();
        SharedCoordinatorTest::TearDown();
    }

    static std::vector<std::string> operations()
    {
        // Covers the whole journal since the SDK was last reset, entries from SetUp included, in
        // the order the calls were made.
        std::vector<std::string> names;
        for (const auto& entry : CleverTap::journal())
            names.push_back(entry.operation);
        return names;
    }
    static std::size_t count(std::string_view operation)
    {
        // The copy is named because operations() returns by value, and begin() and end() must come
        // from the same vector. The match is exact, so the trailing colon of "profilePush:" has to
        // be given.
        auto names = operations();
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), operation));
    }

    std::shared_ptr<RecordingCoordinator> coordinator;
    std::shared_ptr<CleverTapEngagementService> service;

private:
    std::unique_ptr<EngagementStateGuard> m_state;
};

} // namespace

TEST(EngagementEventValidation, FindsEveryReasonInOrder)
{
    // The longest key that passes; one more "k" makes 33 characters and brings the key reason.
    const std::string thirtyTwoKeys = repeated("k", 32);
    struct Case {
        const char* name;
        std::string eventName;
        AnyValue::Dictionary parameters;
        std::vector<std::string> reasons;
    };
    // Limits are tested in pairs on either side: 16 and 17 parameters, 32 and 33 key characters,
    // 40 and 41 value bytes. Keys are counted in characters as a reader sees them, so a flag of
    // two code points and eight bytes counts as one. Values are counted in UTF-8 bytes, so 20
    // two-byte letters pass at 40 and 11 four-byte emoji fail at 44.
    const Case cases[] = {
        { "valid", "calculator_opened", validParameters(16), {} },
        { "reserved name and count together", "App Launched", validParameters(17),
            { "Event name App Launched is reserved and cannot be used.",
                "Maximum number of event properties is 16." } },
        { "reserved names match exactly", "app launched", {}, {} },
        { "wzrk_d is reserved", "wzrk_d", {}, { "Event name wzrk_d is reserved and cannot be used." } },
        { "32 characters", "e", { { thirtyTwoKeys, 1 } }, {} },
        { "33 characters", "e", { { thirtyTwoKeys + "k", 1 } },
            { "Event property key " + thirtyTwoKeys + "k exceeds 32 characters and will be truncated." } },
        // 64 and 256 bytes, but 32 user-perceived characters each.
        { "32 accented characters", "e", { { repeated("\u00e9", 32), 1 } }, {} },
        { "32 flags", "e", { { repeated("\U0001F1E9\U0001F1EA", 32), 1 } }, {} },
        { "33 decomposed characters", "e", { { repeated("e\u0301", 33), 1 } },
            { "Event property key " + repeated("e\u0301", 33)
                + " exceeds 32 characters and will be truncated." } },
        { "40 bytes", "e", { { "v", repeated("a", 40) } }, {} },
        { "41 bytes", "e", { { "v", repeated("a", 41) } },
            { "Event property value for key v exceeds 40 bytes and will be truncated." } },
        { "20 two-byte characters are 40 bytes", "e", { { "v", repeated("\u00e9", 20) } }, {} },
        { "11 four-byte characters are 44 bytes", "e", { { "v", repeated("\U0001F44D", 11) } },
            { "Event property value for key v exceeds 40 bytes and will be truncated." } },
        { "a list gives the type reason and no size reason", "e",
            { { "v", AnyValue::Array(50, AnyValue(repeated("a", 41))) } },
            { "Event property value for key v must be String, Int, Double, Bool, or Date. Got: "
              "Array<Any>" } },
        { "a single-precision float", "e", { { "v", 1.5f } },
            { "Event property value for key v must be String, Int, Double, Bool, or Date. Got: Float" } },
        { "data", "e", { { "v", Foundation::Data { 1, 2 } } },
            { "Event property value for key v must be String, Int, Double, Bool, or Date. Got: Data" } },
        { "a map", "e", { { "v", AnyValue::Dictionary {} } },
            { "Event property value for key v must be String, Int, Double, Bool, or Date. Got: "
              "Dictionary<String, "
              "Any>" } },
        { "integers, doubles, Booleans and dates pass", "e",
            { { "a", INT64_MIN }, { "b", -1.0e-300 }, { "c", true },
                { "d", Foundation::Date::distantFuture() } },
            {} },
        { "every reason, in key order", "Stayed",
            [&] {
                // 14 valid parameters and the three added below make 17, one over the limit, so
                // the count reason appears as well. In key order the long "k" key comes before
                // "p00", then "q_float" and "r_text", and the expected reasons follow that order.
                auto parameters = validParameters(14);
                parameters.emplace(thirtyTwoKeys + "!", repeated("a", 41)); // key and size reasons
                parameters.emplace("q_float", 2.5f);
                parameters.emplace("r_text", repeated("b", 41));
                return parameters;
            }(),
            { "Event name Stayed is reserved and cannot be used.",
                "Maximum number of event properties is 16.",
                "Event property key " + thirtyTwoKeys + "! exceeds 32 characters and will be truncated.",
                "Event property value for key " + thirtyTwoKeys + "! exceeds 40 bytes and will be truncated.",
                "Event property value for key q_float must be String, Int, Double, Bool, or Date. Got: Float",
                "Event property value for key r_text exceeds 40 bytes and will be truncated." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole vectors also fails on an extra reason or a changed order, not just on a
        // missing one.
        EXPECT_EQ(EngagementEventValidation::reasons(c.eventName, c.parameters), c.reasons);
    }
}

TEST(EngagementEventValidation, MeasuresEachKindByItsText)
{
    // The text is what the 40-byte limit is applied to; nullopt stands for a kind that events do
    // not accept, such as a float or a list.
    struct Case {
        AnyValue value;
        std::optional<std::string> text;
    };
    // A whole double keeps its ".0", so 2.0 measures three bytes, and small or large doubles
    // switch to an exponent: 0.0001 stays as it is but 0.00001 becomes "1e-05". Date(0) is the
    // start of 2001, not of 1970, and a fraction of a second is dropped. The lowest 64-bit integer
    // is written as a subtraction because 9223372036854775808 does not fit a signed literal.
    const Case cases[] = {
        { "text", "text" },
        { true, "true" },
        { false, "false" },
        { 42, "42" },
        { -9223372036854775807LL - 1, "-9223372036854775808" },
        { 1.5, "1.5" },
        { 2.0, "2.0" },
        { 0.1, "0.1" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
        { 1e20, "1e+20" },
        { -0.0, "-0.0" },
        { Foundation::Date(0), "2001-01-01 00:00:00 +0000" },
        { Foundation::Date::fromTimeIntervalSince1970(1700000000.75), "2023-11-14 22:13:20 +0000" },
        { 1.5f, std::nullopt },
        { AnyValue::Array {}, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("none"));
        EXPECT_EQ(EngagementEventValidation::measuredText(c.value), c.text);
    }
}

TEST_F(EngagementEventsTest, ARefusedEventThrowsEveryReasonAndRecordsNothing)
{
    // Together with the reserved name these give three reasons: the name comes first, then
    // "amount" for its float and "label" for its 41 bytes.
    AnyValue::Dictionary parameters { { "amount", 1.5f }, { "label", repeated("x", 41) } };
    try {
        service->handleEvent("Notification Sent", parameters);
        // Reached only when handleEvent() returns normally. The try block is used instead of
        // EXPECT_THROW because the reasons and the joined text of the caught error are examined
        // below.
        FAIL() << "no error";
    } catch (const OrvaneEngagementHandleEventError& error) {
        const std::vector<std::string> expected {
            "Event name Notification Sent is reserved and cannot be used.",
            "Event property value for key amount must be String, Int, Double, Bool, or Date. Got: Float",
            "Event property value for key label exceeds 40 bytes and will be truncated."
        };
        EXPECT_EQ(error.reasons(), expected);
        // The text the error log line carries.
        EXPECT_STREQ(error.what(),
            "Event name Notification Sent is reserved and cannot be used.; Event property value for key "
            "amount must "
            "be String, Int, Double, Bool, or Date. Got: Float; Event property value for key label exceeds "
            "40 "
            "bytes and will be truncated.");
    }
    // An event without parameters is refused on its name alone.
    EXPECT_THROW(service->handleEvent("UTM Visited"), OrvaneEngagementHandleEventError);
    // Although some reasons speak of truncation, a refused event is not shortened and sent:
    // neither call above left a recorded event.
    EXPECT_TRUE(CleverTap::recordedEvents().empty());
}

TEST_F(EngagementEventsTest, AValidEventReachesTheSDKWithItsProperties)
{
    // One property of each accepted kind, text, integer, double, Boolean and date, so the
    // conversion of all five is seen in one event.
    service->handleEvent("key_pressed",
        { { "key", "plus" }, { "count", 3 }, { "ratio", 0.5 }, { "second", true },
            { "at", Foundation::Date(0) } });
    service->handleEvent("app_opened");
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "key_pressed");
    // The date arrives in ISO form with milliseconds, which differs from the text used for
    // measuring it, "2001-01-01 00:00:00 +0000".
    EXPECT_EQ(events[0].data,
        (JSONObject { { "at", "2001-01-01T00:00:00.000Z" }, { "count", 3 }, { "key", "plus" },
            { "ratio", 0.5 }, { "second", true } }));
    // Without parameters the event carries an empty object, not null.
    EXPECT_EQ(events[1].data, JSONObject::object());
}

TEST_F(EngagementEventsTest, TheAnalyticsRoadDropsARefusedEvent)
{
    using OrvaneContracts::OrvaneAnalyticsEvent;
    // log() applies the same name rule as handleEvent() but lets no error out, so a caller on this
    // path gets no sign that the event was dropped.
    EXPECT_NO_THROW(service->log(OrvaneAnalyticsEvent::custom("App Launched", {}, false)));
    EXPECT_TRUE(CleverTap::recordedEvents().empty());
    // A valid event on the same path shows that the empty list above came from the refusal and not
    // from a path that records nothing.
    service->log(OrvaneAnalyticsEvent::custom("theme_changed", { { "theme", "dark" } }, false));
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "theme_changed");
    EXPECT_EQ(events[0].data, (JSONObject { { "theme", "dark" } }));
}

TEST_F(EngagementEventsTest, ShowMessageKeepsTheNewValidatorEvenWhenTheEventIsRefused)
{
    auto first = std::make_shared<AnsweringValidator>();
    service->showMessage("promo_requested", first);
    EXPECT_EQ(service->currentCampaignMessageValidator(), first);
    EXPECT_EQ(CleverTap::recordedEvents().size(), 1u);

    auto second = std::make_shared<AnsweringValidator>();
    // The validator is stored before the event is checked, so the throw leaves the new one in
    // place. A caller that catches this error and does not want the validator has to remove it.
    EXPECT_THROW(service->showMessage("Stayed", second, { { "v", 1.5f } }), OrvaneEngagementHandleEventError);
    EXPECT_EQ(service->currentCampaignMessageValidator(), second);
    EXPECT_EQ(CleverTap::recordedEvents().size(), 1u);

    // Held weakly, and removable.
    second.reset();
    EXPECT_EQ(service->currentCampaignMessageValidator(), nullptr);
    // The test still owns first, so the null after the removal comes from the removal itself and
    // not from an expired object.
    service->showMessage("promo_requested", first);
    service->removeCurrentMessageValidator();
    EXPECT_EQ(service->currentCampaignMessageValidator(), nullptr);
}

TEST_F(EngagementEventsTest, TheValidatorIsReplacedOnOneThreadWhileTheMainThreadReadsIt)
{
    // The answer is true whether the reader finds this validator or none, so the expectation holds
    // for every interleaving of the two threads. What is exercised is the shared access to the
    // stored validator.
    auto validator = std::make_shared<AnsweringValidator>();
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) {
            service->showMessage("promo_requested", validator);
            service->removeCurrentMessageValidator();
        }
        done = true;
    });
    // The reader needs the scope because the question also goes to the coordinator. The loop may
    // run no times at all if the writer finishes first.
    withServices([&] {
        while (!done)
            EXPECT_TRUE(service->shouldShowInAppNotificationWithExtras(std::nullopt));
    });
    // Needed before the locals go out of scope: the writer uses them by reference, and destroying
    // a thread that was not joined ends the program.
    writer.join();
}

TEST_F(EngagementEventsTest, AnEmptyProfileUpdateSendsNothing)
{
    // An empty map is stopped before the SDK, so not even an empty push is journalled.
    service->updateProfile({});
    EXPECT_EQ(count("profilePush:"), 0u);
    service->updateProfile({ { "plan", "pro" }, { "age", 40 }, { "score", 2.5 }, { "beta", true } });
    // Four values travel in a single push, not one push for each key.
    EXPECT_EQ(count("profilePush:"), 1u);
    auto profile = CleverTap::profile();
    EXPECT_EQ(std::any_cast<std::string>(profile.at("plan")), "pro");
    // Integers are stored as 64-bit values, and any_cast needs the exact type: a cast to int would
    // throw here.
    EXPECT_EQ(std::any_cast<std::int64_t>(profile.at("age")), 40);
    EXPECT_EQ(std::any_cast<bool>(profile.at("beta")), true);
}

TEST(EngagementProfileProperties, UserPropertiesBecomeProfileValuesOrTheirTexts)
{
    using Value = OrvaneEngagementServiceProfileValue;
    struct Case {
        const char* name;
        std::optional<AnyValue> value;
        Value expected;
    };
    // Scalars keep their kind, including the float that an event would refuse. An absent value
    // becomes the bare text "nil", while lists, maps and data become text wrapped in
    // "Optional(...)". Inside a collection texts are quoted and escaped, an empty map reads "[:]"
    // where an empty list reads "[]", and data shows just its byte count.
    const Case cases[] = {
        { "absent", std::nullopt, Value("nil") },
        { "integer", AnyValue(7), Value(7) },
        { "text", AnyValue("seven"), Value("seven") },
        { "Boolean", AnyValue(false), Value(false) },
        { "double", AnyValue(0.25), Value(0.25) },
        { "float", AnyValue(0.25f), Value(0.25f) },
        { "date", AnyValue(Foundation::Date(5)), Value(Foundation::Date(5)) },
        { "list of integers", AnyValue(AnyValue::Array { 1, 2 }), Value("Optional([1, 2])") },
        { "list of texts", AnyValue(AnyValue::Array { "a", "b\"\n" }),
            Value("Optional([\"a\", \"b\\\"\\n\"])") },
        { "empty list", AnyValue(AnyValue::Array {}), Value("Optional([])") },
        { "map", AnyValue(AnyValue::Dictionary { { "k", 1.0 }, { "z", AnyValue::Array { true } } }),
            Value("Optional([\"k\": 1.0, \"z\": [true]])") },
        { "empty map", AnyValue(AnyValue::Dictionary {}), Value("Optional([:])") },
        { "data", AnyValue(Foundation::Data { 1, 2, 3 }), Value("Optional(3 bytes)") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto converted = profileProperties({ { "key", c.value } });
        // Holds for the absent value too: its key is kept and not dropped.
        ASSERT_EQ(converted.size(), 1u);
        EXPECT_EQ(converted.at("key"), c.expected);
    }
}

TEST_F(EngagementEventsTest, UserPropertiesReachTheProfile)
{
    // Takes one value from each group of the conversion, a scalar, an absent value and a list,
    // through set() to the SDK's profile.
    service->set(OrvaneContracts::OrvaneAnalyticsUserProperty::custom(
        { { "lucky", AnyValue(7) }, { "missing", std::nullopt },
            { "pair", AnyValue(AnyValue::Array { 1, 2 }) } },
        false));
    auto profile = CleverTap::profile();
    EXPECT_EQ(std::any_cast<std::int64_t>(profile.at("lucky")), 7);
    EXPECT_EQ(std::any_cast<std::string>(profile.at("missing")), "nil");
    EXPECT_EQ(std::any_cast<std::string>(profile.at("pair")), "Optional([1, 2])");
}

TEST_F(EngagementEventsTest, TheAmplitudeIdentityIsGivenAsAmplitudeHasIt)
{
    struct Case {
        const char* name;
        bool registered;
        std::optional<std::string> userId;
        bool synced;
        std::optional<std::string> identity;
    };
    // White space alone, the no-break space included, counts as no id, yet a real id is passed on
    // untrimmed. The row that syncs must stay last, because the checks after the loop rely on the
    // identity it leaves in the SDK.
    const Case cases[] = {
        { "no Amplitude service", false, std::nullopt, false, std::nullopt },
        { "no user id", true, std::nullopt, false, std::nullopt },
        { "only white space", true, " \t\n\u00a0", false, std::nullopt },
        { "surrounding spaces are kept", true, " user-1 ", true, " user-1 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh SDK; an identity left by an earlier row would be kept and
        // hide the row's own result. The credentials are set again after the reset.
        CleverTap::reset();
        CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
        auto amplitude = c.registered ? std::make_shared<FakeAmplitude>(c.userId) : nullptr;
        EXPECT_EQ(withServices([&] { return service->syncAmplitudeIdentity(); }, amplitude), c.synced);
        EXPECT_EQ(count("onUserLogin:"), c.identity ? 1u : 0u);
        auto profile = CleverTap::profile();
        if (c.identity)
            EXPECT_EQ(std::any_cast<std::string>(profile.at("Identity")), *c.identity);
        else
            EXPECT_FALSE(profile.contains("Identity"));
    }
    // An identity the SDK holds already is kept: no login, not even an Amplitude lookup.
    EXPECT_TRUE(withServices([&] { return service->syncAmplitudeIdentity(); }));
    // Still the one login of the last row, although the call above answered true with no Amplitude
    // service registered.
    EXPECT_EQ(count("onUserLogin:"), 1u);
}

TEST_F(EngagementEventsTest, PushTokenAndNotificationsGoToTheSDK)
{
    // Four bytes, matching the length of 4 that the journal entry reports.
    service->setPushTokenData({ 0xde, 0xad, 0xbe, 0xef });
    auto journal = CleverTap::journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().operation, "setPushToken:");
    EXPECT_EQ(journal.back().arguments.at("length"), 4);

    // Builds a notification that differs from others only in its user info, the part that decides
    // the answer: "wzrk_id" marks a CleverTap notification, and "aps" alone does not.
    auto notification = [](JSONObject userInfo) {
        auto content = UserNotifications::MutableNotificationContent::create();
        content->setUserInfo(std::move(userInfo));
        return UserNotifications::Notification::create(
            Foundation::Date(0), UserNotifications::NotificationRequest::requestWithIdentifier("n", content));
    };
    EXPECT_EQ(service->isEngagementNotification(notification({ { "wzrk_id", "1" } })), true);
    EXPECT_EQ(service->isEngagementNotification(notification({ { "aps", JSONObject::object() } })), false);
}
