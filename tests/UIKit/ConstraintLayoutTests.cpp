/*
 * Checks the constraint layout from single constraints up to whole view trees. Tests build views
 * under a root, join their anchors, activate the constraints and run a pass, then compare frames
 * that are given in each parent's space. The layout engine is shared by all tests, so the fixture
 * checks after each one that no item or solver entry is left. Conflicts and refused input do not
 * throw; they arrive as reports, which the fixture collects and tests count by kind.
 */
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Layout/ConstraintLayoutEngine.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"
#include "Platform/UIKit/Layout/LayoutGuide.h"
#include "Platform/UIKit/Views/View.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

using CoreGraphics::Rect;
using CoreGraphics::Size;
using namespace UIKit;

namespace {

// Anchors of different kinds cannot be joined.
template<class A, class B>
concept Joinable = requires(const A& a, const B& b)
{
    a.constraintEqualTo(b);
};
// These are checked while compiling: a wrong overload on an anchor type stops the build instead of
// failing a test.
static_assert(Joinable<LayoutXAxisAnchor, LayoutXAxisAnchor>);
static_assert(Joinable<LayoutDimension, LayoutDimension>);
static_assert(!Joinable<LayoutXAxisAnchor, LayoutYAxisAnchor>);
static_assert(!Joinable<LayoutYAxisAnchor, LayoutDimension>);
static_assert(!Joinable<LayoutDimension, LayoutXAxisAnchor>);

// Counts the layout's reports (of a kind) instead of writing them out.
class ReportCounter : public Testing::DiagnosticsCapture<LayoutConstraintReport> {
public:
    std::size_t count(LayoutConstraintReport::Kind kind) const
    {
        return DiagnosticsCapture::count([&](const auto& report) { return report.kind == kind; });
    }
};

// Makes a view that only constraints place. Translation must be off: a translating view is held by
// its frame, and a width constraint against it would be refused. The parent is joined last, so the
// view enters the tree already set up.
std::shared_ptr<View> child(View& parent)
{
    auto view = View::create();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    return view;
}

// A root of 400 x 800 at (0, 0), as a window's root view would be.
struct ConstraintLayoutTest : ::testing::Test {
    void SetUp() override
    {
        // Two pixels to a point let frames end on half points, which the expected 269.5 in a later
        // test needs.
        Screen::main()->setScale(2);
        root = View::create({ 0, 0, 400, 800 });
    }
    void TearDown() override
    {
        // The root has to go before the counts are read, since the fixture itself would otherwise
        // keep the tree alive until after this method. Views held by the test body are gone by
        // now.
        root.reset();
        Screen::main()->setScale(3);
        EXPECT_EQ(ConstraintLayoutEngine::shared()->itemCount(), 0u) << "every item left the layout";
        EXPECT_EQ(ConstraintLayoutEngine::shared()->solverSize(), Layout::Solver::Size {});
    }
    void layout() { root->layoutIfNeeded(); }

