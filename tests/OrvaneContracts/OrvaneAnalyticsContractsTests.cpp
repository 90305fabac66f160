/*
 * Checks how the analytics contracts turn their many convenience forms into a few requirements
 * that a back end implements. One recording back end serves the app-wide logger, the Amplitude
 * contract and the Firebase contract, and notes each delivery with the requirement it came
 * through. A table drives most of it: each row makes one call, then the delivered event or
 * property map is read back and compared. Validation happens on that reading, through the shared
 * assertion coordinator, so a recording strategy is installed between the call and the reading.
 * The remaining tests cover property maps, enumerations and the order of Firebase names.
 */
#include "OrvaneContracts/Analytics/AmplitudeManager.h"
#include "OrvaneContracts/Analytics/AmplitudeTrackingOption.h"
#include "OrvaneContracts/Analytics/FirebaseAnalyticsManager.h"
#include "OrvaneContracts/Analytics/OrvaneAnalyticsLogging.h"
#include "tests/OrvaneContracts/AnalyticsTestSupport.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace OrvaneContracts;
using OrvaneContractsTesting::SharedCoordinatorTest;

namespace {

using Event = OrvaneAnalyticsEvent;
using Property = OrvaneAnalyticsUserProperty;
using Parameters = OrvaneAnalyticsParameters;
using Properties = OrvaneAnalyticsProperties;
using Providers = std::optional<OrvaneAnalyticsProviders>;
using Foundation::AnyValue;

// What reached a back end, and through which requirement.
struct Delivery {
    // Labels the override that was called, so two forms that deliver equal values can still be
    // told apart.
    std::string via;
    Providers providers;
    // Each override fills either the event or the property and leaves the other empty.
    std::optional<Event> event;
    std::optional<Property> property;
};

// One object serving the three contracts, as a host may write it: one Service, one back end.
class RecordingBackEnd final : public OrvaneAnalyticsLogging,
                               public AmplitudeManager,
                               public FirebaseAnalyticsManager {
public:
    using AmplitudeManager::log;
    using AmplitudeManager::set;
    using FirebaseAnalyticsManager::log;
    using FirebaseAnalyticsManager::logScreen;
    using OrvaneAnalyticsLogging::log;
    using OrvaneAnalyticsLogging::set;

    void log(const Event& event, const Providers& providers) override
    {
        deliveries.push_back({ "log(event:providers:)", providers, event, std::nullopt });
    }
    void set(const Property& userProperties, const Providers& providers) override
    {
        deliveries.push_back({ "set(userProperties:providers:)", providers, std::nullopt, userProperties });
    }
    // This form has no choice of back ends and records none, so only `via` tells it from a logger
    // call made with no providers.
    void log(const Event& event) override
    {
        deliveries.push_back({ "log(event:)", std::nullopt, event, std::nullopt });
    }
    void set(const Property& userProperties) override
    {
        deliveries.push_back({ "set(userProperties:)", std::nullopt, std::nullopt, userProperties });
    }
    std::optional<std::string> userId() const override { return "amplitude-user"; }
    // Kept apart from the deliveries, as a screen view is neither an event nor a property map.
    void logScreen(const std::string& screenName, const std::optional<std::string>& screenClass) override
    {
        screens.emplace_back(screenName, screenClass);
    }
    // An empty optional is recorded as an entry of its own, so clearing the user can be told from
    // not calling at all.
    void setUserId(const std::optional<std::string>& userId) override { userIds.push_back(userId); }

    std::vector<Delivery> deliveries;
    std::vector<std::pair<std::string, std::optional<std::string>>> screens;
    std::vector<std::optional<std::string>> userIds;
};

// An event that notes which of its getters is read and in what order, so a test can see how the
// adapter uses it.
class RecordedAmplitudeEvent final : public AmplitudeEvent {
public:
    RecordedAmplitudeEvent(std::string name, Parameters parameters)
        : m_name(std::move(name))
        , m_parameters(std::move(parameters))
    { }
    std::string name() const override
    {
        reads.push_back("name");
        return m_name;
    }
    Parameters parameters() const override
    {
        reads.push_back("parameters");
        return m_parameters;
    }
    // Mutable because the getters that add to it are const.
    mutable std::vector<std::string> reads;

private:
    std::string m_name;
    Parameters m_parameters;
};

// One row of the table: the call to make, then what must arrive and how many of the validation
// checks must fail.
struct EntryCase {
    const char* label;
    std::function<void(RecordingBackEnd&)> call;
    std::string via;
    Providers providers;
    bool shouldValidate;
    // An event's name and parameters, or (no name) a property map.
    std::optional<std::string> eventName;
    // For an event row only the parameters are compared, for a property row only the properties;
    // the other map stays empty.
    Parameters parameters;
    Properties properties;
    std::size_t failedChecks;
};

// Builds an event with two distinct names that share the text "campaign": a custom one holding
// "from text" and the named case holding "named". Once names become plain text only one of them
// can remain. The flag chooses which is added first, to show that the order of adding does not
// matter.
FirebaseEvent eventWithClash(bool namedFirst)
{
    FirebaseEvent event("select_content", { { "campaign", "from text" } });
    if (namedFirst) {
        // Starts again from an event without parameters, because the one above already holds the
        // custom "campaign".
        event = FirebaseEvent(FirebaseEventParameterName::searchTerm(), {});
        event.add("named", FirebaseEventParameterName::campaign());
        event.add("from text", FirebaseEventParameterName::custom("campaign"));
    } else {
        // The custom entry came with the constructor, so here the named case is the later one.
        event.add("named", FirebaseEventParameterName::campaign());
    }
    return event;
}

std::vector<EntryCase> entryPoints()
{
    using Provider = OrvaneAnalyticsProvider;
    const Providers none = std::nullopt;
    return {
        // The app-wide logger's forwarding forms pass no choice of back ends.
        { "log(event:) forwards with no providers",
            [](auto& b) {
                // The cast picks the logger's forwarding form. Called on the back end itself, log
                // with an event would reach the override with the same parameter, which serves the
                // adapters.
                static_cast<OrvaneAnalyticsLogging&>(b).log(Event::custom("Any Name", {}, false));
            },
            "log(event:providers:)", none, false, "Any Name", {}, {}, 0 },
        { "log(event:providers:) keeps the set",
            [](auto& b) {
                // The outer braces make the optional and the inner ones the set, so one provider
                // is chosen rather than none.
                static_cast<OrvaneAnalyticsLogging&>(b).log(
                    Event::custom("tip_shown", {}, true), { { Provider::clevertap } });
            },
            "log(event:providers:)", OrvaneAnalyticsProviders { Provider::clevertap }, true, "tip_shown", {},
            {}, 0 },
        { "set(userProperties:) forwards with no providers",
            [](auto& b) {
                static_cast<OrvaneAnalyticsLogging&>(b).set(
                    Property::custom({ { "plan", AnyValue("pro") } }, true));
            },
            "set(userProperties:providers:)", none, true, std::nullopt, {}, { { "plan", AnyValue("pro") } },
            0 },
        // The custom factories take the caller's choice.
        { "custom(key:value:shouldValidate:) with no value, unvalidated",
            [](auto& b) {
                // The key stays in the map with no value. It contains a blank, yet no check fails,
                // because the flag passed here is false.
                static_cast<OrvaneAnalyticsLogging&>(b).set(
                    Property::custom("Bad Key", std::nullopt, false), { { Provider::amplitude } });
            },
            "set(userProperties:providers:)", OrvaneAnalyticsProviders { Provider::amplitude }, false,
            std::nullopt, {}, { { "Bad Key", std::nullopt } }, 0 },
        // The name and map forms always validate.
        { "log(eventName:parameters:providers:) with a blank in the name",
            [](auto& b) { b.log("has blank", Parameters {}, Providers { { Provider::firebase } }); },
            "log(event:providers:)", OrvaneAnalyticsProviders { Provider::firebase }, true, "has blank", {},
            {}, 1 },
        { "log(eventName:parameters:providers:) checks every key",
            [](auto& b) {
                // Reading this event makes three checks, one for the name and one for each key.
                // Only "Screen Name" fails, so the row expects one failure.
                b.log("screen_opened", { { "Screen Name", "keypad" }, { "depth", 2 } }, std::nullopt);
            },
            "log(event:providers:)", none, true, "screen_opened",
            { { "Screen Name", "keypad" }, { "depth", 2 } }, {}, 1 },
        { "setUserProperties(_:providers:) makes every value present",
            [](auto& b) {
                // The caller gives plain values and the back end receives optional ones that are
                // filled in.
                b.setUserProperties({ { "theme", "dark" } }, std::nullopt);
            },
            "set(userProperties:providers:)", none, true, std::nullopt, {}, { { "theme", AnyValue("dark") } },
            0 },
        // The adapters never validate.
        { "Amplitude log(event:)",
            [](auto& b) {
                // The qualified name selects the form that takes an AmplitudeEvent. Name and key
                // both contain a blank but arrive unchanged and unchecked.
                b.AmplitudeManager::log(RecordedAmplitudeEvent("Bad Name", { { "Bad Key", 1 } }));
            },
            "log(event:)", none, false, "Bad Name", { { "Bad Key", 1 } }, {}, 0 },
        { "Amplitude set(userProperties:)",
            [](auto& b) {
                b.AmplitudeManager::set(Parameters { { "Bad Key", "v" }, { "age", 40 } });
            },
            "set(userProperties:)", none, false, std::nullopt, {},
            { { "Bad Key", AnyValue("v") }, { "age", AnyValue(40) } }, 0 },
        { "Firebase log(event:) under a named case",
            [](auto& b) {
                // The named case arrives as its text, "searchTerm", and the parameter given by
                // text keeps its text as the key.
                b.log(FirebaseEvent(FirebaseEventParameterName::searchTerm(), { { "Query Text", "pi" } }));
            },
            "log(event:)", none, false, "searchTerm", { { "Query Text", "pi" } }, {}, 0 },
        { "Firebase log(event:), the clash: the named case is later",
            [](auto& b) { b.log(eventWithClash(false)); }, "log(event:)", none, false, "select_content",
            { { "campaign", "named" } }, {}, 0 },
        { "Firebase log(event:), the clash whatever the order of adding",
            [](auto& b) { b.log(eventWithClash(true)); }, "log(event:)", none, false, "searchTerm",
            { { "campaign", "named" } }, {}, 0 },
        { "Firebase set(userProperty:forName:) with no value",
            [](auto& b) { b.setUserProperty(std::nullopt, "favourite_mode"); }, "set(userProperties:)", none,
            false, std::nullopt, {}, { { "favourite_mode", std::nullopt } }, 0 },
        { "Firebase set(userProperty:forName:) with a value",
            [](auto& b) { b.setUserProperty("scientific", "Favourite Mode"); }, "set(userProperties:)", none,
            false, std::nullopt, {}, { { "Favourite Mode", AnyValue("scientific") } }, 0 },
    };
}

using AnalyticsEntryPointTest = SharedCoordinatorTest;

} // namespace

