/*
 * Checks the value rules of notification content and of the objects that carry it. Content can be
 * changed only through its mutable form; a request takes a frozen copy, a notification holds that
 * request, and a service extension passes the request's content to a handler. Most tests therefore
 * change the source after handing it over and look for leaks into the copy.
 */
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/Notification.h"
#include "Platform/UserNotifications/NotificationRequest.h"
#include "Platform/UserNotifications/NotificationServiceExtension.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace UserNotifications;

namespace {

std::shared_ptr<MutableNotificationContent> sampleContent()
{
    auto content = MutableNotificationContent::create();
    content->setTitle("Title");
    content->setSubtitle("Subtitle");
    content->setBody("Body");
    content->setCategoryIdentifier("CTNotification");
    content->setThreadIdentifier("thread");
    // The pairs, each starting with a string, become a JSON object and not an array of arrays.
    content->setUserInfo({ { "ct_mediaUrl", "https://example.invalid/a.png" }, { "n", 1 } });
    return content;
}

} // namespace

TEST(NotificationContent, CopiesAreIndependentOfTheOriginalAndOfEachOther)
{
    auto original = sampleContent();
    auto frozen = original->copy();
    auto changeable = frozen->mutableCopy();
    EXPECT_TRUE(frozen->isEqual(*original));
    EXPECT_TRUE(changeable->isEqual(*frozen));

    // Both neighbours of the frozen copy are changed, the one it was made from and the one made
    // from it, so state shared in either direction would show.
    original->setTitle("Changed");
    original->setUserInfo({ { "other", true } });
    changeable->setBody("Also changed");
    EXPECT_EQ(frozen->title(), "Title");
    EXPECT_EQ(frozen->body(), "Body");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(frozen->userInfo(),
        (nlohmann::json { { "ct_mediaUrl", "https://example.invalid/a.png" }, { "n", 1 } }));
    EXPECT_FALSE(changeable->isEqual(*frozen));
    EXPECT_EQ(changeable->title(), "Title");
}

TEST(NotificationContent, AUserInfoIsAlwaysADictionary)
{
    auto content = MutableNotificationContent::create();
    EXPECT_TRUE(content->userInfo().is_object());
    // A value that is no object is replaced by an empty object, without an error. Null attachments
    // are likewise dropped from the list.
    content->setUserInfo(nlohmann::json::array({ 1, 2 }));
    EXPECT_EQ(content->userInfo(), nlohmann::json::object());
    content->setAttachments({ nullptr });
    EXPECT_TRUE(content->attachments().empty());
}

TEST(NotificationRequest, HoldsAFrozenCopyOfItsContent)
{
    auto content = sampleContent();
    auto request = NotificationRequest::requestWithIdentifier("id-1", content);
    content->setTitle("Changed later");
    EXPECT_EQ(request->identifier(), "id-1");
    EXPECT_EQ(request->content()->title(), "Title");
    // The same content object every time: requests are handed on, not rebuilt.
    EXPECT_EQ(request->content(), request->content());
    // Null content is allowed and stands for empty content, so content() can be used without a
    // null check.
    EXPECT_TRUE(NotificationRequest::requestWithIdentifier("empty", nullptr)
                    ->content()
                    ->isEqual(*MutableNotificationContent::create()));

    auto notification = Notification::create(Foundation::Date(10), request);
    EXPECT_EQ(notification->request(), request);
    EXPECT_EQ(notification->date().timeIntervalSinceReferenceDate(), 10);
}

namespace {
// Overrides nothing, so the test runs the base class's own behaviour.
class PlainExtension final : public NotificationServiceExtension { };
} // namespace

TEST(NotificationServiceExtension, TheBaseDeliversTheRequestsContentUnchangedOnce)
{
    PlainExtension extension;
    auto request = NotificationRequest::requestWithIdentifier("id", sampleContent());
    std::vector<std::shared_ptr<NotificationContent>> delivered;
    // Nothing waits for a delivery, so the handler must have been called by the time the expiry
    // call returns. That call must not deliver a second time.
    extension.didReceiveNotificationRequest(request, [&](auto content) { delivered.push_back(content); });
    extension.serviceExtensionTimeWillExpire();
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(delivered[0]->isEqual(*request->content()));
    // Without a handler there is nobody to tell, and nothing breaks.
    extension.didReceiveNotificationRequest(request, nullptr);
}