    ReportCounter reports;
    std::shared_ptr<View> root;
};

TEST_F(ConstraintLayoutTest, AConstraintIsItsPartsAndStartsInactiveAndRequired)
{
    auto view = child(*root);
    // Reads as width <= 0.5 * root width + 8, a limit of 208 for the root of 400.
    auto constraint
        = view->widthAnchor()->constraintLessThanOrEqualToMultiplier(*root->widthAnchor(), 0.5, 8);
    EXPECT_FALSE(constraint->isActive());
    EXPECT_EQ(constraint->firstItem(), view.get());
    EXPECT_EQ(constraint->secondItem(), root.get());
    EXPECT_EQ(constraint->firstAttribute(), LayoutAttribute::width);
    EXPECT_EQ(constraint->secondAttribute(), LayoutAttribute::width);
    EXPECT_EQ(constraint->firstAnchor(), view->widthAnchor()) << "one anchor object per attribute";
    EXPECT_EQ(constraint->relation(), LayoutRelation::lessThanOrEqual);
    EXPECT_EQ(constraint->multiplier(), 0.5);
    EXPECT_EQ(constraint->constant(), 8);
    EXPECT_EQ(constraint->priority(), LayoutPriority::required());
    EXPECT_TRUE(constraint->identifier().empty());
    // A constraint against a plain number has no second item, which shows as a null anchor and a
    // placeholder attribute.
    auto fixed = view->heightAnchor()->constraintEqualToConstant(20);
    EXPECT_EQ(fixed->secondAnchor(), nullptr);
    EXPECT_EQ(fixed->secondAttribute(), LayoutAttribute::notAnAttribute);
    EXPECT_TRUE(root->constraints().empty()) << "nothing installed before activation";
}

TEST(LayoutAttributeTest, EveryAttributeHasItsOwnNameAndARawValueOutsideHasNone)
{
    // The set drops duplicates, so its size reaches the attribute count only if no two attributes
    // share a name.
    std::set<std::string> names;
    for (std::size_t raw = 0; raw < layoutAttributeCount; ++raw)
        names.insert(description(static_cast<LayoutAttribute>(raw)));
    EXPECT_EQ(names.size(), layoutAttributeCount);
    EXPECT_STREQ(description(LayoutAttribute::centerY), "centerY");
    EXPECT_STREQ(description(static_cast<LayoutAttribute>(layoutAttributeCount)), "notAnAttribute");
}

TEST_F(ConstraintLayoutTest, ActiveConstraintsAreInstalledOnTheNearestCommonAncestor)
{
    auto a = child(*root);
    auto b = child(*root);
    auto inner = child(*a);
    // The ancestors of inner are a and root, while b has only root, so root is the nearest view
    // that holds both ends.
    auto between = inner->leadingAnchor()->constraintEqualTo(*b->trailingAnchor());
    // With a single item there is no other end to search for, so the constraint sits on that item
    // itself and is missing from the lists of a and root below.
    auto own = inner->widthAnchor()->constraintEqualToConstant(10);
    auto toParent = inner->topAnchor()->constraintEqualTo(*a->topAnchor());
    auto toGuide = inner->topAnchor()->constraintEqualTo(*a->safeAreaLayoutGuide()->topAnchor());
    LayoutConstraint::activate({});
    LayoutConstraint::activate({ between, own, toParent, toGuide });
    EXPECT_EQ(between->installedOn(), root);
    EXPECT_EQ(own->installedOn(), inner);
    EXPECT_EQ(toParent->installedOn(), a);
    EXPECT_EQ(toGuide->installedOn(), a) << "a guide counts as its owning view";
    EXPECT_EQ(root->constraints(), LayoutConstraintList { between });
    // The list keeps the order of activation.
    EXPECT_EQ(a->constraints(), (LayoutConstraintList { toParent, toGuide }));

    LayoutConstraint::deactivate({ between, toGuide });
    EXPECT_FALSE(between->isActive());
    EXPECT_TRUE(root->constraints().empty());
    EXPECT_EQ(a->constraints(), LayoutConstraintList { toParent });
    LayoutConstraint::deactivate({});
    EXPECT_TRUE(own->isActive());
}

TEST_F(ConstraintLayoutTest, ItemsWithoutACommonAncestorAreReportedAndStayInactive)
{
    auto loose = View::create();
    auto view = child(*root);
    auto guide = LayoutGuide::create();
    // Three ways to have no common ancestor: a view in another tree, a guide without an owner, and
    // such a guide alone. The last one fails although it has no second item, because a guide
    // without an owner leads to no view to install on.
    auto cases = { view->leadingAnchor()->constraintEqualTo(*loose->leadingAnchor()),
        view->topAnchor()->constraintEqualTo(*guide->topAnchor()),
        guide->widthAnchor()->constraintEqualToConstant(5) };
    for (const auto& constraint : cases) {
        // Activation that fails leaves a report and an inactive constraint, so callers have to
        // read isActive to learn the outcome.
        constraint->setActive(true);
        EXPECT_FALSE(constraint->isActive()) << constraint->description();
    }
    EXPECT_EQ(reports.count(LayoutConstraintReport::Kind::noCommonAncestor), 3u);
    EXPECT_TRUE(root->constraints().empty());
}

TEST_F(ConstraintLayoutTest, APinnedViewTakesItsFrameWithPaddingsInItsParentsSafeArea)
{
    // Insets are in the order top, left, bottom, right. The safe area runs from 47 to 800 - 34 =
    // 766; with 10 off each end the view spans 57 to 756, a height of 699. Its width is 400 - 2 *
    // 16 = 368.
    root->setSafeAreaInsets({ 47, 0, 34, 0 });
    auto view = child(*root);
    auto safe = root->safeAreaLayoutGuide();
    LayoutConstraint::activate({ view->topAnchor()->constraintEqualTo(*safe->topAnchor(), 10),
        view->leadingAnchor()->constraintEqualTo(*safe->leadingAnchor(), 16),
        view->bottomAnchor()->constraintEqualTo(*safe->bottomAnchor(), -10),
        view->trailingAnchor()->constraintEqualTo(*safe->trailingAnchor(), -16) });
    layout();
    EXPECT_EQ(view->frame(), (Rect { 16, 57, 368, 699 }));
    EXPECT_EQ(safe->layoutFrame(), (Rect { 0, 47, 400, 719 }));

    // Rotated: new bounds and insets; the pass follows both.
    root->setFrame({ 0, 0, 800, 400 });
    // Now the safe area is 47 to 753 across and 0 to 379 down, so the view starts at 63 with a
    // width of 706 - 32 = 674 and a height of 379 - 20 = 359. No constraint was touched.
    root->setSafeAreaInsets({ 0, 47, 21, 47 });
    layout();
    EXPECT_EQ(view->frame(), (Rect { 63, 10, 674, 359 }));
}

TEST_F(ConstraintLayoutTest, LayoutMarginsAndTheReadableGuide)
{
    root->setFrame({ 0, 0, 1000, 600 });
    root->setLayoutMargins({ 20, 30, 20, 30 });
    auto margins = child(*root);
    auto readable = child(*root);
    auto guide = root->layoutMarginsGuide();
    auto text = root->readableContentGuide();
    // The margins leave 30 to 970, a width of 940. The readable guide is centred in it: 30 + (940
    // - 672) / 2 = 164. The second view starts 8 below the first, at 20 + 44 + 8 = 72, and ends at
    // 580.
    LayoutConstraint::activate({ margins->topAnchor()->constraintEqualTo(*guide->topAnchor()),
        margins->leadingAnchor()->constraintEqualTo(*guide->leadingAnchor()),
        margins->trailingAnchor()->constraintEqualTo(*guide->trailingAnchor()),
        margins->heightAnchor()->constraintEqualToConstant(44),
        readable->leadingAnchor()->constraintEqualTo(*text->leadingAnchor()),
        readable->trailingAnchor()->constraintEqualTo(*text->trailingAnchor()),
        readable->topAnchor()->constraintEqualTo(*margins->bottomAnchor(), 8),
        readable->bottomAnchor()->constraintEqualTo(*text->bottomAnchor()) });
    layout();
    EXPECT_EQ(margins->frame(), (Rect { 30, 20, 940, 44 }));
    EXPECT_EQ(readable->frame(), (Rect { 164, 72, 672, 508 })) << "at most 672 wide, centred in the margins";
    EXPECT_EQ(text->layoutFrame(), (Rect { 164, 20, 672, 560 }));

    root->setFrame({ 0, 0, 400, 600 });
    layout();
    EXPECT_EQ(readable->frame(), (Rect { 30, 72, 340, 508 })) << "narrower than the readable width";

    // The side insets and margins add up: 44 + 30 = 74 on each side leaves 400 - 148 = 252.
    root->setSafeAreaInsets({ 0, 44, 0, 44 });
    layout();
    EXPECT_EQ(margins->frame(), (Rect { 74, 20, 252, 44 })) << "the margins lie inside the safe area";
    EXPECT_EQ(guide->layoutFrame(), (Rect { 74, 20, 252, 560 }));

    // Turning this off moves the margins guide only; the safe area guide keeps its insets of 44.
    root->setInsetsLayoutMarginsFromSafeArea(false);
    layout();
    EXPECT_EQ(margins->frame(), (Rect { 30, 20, 340, 44 })) << "from the bounds";
    EXPECT_EQ(root->safeAreaLayoutGuide()->layoutFrame(), (Rect { 44, 0, 312, 600 }));
}

TEST_F(ConstraintLayoutTest, ACentredViewOfAFixedSizeAndAGrandchildPlacedAcrossTwoSpaces)
{
    auto box = child(*root);
    // The centre lies at (200, 300), so the box starts at 200 - 60 = 140 and 300 - 30.5 = 269.5.
    LayoutConstraint::activate({ box->centerXAnchor()->constraintEqualTo(*root->centerXAnchor()),
        box->centerYAnchor()->constraintEqualTo(*root->centerYAnchor(), -100),
        box->widthAnchor()->constraintEqualToConstant(120),
        box->heightAnchor()->constraintEqualToConstant(61) });
    // A grandchild placed against the root: its frame is in the box's space.
    auto badge = child(*box);
    // The constraints speak of the root's space, but the frame is relative to the box: 150 - 140 =
    // 10 and 300 - 269.5 = 30.5. The width is a quarter of 120, and the height follows it.
    LayoutConstraint::activate({ badge->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), 150),
        badge->topAnchor()->constraintEqualTo(*root->topAnchor(), 300),
        badge->widthAnchor()->constraintEqualToMultiplier(*box->widthAnchor(), 0.25),
        badge->heightAnchor()->constraintEqualTo(*badge->widthAnchor()) });
    layout();
    EXPECT_EQ(box->frame(), (Rect { 140, 269.5, 120, 61 })) << "rounded to the screen's half points";
    EXPECT_EQ(badge->frame(), (Rect { 10, 30.5, 30, 30 }));
}

