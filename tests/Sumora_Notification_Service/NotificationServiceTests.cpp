/*
 * Runs the real NotificationService against the SDK's recorded state and checks what it delivers
 * and reports. A request goes in through didReceiveNotificationRequest together with a handler
 * that collects the delivered contents, and the SDK's events and journal are read afterwards. The
 * credentials come from the main bundle's dictionary, which is shared by the whole process, as is
 * the SDK's state. So each test sets both up anew and puts the dictionary back at the end.
 */
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Sumora_Notification_Service/NotificationService.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using CleverTapSDK::CleverTap;
using nlohmann::json;
using Sumora_Notification_Service::NotificationService;

namespace {

// The principal class reads the credentials from the main bundle's information dictionary.
class NotificationServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        CleverTap::reset();
        // Saved before setCredentials replaces the whole dictionary, so that TearDown can restore
        // it for other tests in the process.
        m_previousInfo = Foundation::Bundle::main()->infoDictionary();
        setCredentials("TEST-ACC-001", "tok-123");
    }
    void TearDown() override
    {
        Foundation::Bundle::main()->setInfoDictionary(m_previousInfo);
        CleverTap::reset();
    }

    static void setCredentials(const std::string& accountId, const std::string& token)
    {
        Foundation::Bundle::main()->setInfoDictionary(Foundation::Bundle::InfoDictionary {
            { "engagementAccountId", accountId }, { "engagementAccountToken", token } });
    }

    static std::shared_ptr<UserNotifications::NotificationRequest> request(
        std::string identifier, json userInfo)
    {
        auto content = UserNotifications::MutableNotificationContent::create();
        content->setTitle("Sale");
        content->setBody("Everything must go");
        content->setUserInfo(std::move(userInfo));
        return UserNotifications::NotificationRequest::requestWithIdentifier(std::move(identifier), content);
    }

    CleverTapSDK::CleverTapRecording m_recording;
    std::vector<std::shared_ptr<UserNotifications::NotificationContent>> m_delivered;
    UserNotifications::NotificationServiceExtension::ContentHandler m_handler
        = [this](auto content) { m_delivered.push_back(std::move(content)); };

private:
    std::optional<Foundation::Bundle::InfoDictionary> m_previousInfo;
};

} // namespace

TEST_F(NotificationServiceTest, IsThePrincipalClassFoundByItsRunTimeName)
{
    // The class is looked up by its bare name, without the namespace, and that name has to stay
    // registered for the lookup to succeed.
    auto found = Foundation::classFromString("NotificationService");
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::dynamic_pointer_cast<NotificationService>(found->createInstance()));
    // Both temporaries live until the end of the statement, so different pointers do prove that
    // each call makes a new object.
    EXPECT_NE(found->createInstance(), found->createInstance());
}

TEST_F(NotificationServiceTest, ARequestWithoutMediaIsRecordedAsViewedAndDeliveredUnchangedOnce)
{
    // The nested object and array are there to show that the event carries the whole userInfo, not
    // just its top level or the SDK's own keys.
    json userInfo = { { "aps", { { "mutable-content", 1 } } }, { "wzrk_id", "1_2" },
        { "nested", { { "a", { 1, 2 } } } } };
    auto given = request("plain", userInfo);
    NotificationService::create()->didReceiveNotificationRequest(given, m_handler);
    // Checked straight after the call, with no main loop run, so a request without media has to be
    // delivered before the method returns.
    ASSERT_EQ(m_delivered.size(), 1u);
    EXPECT_TRUE(m_delivered[0]->isEqual(*given->content()));
    EXPECT_TRUE(m_delivered[0]->attachments().empty());
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Notification Viewed");
    EXPECT_EQ(events[0].account, "TEST-ACC-001");
    EXPECT_EQ(events[0].data, userInfo);
    EXPECT_TRUE(CleverTap::isConfiguredWith("TEST-ACC-001", "tok-123"));
}

TEST_F(NotificationServiceTest, WithoutASharedInstanceTheContentIsStillDelivered)
{
    // Without a shared instance there is nothing to record the view on, but the user must still
    // get the notification.
    CleverTap::setSharedInstanceAvailable(false);
    auto given = request("plain", { { "k", "v" } });
    NotificationService::create()->didReceiveNotificationRequest(given, m_handler);
    ASSERT_EQ(m_delivered.size(), 1u);
    EXPECT_TRUE(m_delivered[0]->isEqual(*given->content()));
    EXPECT_TRUE(CleverTap::recordedEvents().empty());
}

TEST_F(NotificationServiceTest, TwoRequestsOnOnePrincipalObjectEachGetTheirCredentialsAndEvent)
{
    auto service = NotificationService::create();
    service->didReceiveNotificationRequest(request("first", { { "n", 1 } }), m_handler);
    // Changed between two requests on the same object, so credentials kept from the first request
    // would show up as the wrong account on the second event.
    setCredentials("TEST-ACC-002", "tok-456");
    service->didReceiveNotificationRequest(request("second", { { "n", 2 } }), m_handler);
    ASSERT_EQ(m_delivered.size(), 2u);
    EXPECT_EQ(m_delivered[1]->userInfo(), (json { { "n", 2 } }));
    auto events = CleverTap::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].account, "TEST-ACC-001");
    EXPECT_EQ(events[1].account, "TEST-ACC-002");
    EXPECT_TRUE(CleverTap::isConfiguredWith("TEST-ACC-002", "tok-456"));
    int credentials = 0;
    int integrations = 0;
    for (const auto& entry : CleverTap::journal()) {
        // Each comparison gives 0 or 1, so the sums count the matching entries. Two requests must
        // give two of each: the setup is repeated per request, not done once per object.
        credentials += entry.operation == "setCredentialsWithAccountID:andToken:";
        integrations += entry.operation == "autoIntegrate";
    }
    EXPECT_EQ(credentials, 2);
    EXPECT_EQ(integrations, 2);
}