// Each entry point: what reaches the back end, through which requirement, with which choice of back
// ends and which validation flag; then what reading the delivered value hands to the assertion hook.
TEST_F(AnalyticsEntryPointTest, WhatEachEntryPointDelivers)
{
    for (const auto& row : entryPoints()) {
        SCOPED_TRACE(row.label);
        // A fresh back end for each row, so the single delivery expected below can only come from
        // this row's call.
        RecordingBackEnd backEnd;
        row.call(backEnd);
        // Fatal on a mismatch, since the next line takes the first element and an empty vector has
        // none.
        ASSERT_EQ(backEnd.deliveries.size(), 1u);
        const Delivery& delivery = backEnd.deliveries.front();
        EXPECT_EQ(delivery.via, row.via);
        EXPECT_EQ(delivery.providers, row.providers);

        // Installed after the entry point has run, so the recorded calls are only those caused by
        // reading the delivered value.
        auto strategy = record();
        std::size_t checks = 0;
        if (row.eventName) {
            ASSERT_TRUE(delivery.event);
            // std::get throws if another case is held, so this also requires that the entry point
            // delivered a custom event.
            const auto& custom = std::get<Event::Custom>(delivery.event->value());
            EXPECT_EQ(custom.value->shouldValidate(), row.shouldValidate);
            EXPECT_EQ(delivery.event->eventName(), *row.eventName);
            EXPECT_EQ(delivery.event->parameters(), row.parameters);
            // One check for the name and one for each parameter key: "has blank" without
            // parameters gives 1, "screen_opened" with two gives 3.
            checks = 1 + row.parameters.size();
        } else {
            ASSERT_TRUE(delivery.property);
            const auto& custom = std::get<Property::Custom>(delivery.property->value());
            EXPECT_EQ(custom.value->shouldValidate(), row.shouldValidate);
            EXPECT_EQ(delivery.property->properties(), row.properties);
            // A property map has no name, so only its keys are counted.
            checks = row.properties.size();
        }
        // Checks that pass reach the strategy too, so the size is the number of checks made, not
        // of failures. Without validation there must be none, however bad the names are.
        EXPECT_EQ(strategy->calls.size(), row.shouldValidate ? checks : 0u);
        std::size_t failed = 0;
        // Counts the recorded calls whose condition was false.
        for (const auto& call : strategy->calls)
            failed += call.condition ? 0 : 1;
        EXPECT_EQ(failed, row.failedChecks);
    }
}