TEST_F(ConstraintLayoutTest, AWidthBetweenBoundsWithAWishOfLowerPriority)
{
    auto view = child(*root);
    // The wish gives way to the two required bounds. In a parent of 800 the upper bound is 400 and
    // 300 fits; at 500 the bound of 250 wins. At 200 both bounds meet at 100, and any narrower
    // parent would make them contradict each other.
    auto wish = view->widthAnchor()->constraintEqualToConstant(300);
    wish->setPriority(LayoutPriority::defaultLow());
    LayoutConstraint::activate({ view->leadingAnchor()->constraintEqualTo(*root->leadingAnchor()),
        view->topAnchor()->constraintEqualTo(*root->topAnchor()),
        view->heightAnchor()->constraintEqualToConstant(10),
        view->widthAnchor()->constraintGreaterThanOrEqualToConstant(100),
        view->widthAnchor()->constraintLessThanOrEqualToMultiplier(*root->widthAnchor(), 0.5), wish });
    struct Case {
        double parentWidth;
        double width;
    };
    for (Case c :
        { Case { 800, 300 }, Case { 500, 250 }, Case { 240, 120 }, Case { 200, 100 }, Case { 1000, 300 } }) {
        SCOPED_TRACE(c.parentWidth);
        root->setFrame({ 0, 0, c.parentWidth, 800 });
        layout();
        EXPECT_EQ(view->frame().size.width, c.width);
    }
    // Missing an optional wish is normal and must not count as a conflict.
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ConstraintLayoutTest, HigherPrioritiesWinAndChangesReSolve)
{
    auto view = child(*root);
    auto high = view->widthAnchor()->constraintEqualToConstant(100);
    high->setPriority(LayoutPriority(999));
    // Five constraints against one: priorities rank strictly, so a single 999 beats any sum of
    // 998s.
    LayoutConstraintList low;
    for (int i = 0; i < 5; ++i) {
        low.push_back(view->widthAnchor()->constraintEqualToConstant(200));
        low.back()->setPriority(LayoutPriority(998));
    }
    LayoutConstraint::activate(low);
    LayoutConstraint::activate({ high, view->heightAnchor()->constraintEqualToConstant(10) });
    layout();
    EXPECT_EQ(view->frame().size.width, 100);

    high->setConstant(150);
    layout();
    EXPECT_EQ(view->frame().size.width, 150) << "a new constant re-solves";
    // Below 998 the five now win, and the width goes to 200.
    high->setPriority(LayoutPriority(997));
    layout();
    EXPECT_EQ(view->frame().size.width, 200) << "a new priority too";
    // Both values lie outside the accepted range. Each is reported and the old priority of 997
    // stays.
    high->setPriority(LayoutPriority(0));
    high->setPriority(LayoutPriority(1001));
    EXPECT_EQ(reports.count(LayoutConstraintReport::Kind::invalidPriority), 2u);
    EXPECT_EQ(high->priority(), LayoutPriority(997));
}

