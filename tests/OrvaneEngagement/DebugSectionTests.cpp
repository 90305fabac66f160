/*
 * Checks two thin layers above the CleverTap SDK: the default list of debug sections, and the
 * proxy that forwards calls to an SDK instance. The proxy test reads the SDK's static journal, so
 * it resets that shared state near its start and again at its end.
 */
#include "OrvaneEngagement/Debug/DebugWindowManagerEngagement.h"
#include "OrvaneEngagement/Debug/OrvaneEngagementDebugSectionBuilder.h"
#include "OrvaneEngagement/Proxies/CleverTapInstanceProxy.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

#include <gtest/gtest.h>
#include <thread>

using namespace OrvaneEngagement;
using CleverTapSDK::CleverTap;

TEST(OrvaneEngagementDebugSectionBuilder, TheDefaultListIsOneObjectWithTheCleverTapBuilder)
{
    // Both threads may make the first call to default_() at the same moment, so equal addresses
    // show that a race still yields one list.
    const OrvaneEngagementDebugSectionBuilder::List* fromThread = nullptr;
    std::thread reader([&] { fromThread = &OrvaneEngagementDebugSectionBuilder::default_(); });
    const auto& list = OrvaneEngagementDebugSectionBuilder::default_();
    // The join has to precede the comparison: fromThread is a plain pointer written by the reader,
    // and reading it earlier would be a data race.
    reader.join();
    EXPECT_EQ(fromThread, &list);
    EXPECT_EQ(&OrvaneEngagementDebugSectionBuilder::default_(), &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(OrvaneEngagementDebugSectionBuilder::default_()[0], list[0]); // the same builder too
    EXPECT_TRUE(dynamic_cast<const CleverTapEngagementDebugSectionBuilder*>(list[0].get()));
    EXPECT_EQ(list[0]->title(), "CleverTap");
    EXPECT_FALSE(list[0]->createSection());

    // The debug window's entries take the list and change nothing.
    addOrvaneEngagement(QVFrameworkCoreUI::DebugWindowManager::shared(), list, "token");
    addCleverTapRemoteConfig(QVFrameworkCoreUI::DebugWindowManager::shared(), { "key" });
    EXPECT_EQ(list.size(), 1u);
}

TEST(CleverTapInstanceProxy, PassesEachCallToTheInstanceAndGivesNoneForAKeyTheSDKDoesNotHold)
{
    CleverTapSDK::CleverTapRecording recording;
    CleverTap::reset();
    CleverTap::setCredentialsWithAccountID("TEST-ACC-001", "tok-123");
    EXPECT_FALSE(CleverTapInstanceProxy::create(nullptr));
    auto proxy = CleverTapInstanceProxy::create(CleverTap::sharedInstance());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->instance(), CleverTap::sharedInstance());
    // Marks the journal's length before the first forwarded call, so entries left by the setup
    // stay out of the comparison at the end.
    auto seen = CleverTap::journal().size();

    // The same lookup runs before and after the push: first nullopt, then a std::any that must
    // hold exactly std::string, or any_cast throws.
    EXPECT_FALSE(proxy->profileGet("Identity").has_value());
    proxy->profilePush({ { "Identity", std::string("user-1") } });
    auto identity = proxy->profileGet("Identity");
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(std::any_cast<std::string>(*identity), "user-1");
    proxy->recordEvent("Opened", { { "count", 2 } });
    proxy->suspendInAppNotifications();
    EXPECT_TRUE(CleverTap::areInAppNotificationsSuspended());
    proxy->resumeInAppNotifications();
    EXPECT_TRUE(proxy->isCleverTapNotification({ { "wzrk_id", "1" } }));
    proxy->setPushToken({ 1, 2, 3 });
    proxy->onUserLogin({ { "Identity", std::string("user-1") } });
    proxy->setLocation({ 47.5, 8.5 });
    EXPECT_EQ(CleverTap::location(), (CoreLocation::LocationCoordinate2D { 47.5, 8.5 }));
    proxy->enableDeviceNetworkInfoReporting(true);
    EXPECT_TRUE(CleverTap::isDeviceNetworkInfoReportingEnabled());
    proxy->setInAppNotificationDelegate(nullptr);
    proxy->setPushNotificationDelegate(nullptr);

    std::vector<std::string> operations;
    auto journal = CleverTap::journal();
    for (auto i = seen; i < journal.size(); ++i)
        operations.push_back(journal[i].operation);
    // Queries sent through the proxy, such as profileGet:, leave an entry too, while the static
    // reads used for checking, such as CleverTap::location(), leave none.
    EXPECT_EQ(operations,
        (std::vector<std::string> { "profileGet:", "profilePush:", "profileGet:", "recordEvent:withProps:",
            "suspendInAppNotifications", "resumeInAppNotifications", "isCleverTapNotification:",
            "setPushToken:", "onUserLogin:", "setLocation:", "enableDeviceNetworkInfoReporting:",
            "setInAppNotificationDelegate:", "setPushNotificationDelegate:" }));
    CleverTap::reset();
}
