/*
 * Checks that building relations from a literal off the main thread causes no thread report, and
 * that pinning a child view to its superview gives four constraints with inward offsets.
 */
#include "Abacor/Shared/AnchorLayout.h"
#include "Platform/Testing/MainActorReports.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using A = Abacor::RelationsAround::Attribute;
constexpr auto less = UIKit::LayoutRelation::lessThanOrEqual;

// The framework pins with the module's code; only its relations-around literal makes no check.
TEST(AnchorLayoutCopy, TheFrameworksLiteralMakesNoThreadCheck)
{
    // Created before the thread starts, so a report from that thread would be counted.
    Testing::MainActorReports reports;
    Abacor::RelationsAround made = Abacor::RelationsAround::allEqual;
    std::thread([&] {
        made = Abacor::relationsAroundWithDictionaryLiteral({ { A::top, less }, { A::bottom, less } });
    }).join();
    // Top and bottom were given; the two attributes left out become equal.
    EXPECT_EQ(made,
        Abacor::RelationsAround(less, UIKit::LayoutRelation::equal, UIKit::LayoutRelation::equal, less));
    EXPECT_EQ(reports.count(), 0u);

    auto parent = UIKit::View::create({ 0, 0, 100, 100 });
    auto child = UIKit::View::create();
    parent->addSubview(child);
    auto pins = Abacor::pinEdgesToSuperview(*child, UIKit::EdgeInsets { 1, 2, 3, 4 });
    ASSERT_EQ(pins.size(), 4u);
    // The right inset of 4 turns into -4, because that edge moves inwards.
    EXPECT_EQ(pins[3]->constant(), -4);
    EXPECT_TRUE(child->translatesAutoresizingMaskIntoConstraints()) << "the pins leave it alone";
    UIKit::LayoutConstraint::deactivate(pins);
}

} // namespace