TEST_F(ConstraintLayoutTest, ARequiredConflictIsReportedOnceAndTheRestIsLaidOut)
{
    auto a = child(*root);
    auto b = child(*root);
    // Created first but activated after the width of 100. The order of activation decides, so this
    // one is left out.
    auto conflict = a->widthAnchor()->constraintEqualToConstant(300);
    auto width = a->widthAnchor()->constraintEqualToConstant(100);
    LayoutConstraint::activate({ a->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), 10),
        a->topAnchor()->constraintEqualTo(*root->topAnchor(), 10), width,
        a->heightAnchor()->constraintEqualToConstant(40), conflict,
        b->leadingAnchor()->constraintEqualTo(*a->trailingAnchor(), 8),
        b->topAnchor()->constraintEqualTo(*a->topAnchor()),
        b->trailingAnchor()->constraintEqualTo(*root->trailingAnchor(), -10),
        b->heightAnchor()->constraintEqualTo(*a->heightAnchor()) });
    layout();
    // The second pass shows that the report belongs to the conflict and is not repeated with every
    // layout.
    layout();
    EXPECT_EQ(reports.count(LayoutConstraintReport::Kind::unsatisfiable), 1u);
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].constraint, conflict);
    EXPECT_TRUE(conflict->isActive()) << "active, but out of the layout";
    EXPECT_EQ(a->frame(), (Rect { 10, 10, 100, 40 }));
    // The right neighbour is placed from the width that held: 10 + 100 + 8 = 118, and up to 390
    // that leaves 272.
    EXPECT_EQ(b->frame(), (Rect { 118, 10, 272, 40 }));

    // Moving the conflict's constant keeps it out; once the other width goes, it is taken.
    conflict->setConstant(250);
    EXPECT_EQ(reports.count(LayoutConstraintReport::Kind::unsatisfiable), 1u) << "reported once";
    width->setActive(false);
    layout();
    EXPECT_EQ(a->frame().size.width, 250);
}