TEST_F(AnalyticsEntryPointTest, AdaptersReadAmplitudeEventsInOrderAndFirebaseHelpersPassNoValue)
{
    RecordingBackEnd backEnd;
    RecordedAmplitudeEvent event("converted", {});
    backEnd.AmplitudeManager::log(event);
    // The adapter reads the name before the parameters, and each of them just once.
    EXPECT_EQ(event.reads, (std::vector<std::string> { "name", "parameters" }));

    backEnd.logScreen("Keypad");
    backEnd.purgeUserData();
    EXPECT_EQ(backEnd.screens, (decltype(backEnd.screens) { { "Keypad", std::nullopt } }));
    // Purging the user data reaches the back end as one setUserId call with no value.
    EXPECT_EQ(backEnd.userIds, (std::vector<std::optional<std::string>> { std::nullopt }));

    // One object, one Service, whichever contract it is reached through.
    Service* asAmplitude = static_cast<AmplitudeManager*>(&backEnd);
    Service* asFirebase = static_cast<FirebaseAnalyticsManager*>(&backEnd);
    Service* asLogger = static_cast<OrvaneAnalyticsLogging*>(&backEnd);
    // The addresses agree only if the three contracts share a single Service base. With ordinary
    // inheritance each would carry its own, and the pointers would differ.
    EXPECT_EQ(asAmplitude, asFirebase);
    EXPECT_EQ(asAmplitude, asLogger);
    EXPECT_EQ(static_cast<AmplitudeManager&>(backEnd).userId(), "amplitude-user");
}

