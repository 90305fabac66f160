/*
 * Checks that the mock engagement service records what it is called with in public fields, answers
 * with results a test can preset, and throws from showMessage when told to. Each test builds its
 * own mock, so nothing carries over between them. expectStartingValues is the shared baseline: it
 * runs on a fresh mock and again after resetTracking, which holds both to the same list. A new
 * tracking field belongs in that helper and in the reset test, or a reset that forgets it would go
 * unnoticed.
 */
#include "OrvaneEngagement/Mock/MockEngagementService.h"
#include "Platform/UserNotifications/NotificationRequest.h"

#include <gtest/gtest.h>

using namespace OrvaneEngagement;
using Foundation::AnyValue;
using Foundation::JSONObject;

namespace {

// Implements both observer interfaces so that one object can be registered in both lists. The
// callbacks are empty because the tests look at list sizes and flags, not at deliveries.
class NullCampaignObserver final : public OrvaneEngagementCampaignObserver,
                                   public OrvaneEngagementPushNotificationObserver {
public:
    void campaignButtonTapped(const JSONObject&) override { }
    void campaignDidShow() override { }
    void campaignDidDismiss() override { }
    void pushNotificationTapped(const JSONObject&) override { }
};

// Exists to fill showMessage's validator argument; the tests check what was recorded, not this
// answer.
class NullValidator final : public OrvaneEngagementMessageValidator {
public:
    bool shouldShowMessage(const JSONObject&) override { return true; }
};

// Every field at its starting value (the observer lists aside).
void expectStartingValues(const MockEngagementService& mock)
{
    EXPECT_FALSE(mock.shouldThrow);
    EXPECT_TRUE(mock.isEngagementNotificationResult);
    EXPECT_TRUE(mock.syncAmplitudeIdentityResult);
    // The flags are copied into one list, so a failure here shows that some flag was raised but
    // not which one.
    for (bool flag :
        { mock.didRemoveCampaignObserver, mock.didRemovePushNotificationObserver,
            mock.didCallWillPresentNotification, mock.didCallDidReceiveNotification, mock.didSetPushTokenData,
            mock.didRemoveCurrentMessageValidator, mock.didHandleEvent, mock.didShowMessage })
        EXPECT_FALSE(flag);
    // These check for presence, not content: a recorded but empty parameter dictionary counts as
    // set and would fail.
    EXPECT_FALSE(mock.lastWillPresentNotification);
    EXPECT_FALSE(mock.lastDidReceiveNotification);
    EXPECT_FALSE(mock.lastPushTokenData);
    EXPECT_FALSE(mock.lastHandledEvent);
    EXPECT_FALSE(mock.lastHandledEventParameters);
    EXPECT_FALSE(mock.lastShowMessageEventName);
    EXPECT_FALSE(mock.lastShowMessageParameters);
    EXPECT_FALSE(mock.profileProperties);
}

} // namespace

TEST(MockEngagementService, StartsAnsweringTrue)
{
    MockEngagementService mock;
    expectStartingValues(mock);
    EXPECT_TRUE(mock.campaignObservers.empty());
    EXPECT_TRUE(mock.pushNotificationObservers.empty());
    // A null notification is enough, since the answer follows the preset field: true here, and
    // false once the field is changed below.
    EXPECT_EQ(mock.isEngagementNotification(nullptr), true);
    EXPECT_TRUE(mock.syncAmplitudeIdentity());
    mock.isEngagementNotificationResult = false;
    mock.syncAmplitudeIdentityResult = false;
    EXPECT_EQ(mock.isEngagementNotification(nullptr), false);
    EXPECT_FALSE(mock.syncAmplitudeIdentity());
}

TEST(MockEngagementService, RecordsEventsWithoutValidatingOrThrowing)
{
    MockEngagementService mock;
    mock.shouldThrow = true; // handleEvent never throws
    EXPECT_NO_THROW(mock.handleEvent("App Launched", { { "v", 1.5f } }));
    EXPECT_TRUE(mock.didHandleEvent);
    EXPECT_EQ(mock.lastHandledEvent, "App Launched");
    EXPECT_EQ(mock.lastHandledEventParameters, (AnyValue::Dictionary { { "v", 1.5f } }));

    // log() writes to the same fields as handleEvent, so the custom event replaces "App Launched"
    // and its parameters. shouldThrow is still set, which shows that log() ignores it too.
    mock.log(OrvaneContracts::OrvaneAnalyticsEvent::custom("theme_changed", { { "theme", "dark" } }, false));
    EXPECT_EQ(mock.lastHandledEvent, "theme_changed");
    EXPECT_EQ(mock.lastHandledEventParameters, (AnyValue::Dictionary { { "theme", "dark" } }));
    EXPECT_FALSE(mock.didShowMessage);
}