TEST_F(ConstraintLayoutTest, TranslatingViewsKeepTheirFramesAndAnchorTheRest)
{
    // This view keeps the default translation, so its frame acts as a fixed input for the
    // follower, whose top is 30 + 50 + 5 = 85.
    auto fixed = View::create({ 20, 30, 100, 50 });
    root->addSubview(fixed);
    auto follower = child(*root);
    LayoutConstraint::activate({ follower->topAnchor()->constraintEqualTo(*fixed->bottomAnchor(), 5),
        follower->leadingAnchor()->constraintEqualTo(*fixed->leadingAnchor()),
        follower->widthAnchor()->constraintEqualTo(*fixed->widthAnchor()),
        follower->heightAnchor()->constraintEqualToConstant(20),
        // This one cannot move a translating view: refused.
        fixed->widthAnchor()->constraintEqualToConstant(10) });
    layout();
    EXPECT_EQ(fixed->frame(), (Rect { 20, 30, 100, 50 }));
    EXPECT_EQ(follower->frame(), (Rect { 20, 85, 100, 20 }));
    EXPECT_EQ(reports.count(LayoutConstraintReport::Kind::unsatisfiable), 1u);

    fixed->setFrame({ 0, 0, 60, 60 }); // marks only the resized view; its pass finds who moves
    layout();
    EXPECT_EQ(follower->frame(), (Rect { 0, 65, 60, 20 })) << "constraints see the new frame";

    // No longer translating: the refused width now holds.
    fixed->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Without translation the old frame no longer holds the view, so position and height need
    // constraints of their own. The width comes from the one refused earlier, and the follower
    // shrinks to 10 with it.
    LayoutConstraint::activate({ fixed->leadingAnchor()->constraintEqualTo(*root->leadingAnchor()),
        fixed->topAnchor()->constraintEqualTo(*root->topAnchor()),
        fixed->heightAnchor()->constraintEqualToConstant(60) });
    layout();
    EXPECT_EQ(fixed->frame(), (Rect { 0, 0, 10, 60 }));
    EXPECT_EQ(follower->frame(), (Rect { 0, 65, 10, 20 }));
}

TEST_F(ConstraintLayoutTest, IntrinsicContentSizeHuggingAndCompression)
{
    // Stands in for a view with content: the layout asks it for a size where no constraint sets
    // one.
    class Label : public View {
    public:
        Label()
            : View(Rect::zero())
        { }
        Size size { 80, 20 };
        Size intrinsicContentSize() const override { return size; }
    };
    // Built directly because View::create would make a plain View without the override.
    auto label = std::make_shared<Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(label);
    auto limit = label->widthAnchor()->constraintLessThanOrEqualToConstant(200);
    LayoutConstraint::activate({ label->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), 10),
        label->topAnchor()->constraintEqualTo(*root->topAnchor(), 10), limit });
    layout();
    EXPECT_EQ(label->frame(), (Rect { 10, 10, 80, 20 }));
    label->size = { 300, 24 };
    // Changing the member alone says nothing to the layout; this call announces it. The wanted 300
    // is then cut to the limit of 200, while the height is free to grow to 24.
    label->invalidateIntrinsicContentSize();
    layout();
    EXPECT_EQ(label->frame(), (Rect { 10, 10, 200, 24 }))
        << "the required limit beats compression resistance";
}