TEST(AnalyticsUserProperty, TheKeyFormIsPresentEvenWithoutAValueAndFailedKeysAreStillDelivered)
{
    auto property = Property::custom("only", std::nullopt, true);
    auto properties = property.properties();
    ASSERT_EQ(properties.size(), 1u);
    // A key without a value is an entry of the map, not a missing one, so presence and value are
    // checked apart.
    EXPECT_EQ(properties.count("only"), 1u);
    EXPECT_FALSE(properties.at("only").has_value());

    // A failed check only reports: the key with capitals and a blank stays in the map that the
    // caller gets.
    EXPECT_EQ(Property::custom({ { "Not Snake", AnyValue(1) } }, true).properties(),
        (Properties { { "Not Snake", AnyValue(1) } }));
    // The pointer type is spelled out to select that overload; a null property is refused at
    // construction, before anything could read it.
    EXPECT_THROW(
        Property::custom(std::shared_ptr<const Property::CustomUserProperty>()), std::invalid_argument);
}

TEST(AnalyticsEnumerations, ProvidersAndDefaultTrackingOptionsInOrder)
{
    using Provider = OrvaneAnalyticsProvider;
    EXPECT_EQ(std::vector<Provider>(Swift::allCases<Provider>().begin(), Swift::allCases<Provider>().end()),
        (std::vector<Provider> { Provider::firebase, Provider::amplitude, Provider::clevertap }));

    using Option = AmplitudeTrackingOption;
    // A case added to or removed from the enumeration changes this count, so the number has to be
    // updated with it.
    EXPECT_EQ(Swift::allCases<Option>().size(), 14u);
    EXPECT_EQ(defaultAmplitudeTrackingOptions(),
        (AmplitudeTrackingOptions {
            Option::disableCity, Option::disableCarrier, Option::disableIDFV, Option::disableIPAddress }));
}

TEST(FirebaseNames, TextsEqualityAndTheFixedOrder)
{
    using Name = FirebaseEventParameterName;
    EXPECT_EQ(Name::achievementID().text(), "achievementID");
    EXPECT_EQ(Name::searchTerm().text(), "searchTerm");
    EXPECT_EQ(Name::startDate().text(), "startDate");
    EXPECT_EQ(Name::custom("Any text").text(), "Any text");

    EXPECT_EQ(Name::custom("campaign"), Name::custom("campaign"));
    EXPECT_NE(Name::custom("campaign"), Name::campaign()); // the same text, not the same name
    // Names that compare equal must hash alike, or an unordered container could not find them
    // again.
    EXPECT_EQ(std::hash<Name>()(Name::price()), std::hash<Name>()(Name::price()));

    // Every custom before every named case; customs by text; named cases as declared.
    EXPECT_LT(Name::custom("zzz"), Name::achievementID());
    EXPECT_LT(Name::custom("a"), Name::custom("b"));
    EXPECT_LT(Name::achievementID(), Name::startDate());
    // By text "endDate" would come first, so this pair shows that named cases follow their
    // declaration and not the alphabet.
    EXPECT_LT(Name::searchTerm(), Name::endDate());

    // Building from texts and adding a named case keeps both entries.
    FirebaseEvent event("level_up", { { "level", 3 } });
    event.add("spring", Name::campaign());
    // A name given as text stays a custom name.
    EXPECT_EQ(event.event(), Name::custom("level_up"));
    // The text key and the named key do not collide here, so both values remain in the map.
    EXPECT_EQ(event.parameters(),
        (FirebaseEvent::Parameters { { Name::custom("level"), 3 }, { Name::campaign(), "spring" } }));
    // The same named case is the same key, so the second value takes the place of "spring".
    event.add("summer", Name::campaign()); // replaces
    EXPECT_EQ(event.parameters().at(Name::campaign()), AnyValue("summer"));
}