TEST(MockEngagementService, ShowMessageRecordsThenThrowsOnlyWhenAsked)
{
    MockEngagementService mock;
    auto validator = std::make_shared<NullValidator>();
    EXPECT_NO_THROW(mock.showMessage("offer_requested", validator, { { "slot", 2 } }));
    EXPECT_TRUE(mock.didShowMessage);
    EXPECT_EQ(mock.lastShowMessageEventName, "offer_requested");
    EXPECT_EQ(mock.lastShowMessageParameters, (AnyValue::Dictionary { { "slot", 2 } }));
    // Messages and events are tracked apart: showMessage leaves the event flag down, just as
    // handleEvent leaves didShowMessage down in the test above.
    EXPECT_FALSE(mock.didHandleEvent);

    mock.shouldThrow = true;
    // A try block rather than EXPECT_THROW, because the error's reasons are compared too. If
    // nothing is thrown, FAIL() records the failure and leaves the test.
    try {
        mock.showMessage("offer_retried", validator);
        FAIL() << "no error";
    } catch (const OrvaneEngagementHandleEventError& error) {
        EXPECT_EQ(
            error.reasons(), (std::vector<std::string> { "MockEngagementService: shouldThrow is set" }));
    }
    // Recorded before it threw.
    EXPECT_EQ(mock.lastShowMessageEventName, "offer_retried");
    // The second call gave no parameters, and they are recorded as an empty dictionary; the
    // earlier slot 2 must not linger.
    EXPECT_EQ(mock.lastShowMessageParameters, AnyValue::Dictionary {});
}

TEST(MockEngagementService, RemovingAnObserverOnlyRaisesItsFlag)
{
    MockEngagementService mock;
    auto observer = std::make_shared<NullCampaignObserver>();
    mock.addCampaignObserver(observer);
    mock.addCampaignObserver(observer); // duplicates are kept
    mock.addPushNotificationObserver(observer);
    // Removal leaves the lists untouched, so the sizes below still count the adds: 2 campaign
    // entries and 1 push entry.
    mock.removeCampaignObserver(observer);
    mock.removePushNotificationObserver(observer);
    EXPECT_EQ(mock.campaignObservers.size(), 2u);
    EXPECT_EQ(mock.pushNotificationObservers.size(), 1u);
    EXPECT_TRUE(mock.didRemoveCampaignObserver);
    EXPECT_TRUE(mock.didRemovePushNotificationObserver);
}

TEST(MockEngagementService, UserPropertiesAreConvertedAsTheServiceDoes)
{
    MockEngagementService mock;
    // The set() call below replaces this profile instead of merging with it, which is why "plan"
    // is absent from the expected properties.
    mock.updateProfile({ { "plan", "pro" } });
    mock.set(OrvaneContracts::OrvaneAnalyticsUserProperty::custom(
        { { "lucky", AnyValue(7) }, { "missing", std::nullopt },
            { "pair", AnyValue(AnyValue::Array { 1, 2 }) } },
        false));
    // Stops the test when nothing was stored, since the next check dereferences the optional.
    ASSERT_TRUE(mock.profileProperties);
    // Three conversions are pinned: the number 7 stays a number, a missing value becomes the
    // string "nil", and an array becomes the string "Optional([1, 2])".
    EXPECT_EQ(*mock.profileProperties,
        (OrvaneEngagementProfileProperties {
            { "lucky", 7 }, { "missing", "nil" }, { "pair", "Optional([1, 2])" } }));
}

TEST(MockEngagementService, ResetTrackingRestoresEverythingButTheObservers)
{
    MockEngagementService mock;
    auto observer = std::make_shared<NullCampaignObserver>();
    mock.addCampaignObserver(observer);
    mock.addPushNotificationObserver(observer);
    auto notification = UserNotifications::Notification::create(
        Foundation::Date(0), UserNotifications::NotificationRequest::requestWithIdentifier("n", nullptr));
    // From here to the reset, each field that expectStartingValues checks is moved off its
    // starting value, so a field the reset missed would show up.
    mock.isEngagementNotificationResult = false;
    mock.syncAmplitudeIdentityResult = false;
    mock.handleEvent("e", { { "k", 1 } });
    mock.showMessage("m", std::make_shared<NullValidator>());
    // Set only after showMessage has run, because that call would throw with it on and end the
    // test early.
    mock.shouldThrow = true;
    mock.removeCurrentMessageValidator();
    mock.setPushTokenData({ 1, 2 });
    mock.updateProfile({ { "plan", "pro" } });
    mock.removeCampaignObserver(observer);
    mock.removePushNotificationObserver(observer);
    mock.userNotificationCenterWillPresent(notification);
    mock.userNotificationCenterDidReceive(notification);
    // Confirms that the values really were recorded; otherwise the checks after the reset could
    // pass without proving anything.
    EXPECT_EQ(mock.lastWillPresentNotification, notification);
    EXPECT_EQ(mock.lastDidReceiveNotification, notification);
    EXPECT_EQ(mock.lastPushTokenData, (Foundation::Data { 1, 2 }));

    mock.resetTracking();
    expectStartingValues(mock);
    // The observers survive both the remove calls above and the reset, so each list still has its
    // one entry.
    EXPECT_EQ(mock.campaignObservers.size(), 1u);
    EXPECT_EQ(mock.pushNotificationObservers.size(), 1u);
}