TEST_F(ConstraintLayoutTest, LeavingTheTreeDeactivatesTheConstraintsThatCrossItAndCustomGuidesAreLaidOut)
{
    auto panel = child(*root);
    auto inner = child(*panel);
    auto spacer = LayoutGuide::create();
    root->addLayoutGuide(spacer);
    EXPECT_EQ(spacer->owningView(), root);
    auto crossing = inner->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), 5);
    auto inside = inner->topAnchor()->constraintEqualTo(*panel->topAnchor(), 3);
    // The guide works as an invisible spacer: it fills 0 to 30 of the root and the panel hangs
    // below it. The inner view is tied to the root across and to the panel down, which gives (5,
    // 3) in the panel's space.
    LayoutConstraint::activate({ panel->leadingAnchor()->constraintEqualTo(*root->leadingAnchor()),
        panel->topAnchor()->constraintEqualTo(*spacer->bottomAnchor()),
        spacer->topAnchor()->constraintEqualTo(*root->topAnchor()),
        spacer->heightAnchor()->constraintEqualToConstant(30),
        spacer->leadingAnchor()->constraintEqualTo(*root->leadingAnchor()),
        spacer->widthAnchor()->constraintEqualTo(*root->widthAnchor()),
        panel->widthAnchor()->constraintEqualToConstant(100),
        panel->heightAnchor()->constraintEqualToConstant(100), crossing, inside,
        inner->widthAnchor()->constraintEqualToConstant(10),
        inner->heightAnchor()->constraintEqualToConstant(10) });
    layout();
    EXPECT_EQ(spacer->layoutFrame(), (Rect { 0, 0, 400, 30 }));
    EXPECT_EQ(inner->frame(), (Rect { 5, 3, 10, 10 }));

    // Only constraints with one end outside the leaving tree are dropped. The inside one joins two
    // views that leave together, so it stays active.
    panel->removeFromSuperview();
    EXPECT_FALSE(crossing->isActive());
    EXPECT_TRUE(inside->isActive());
    root->removeLayoutGuide(spacer);
    EXPECT_EQ(spacer->owningView(), nullptr);
    // The guide's own constraints were installed on the root as its owner, so removing the guide
    // must clear them too.
    EXPECT_TRUE(root->constraints().empty());
}

// Whatever depth the item of a crossing constraint has in the leaving tree, and whether it is a view,
// a layout guide of one or the safe area of one, the constraint goes and those inside stay.
TEST_F(ConstraintLayoutTest, ACrossingConstraintGoesAtEveryDepthOfTheLeavingTree)
{
    enum class Item { view, guide, safeArea };
    struct Case {
        const char* name;
        std::size_t depth; // 0: the leaving view itself
        std::size_t leaves; // views below the deepest one (it is a leaf without them)
        Item item;
    };
    const Case cases[] = {
        { "the leaving view", 0, 0, Item::view },
        { "a leaf subview", 1, 0, Item::view },
        { "a subview with a subview", 1, 1, Item::view },
        { "two levels down, a leaf", 2, 0, Item::view },
        { "three levels down, beside a leaf", 3, 2, Item::view },
        { "a guide of a leaf subview", 1, 0, Item::guide },
        { "a guide three levels down", 3, 1, Item::guide },
        { "the safe area of a leaf subview", 1, 0, Item::safeArea },
        { "the safe area two levels down", 2, 1, Item::safeArea },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto leaving = child(*root);
        // Holds the leaving view first and the deepest last; a depth of 3 gives four views. The
        // extra leaves hang below the deepest one and take no part in constraints.
        std::vector<std::shared_ptr<View>> chain { leaving };
        for (std::size_t level = 0; level < c.depth; ++level)
            chain.push_back(child(*chain.back()));
        for (std::size_t leaf = 0; leaf < c.leaves; ++leaf)
            child(*chain.back());
        View& deepest = *chain.back();
        std::shared_ptr<LayoutGuide> guide;
        LayoutConstraintList constraints;
        // Starts with the view's own anchor; the guide cases replace it, so the code after the
        // switch is the same for all.
        std::shared_ptr<LayoutXAxisAnchor> leading = deepest.leadingAnchor();
        switch (c.item) {
        case Item::view:
            break;
        case Item::guide:
            guide = LayoutGuide::create();
            deepest.addLayoutGuide(guide);
            leading = guide->leadingAnchor();
            break;
        case Item::safeArea:
            leading = deepest.safeAreaLayoutGuide()->leadingAnchor();
            break;
        }
        auto crossing = leading->constraintEqualTo(*root->leadingAnchor(), 5);
        // At depth 0 the deepest view is the leaving one, and its top cannot be tied to itself, so
        // a fixed height serves as the inside constraint.
        auto inside = chain.size() > 1 ? deepest.topAnchor()->constraintEqualTo(*leaving->topAnchor(), 3)
                                       : leaving->heightAnchor()->constraintEqualToConstant(3);
        LayoutConstraint::activate({ crossing, inside });
        // A pass runs before the removal, so the constraints are dropped from a layout already in
        // use.
        layout();
        leaving->removeFromSuperview();
        EXPECT_FALSE(crossing->isActive());
        EXPECT_TRUE(inside->isActive());
        // The inside constraint is still active in the detached tree. It and the guide are taken
        // out by hand so that the case ends with nothing installed.
        LayoutConstraint::deactivate({ inside });
        if (guide)
            deepest.removeLayoutGuide(guide);
    }
}

