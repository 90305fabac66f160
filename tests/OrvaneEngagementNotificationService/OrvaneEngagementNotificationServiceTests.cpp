/*
 * Tests what didReceive does with a notification request: it gives the SDK its credentials,
 * integrates, asks for the shared instance and records a viewed event, then returns the request it
 * was given. When there is no shared instance it reports a non-fatal failure instead of recording.
 * The SDK's state belongs to the process, so the fixture resets it around each test, and the tests
 * read the outcome from the SDK's journal, its recorded events and the recording assertion
 * strategy.
 */
#include "OrvaneEngagementNotificationService/OrvaneEngagementNotificationService.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Vendor/CleverTapSDK/CleverTap.h"
#include "tests/OrvaneContracts/RecordingAssertionStrategy.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using CleverTapSDK::CleverTap;
using nlohmann::json;
namespace Provider = OrvaneEngagementNotificationService::OrvaneEngagementNotificationServiceType;
using Service = OrvaneEngagementNotificationService::OrvaneEngagementNotificationService<Provider::CleverTap>;

namespace {

// The non-fatal report reaches the shared assertion coordinator, which records it here.
class DidReceiveTest : public OrvaneContractsTesting::SharedCoordinatorTest {
protected:
    // The base class is set up first and torn down last, so the SDK resets and the recording
    // strategy sit inside its lifetime.
    void SetUp() override
    {
        SharedCoordinatorTest::SetUp();
        CleverTap::reset();
        m_strategy = record();
    }
    void TearDown() override
    {
        CleverTap::reset();
        SharedCoordinatorTest::TearDown();
    }

    // userInfo is taken by value and moved into the content, so a test that passes a variable
    // keeps its own copy to compare with later.
    static std::shared_ptr<UserNotifications::NotificationRequest> request(
        std::string identifier, json userInfo)
    {
        auto content = UserNotifications::MutableNotificationContent::create();
        content->setTitle("Title");
        content->setUserInfo(std::move(userInfo));
        return UserNotifications::NotificationRequest::requestWithIdentifier(std::move(identifier), content);
    }

    CleverTapSDK::CleverTapRecording m_recording;

    // Reduces the journal to operation names in call order, so a test can compare the whole
    // sequence with a plain list.
    static std::vector<std::string> operations()
    {
        std::vector<std::string> names;
        for (const auto& entry : CleverTap::journal())
            names.push_back(entry.operation);
        return names;
    }

    std::shared_ptr<OrvaneContractsTesting::RecordingStrategy> m_strategy;
    // googletest builds a new fixture for each test, so the count starts at 0. The handler ignores
    // its content and only counts; the tests expect it to stay at 0, because didReceive returns
    // the request and does not deliver it.
    int m_handlerCalls = 0;
    UserNotifications::NotificationServiceExtension::ContentHandler m_handler
        = [this](auto) { ++m_handlerCalls; };
};

} // namespace

TEST_F(DidReceiveTest, RecordsTheWholeUserInfoAsViewedAndReturnsTheSameRequest)
{
    // Nesting, a null and mixed types show that the data reaches the event unfiltered. In this
    // brace syntax a list of string-keyed pairs becomes an object, while { 1, nullptr, "x" } stays
    // an array.
    json userInfo
        = { { "aps", { { "alert", "Hello" } } }, { "wzrk_id", "1_2" }, { "list", { 1, nullptr, "x" } } };
    auto given = request("one", userInfo);
    auto returned = Service::didReceive(given, "TEST-ACC-001", "tok-123", m_handler);
    // Comparing shared_ptrs compares addresses, so an equal copy of the request would fail.
    EXPECT_EQ(returned, given);
    EXPECT_EQ(m_handlerCalls, 0);
    EXPECT_EQ(operations(),
        (std::vector<std::string> { "setCredentialsWithAccountID:andToken:", "autoIntegrate",
            "sharedInstance", "recordNotificationViewedEventWithData:" }));
    EXPECT_TRUE(CleverTap::isConfiguredWith("TEST-ACC-001", "tok-123"));
    EXPECT_TRUE(CleverTap::isAutoIntegrated());
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Notification Viewed");
    EXPECT_EQ(events[0].data, userInfo);
    EXPECT_TRUE(m_strategy->calls.empty());
}

TEST_F(DidReceiveTest, WithoutASharedInstanceItReportsTheNonFatalExceptionAndRecordsNothing)
{
    // Must come after SetUp, whose reset would otherwise come between this setting and the call.
    // Credentials and integration still happen, so the journal stops at "sharedInstance" with 3
    // entries instead of 4.
    CleverTap::setSharedInstanceAvailable(false);
    auto given = request("one", { { "k", "v" } });
    auto returned = Service::didReceive(given, "TEST-ACC-001", "tok-123", m_handler);
    EXPECT_EQ(returned, given);
    EXPECT_EQ(m_handlerCalls, 0);
    // Stops the test unless there is exactly one report, as calls[0] is read next.
    ASSERT_EQ(m_strategy->calls.size(), 1u);
    EXPECT_EQ(m_strategy->calls[0].kind, "failure");
    EXPECT_EQ(m_strategy->calls[0].message,
        "Description:\n  - Failed to initialize CleverTap from OrvaneEngagementNotificationService");
    EXPECT_TRUE(CleverTap::recordedEvents().empty());
    EXPECT_EQ(operations(),
        (std::vector<std::string> {
            "setCredentialsWithAccountID:andToken:", "autoIntegrate", "sharedInstance" }));
}

// Guards against caching the first set-up: the second request brings another account and token,
// and these must take effect before its event is recorded.
TEST_F(DidReceiveTest, EveryRequestGivesCredentialsAndIntegrationAgainBeforeItsEvent)
{
    auto first = request("first", { { "n", 1 } });
    auto second = request("second", { { "n", 2 } });
    EXPECT_EQ(Service::didReceive(first, "TEST-ACC-001", "tok-111", m_handler), first);
    EXPECT_EQ(Service::didReceive(second, "TEST-ACC-002", "tok-222", m_handler), second);
    EXPECT_EQ(m_handlerCalls, 0);
    auto journal = CleverTap::journal();
    std::vector<std::string> names;
    names.reserve(journal.size());
    for (const auto& entry : journal)
        names.push_back(entry.operation);
    std::vector<std::string> once { "setCredentialsWithAccountID:andToken:", "autoIntegrate",
        "sharedInstance", "recordNotificationViewedEventWithData:" };
    // One request makes 4 entries, so two make 8, and the credential calls sit at indexes 0 and 4,
    // which the account checks below rely on.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(names, twice);
    EXPECT_EQ(journal[0].arguments["accountID"], "TEST-ACC-001");
    EXPECT_EQ(journal[4].arguments["accountID"], "TEST-ACC-002");
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    // Each event carries the account in force when it was recorded, which ties the first event to
    // the first credentials and the second event to the second.
    EXPECT_EQ(events[0].account, "TEST-ACC-001");
    EXPECT_EQ(events[0].data, (json { { "n", 1 } }));
    EXPECT_EQ(events[1].account, "TEST-ACC-002");
    EXPECT_EQ(events[1].data, (json { { "n", 2 } }));
}
