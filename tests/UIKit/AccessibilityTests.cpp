/*
 * Checks the accessibility state of a newly created view, then the custom actions set on one,
 * which are performed through the list the view gives back.
 */
#include "Platform/UIKit/Views/View.h"

#include <gtest/gtest.h>

using namespace UIKit;

TEST(ViewAccessibility, APlainViewStartsAsNoElementWithNothingSet)
{
    auto view = View::create();
    EXPECT_FALSE(view->isAccessibilityElement());
    EXPECT_FALSE(view->accessibilityElementsHidden());
    EXPECT_EQ(view->accessibilityTraits(), AccessibilityTrait::none);
    EXPECT_EQ(view->accessibilityLabel(), std::nullopt);
    EXPECT_EQ(view->accessibilityIdentifier(), std::nullopt);
    EXPECT_TRUE(view->accessibilityCustomActions().empty());
}

TEST(ViewAccessibility, CustomActionsRunTheirHandler)
{
    auto view = View::create();
    int runs = 0;
    // The handler's answer is what perform returns. It compares the name of the action passed to
    // it, so a true result also shows that the action handed over is the one performed.
    view->setAccessibilityCustomActions({ AccessibilityCustomAction::create("Delete",
                                              [&runs](const auto& action) {
                                                  ++runs;
                                                  return action.name() == "Delete";
                                              }),
        AccessibilityCustomAction::create("Nothing", nullptr) });
    EXPECT_TRUE(view->accessibilityCustomActions()[0]->perform());
    EXPECT_FALSE(view->accessibilityCustomActions()[1]->perform()); // no handler: not done
    // Still one: performing the action without a handler did not run its neighbour's.
    EXPECT_EQ(runs, 1);
}