TEST_F(ConstraintLayoutTest, ItemsThatGoAwayLeaveNothingBehind)
{
    // Declared outside the block so that the constraints outlive the views they join.
    auto kept = LayoutConstraintList {};
    {
        auto a = child(*root);
        auto b = child(*a);
        kept = { b->leadingAnchor()->constraintEqualTo(*a->leadingAnchor()),
            a->widthAnchor()->constraintEqualTo(*root->widthAnchor()),
            b->topAnchor()->constraintEqualTo(*a->safeAreaLayoutGuide()->topAnchor()) };
        LayoutConstraint::activate(kept);
        layout();
        a->removeFromSuperview();
    }
    // They end in two ways: the one to the root crosses the tree and goes with the removal, while
    // the other two lie inside and go only when the views themselves are destroyed.
    for (const auto& constraint : kept) {
        EXPECT_FALSE(constraint->isActive());
        EXPECT_EQ(constraint->firstItem(), nullptr) << "the anchor outlives its item as a name only";
    }
}

} // namespace

TEST_F(ConstraintLayoutTest, RefusedConstraintsAreTriedAgainInTheOrderTheyWereActivated)
{
    struct Case {
        const char* name;
        std::vector<double> refusedWidths; // activated in this order after the held width of 10
        // In the first row, 10 leaves and 20 is tried before 30, so 20 is taken and 30 refused
        // again; once 20 leaves, 30 gets in. The second row swaps them to show that neither size
        // nor creation of a smaller value matters.
        std::vector<double> widthsAsEachLeaves; // the held one leaves, then each that got in
    } cases[] = {
        { "20 before 30", { 20, 30 }, { 20, 30 } },
        { "30 before 20", { 30, 20 }, { 30, 20 } },
        { "three", { 40, 20, 30 }, { 40, 20, 30 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = child(*root);
        LayoutConstraint::activate({ a->leadingAnchor()->constraintEqualTo(*root->leadingAnchor()),
            a->topAnchor()->constraintEqualTo(*root->topAnchor()),
            a->heightAnchor()->constraintEqualToConstant(10) });
        auto held = a->widthAnchor()->constraintEqualToConstant(10);
        // Activated before the others, so each of them conflicts with it and is refused.
        held->setActive(true);
        LayoutConstraintList refused;
        for (double width : c.refusedWidths) {
            refused.push_back(a->widthAnchor()->constraintEqualToConstant(width));
            refused.back()->setActive(true);
        }
        layout();
        EXPECT_EQ(a->frame().size.width, 10);
        auto leaving = held;
        for (double expected : c.widthsAsEachLeaves) {
            leaving->setActive(false);
            layout();
            EXPECT_EQ(a->frame().size.width, expected);
            // Finds the constraint now in force by its constant, to switch it off in the next
            // round. Widths within a row must therefore differ.
            auto found = std::find_if(refused.begin(), refused.end(),
                [&](const auto& constraint) { return constraint->constant() == expected; });
            ASSERT_NE(found, refused.end());
            leaving = *found;
        }
        a->removeFromSuperview();
    }
}

TEST_F(ConstraintLayoutTest, APassPlacesWhatMovedAndPutsBackFramesSetFromOutside)
{
    std::vector<std::shared_ptr<View>> views;
    LayoutConstraintList tops;
    for (int i = 0; i < 20; ++i) {
        auto view = child(*root);
        tops.push_back(view->topAnchor()->constraintEqualTo(*root->topAnchor(), 10.0 * i));
        LayoutConstraint::activate(
            { tops.back(), view->leadingAnchor()->constraintEqualTo(*root->leadingAnchor(), 5),
                view->widthAnchor()->constraintEqualToConstant(30),
                view->heightAnchor()->constraintEqualToConstant(8) });
        views.push_back(std::move(view));
    }
    layout();
    // Only one of twenty views changes, so the other nineteen must come through the pass with
    // their frames as they were.
    tops[7]->setConstant(300);
    layout();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(views[i]->frame(), (Rect { 5, i == 7 ? 300.0 : 10.0 * i, 30, 8 })) << i;

    // A frame set by hand holds until the container is laid out again.
    views[3]->setFrame({ 100, 100, 1, 1 });
    // A position names the centre, so a view of 30 by 8 lands at 200 - 15 = 185 and 200 - 4 = 196.
    views[4]->layer()->setPosition({ 200, 200 });
    layout();
    EXPECT_EQ(views[3]->frame(), (Rect { 100, 100, 1, 1 }));
    EXPECT_EQ(views[4]->frame(), (Rect { 185, 196, 30, 8 }));
    // A new constant makes the container lay out again, and that pass resets views 3 and 4
    // although their own constraints did not change.
    tops[7]->setConstant(310);
    layout();
    EXPECT_EQ(views[7]->frame(), (Rect { 5, 310, 30, 8 }));
    EXPECT_EQ(views[3]->frame(), (Rect { 5, 30, 30, 8 })) << "the container's pass puts it back";
    EXPECT_EQ(views[4]->frame(), (Rect { 5, 40, 30, 8 }));
}

TEST_F(ConstraintLayoutTest, ConstraintsFollowEveryWayATranslatingViewMoves)
{
    struct Case {
        const char* name;
        std::function<void(View&)> move;
        // The expected frame: 5 below the moved view's bottom, with its left edge and width, and a
        // height of 20.
        Rect follower;
    } cases[] = {
        { "frame",
            [](View& v) {
                v.setFrame({ 40, 50, 100, 50 });
            },
            { 40, 105, 100, 20 } },
        { "centre",
            [](View& v) {
                // Centred on 100 the view spans 50 to 150 across and 75 to 125 down, so the
                // follower's top is 130.
                v.setCenter({ 100, 100 });
            },
            { 50, 130, 100, 20 } },
        { "bounds",
            [](View& v) {
                // The centre stays at (70, 55), so a width of 60 moves the left edge to 40 while
                // the bottom remains at 80.
                v.setBounds({ 0, 0, 60, 50 });
            },
            { 40, 85, 60, 20 } },
        { "layer position",
            [](View& v) {
                v.layer()->setPosition({ 90, 65 });
            },
            { 40, 95, 100, 20 } },
        { "anchor point",
            [](View& v) {
                // The position (70, 55) stays but now names the top left corner, so the view
                // shifts and its bottom is at 105.
                v.layer()->setAnchorPoint({ 0, 0 });
            },
            { 70, 110, 100, 20 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fixed = View::create({ 20, 30, 100, 50 });
        root->addSubview(fixed);
        auto follower = child(*root);
        LayoutConstraint::activate({ follower->topAnchor()->constraintEqualTo(*fixed->bottomAnchor(), 5),
            follower->leadingAnchor()->constraintEqualTo(*fixed->leadingAnchor()),
            follower->widthAnchor()->constraintEqualTo(*fixed->widthAnchor()),
            follower->heightAnchor()->constraintEqualToConstant(20) });
        layout();
        EXPECT_EQ(follower->frame(), (Rect { 20, 85, 100, 20 }));
        c.move(*fixed);
        // Marks the container itself, so that its pass runs whichever way the view was moved.
        root->setNeedsLayout();
        layout();
        EXPECT_EQ(follower->frame(), c.follower);
        // Both views leave, so the next case starts with an empty root.
        fixed->removeFromSuperview();
        follower->removeFromSuperview();
    }
}
