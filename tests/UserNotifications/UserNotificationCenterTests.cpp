/*
 * Checks that the notification center keeps a single set of categories, replaced as a whole by
 * each set call. The test stores categories through the shared center, then reads them back with
 * current() and compares identifiers and actions. Because the center is one shared instance, what
 * is stored outlives the test unless it is cleared.
 */
#include "Platform/UserNotifications/UserNotificationCenter.h"

#include <gtest/gtest.h>

using namespace UserNotifications;

namespace {

std::vector<std::string> identifiers(const UserNotificationCenter::Categories& categories)
{
    std::vector<std::string> result;
    for (const auto& category : categories)
        result.push_back(category->identifier());
    return result;
}

UserNotificationCenter::Categories current()
{
    UserNotificationCenter::Categories categories;
    // The handler writes to a local by reference and the result is returned right after, so this
    // relies on the handler having run before the call returns.
    UserNotificationCenter::currentNotificationCenter()->getNotificationCategoriesWithCompletionHandler(
        [&](auto given) { categories = std::move(given); });
    return categories;
}

} // namespace

TEST(UserNotificationCenter, SettingCategoriesReplacesTheWholeSet)
{
    auto center = UserNotificationCenter::currentNotificationCenter();
    EXPECT_EQ(center, UserNotificationCenter::currentNotificationCenter());
    auto back = NotificationAction::actionWithIdentifier("action_1", "Back");
    auto next
        = NotificationAction::actionWithIdentifier("action_2", "Next", NotificationActionOptions::foreground);
    // Given as zeta, alpha and null, the set comes back as alpha, zeta: ordered by identifier,
    // with the null entry left out. identifiers() dereferences each entry, so it depends on that.
    center->setNotificationCategories({ NotificationCategory::categoryWithIdentifier("zeta", {}),
        NotificationCategory::categoryWithIdentifier("alpha", {}), nullptr });
    EXPECT_EQ(identifiers(current()), (std::vector<std::string> { "alpha", "zeta" }));

    // One category per identifier: the last one given stays, with its actions in their order.
    center->setNotificationCategories(
        { NotificationCategory::categoryWithIdentifier("CTNotification", { back }),
            NotificationCategory::categoryWithIdentifier("CTNotification", { next, back }) });
    auto categories = current();
    ASSERT_EQ(identifiers(categories), (std::vector<std::string> { "CTNotification" }));
    ASSERT_EQ(categories[0]->actions().size(), 2u);
    EXPECT_EQ(categories[0]->actions()[0]->identifier(), "action_2");
    EXPECT_EQ(categories[0]->actions()[0]->title(), "Next");
    EXPECT_EQ(categories[0]->actions()[0]->options(), NotificationActionOptions::foreground);
    EXPECT_EQ(categories[0]->actions()[1], back);

    center->setNotificationCategories({});
    EXPECT_TRUE(current().empty());
}
