/*
 * Checks a vocabulary of layout helpers that turn views, guides, insets and relations into
 * constraints. Most tests build constraints on a parent, a child and a sibling from the shared
 * fixture and read back anchors, relation, constant and active state. One table runs every listed
 * operation through valid and out-of-range relations, which fixes where a relation is flipped and
 * where it is kept. Further tests cover pins without a superview, the reports made off the main
 * thread, and whole trees whose solved frames are compared with numbers.
 */
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/GeometryPrinting.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreUI/Layout/AnchorPins.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using UIKit::EdgeInsets;
using UIKit::LayoutAnchor;
using UIKit::LayoutConstraint;
using UIKit::LayoutGuide;
using UIKit::LayoutPriority;
using UIKit::LayoutRelation;
using UIKit::View;
using namespace QVFrameworkCoreUI;

namespace {

constexpr auto less = LayoutRelation::lessThanOrEqual;
constexpr auto equal = LayoutRelation::equal;
constexpr auto greater = LayoutRelation::greaterThanOrEqual;
// Passes the integer through unchanged, so tests can hand over relations that match none of the
// three named above. The helpers are expected to read such values as equal.
constexpr LayoutRelation outOfRange(int value)
{
    return static_cast<LayoutRelation>(value);
}

// first relation second (+ constant), as a text that names the anchors by role.
struct Expected {
    // Anchors are compared by address, so a constraint on the right kind of edge but of another
    // view or guide still fails. A null second anchor stands for a constraint against a plain
    // constant.
    const LayoutAnchor* first;
    LayoutRelation relation;
    const LayoutAnchor* second;
    double constant;
};

// The ASSERT on a null constraint returns from this helper only, which keeps the lines below from
// dereferencing it; the calling test goes on. Each check prints the constraint's description,
// because the helper's own line does not tell which call failed.
void expectConstraint(const Constraint& constraint, const Expected& expected)
{
    ASSERT_TRUE(constraint);
    EXPECT_EQ(constraint->firstAnchor().get(), expected.first) << constraint->description();
    EXPECT_EQ(constraint->relation(), expected.relation) << constraint->description();
    EXPECT_EQ(constraint->secondAnchor().get(), expected.second) << constraint->description();
    EXPECT_EQ(constraint->constant(), expected.constant) << constraint->description();
}

// Holds a 400 x 800 parent with safe area insets in the order top, leading, bottom, trailing. That
// puts the safe area at x 10 to 380 and y 50 to 770, numbers that the frame checks further down
// depend on.
struct AnchorLayoutTest : ::testing::Test {
    void SetUp() override
    {
        parent = View::create({ 0, 0, 400, 800 });
        parent->setSafeAreaInsets({ 50, 10, 30, 20 });
        self = View::create();
        // With the flag on, the child's empty frame would be turned into constraints that compete
        // with the pins under test. The sibling keeps its flag, so a later check can show that
        // pinning against a view leaves that flag alone.
        self->setTranslatesAutoresizingMaskIntoConstraints(false);
        parent->addSubview(self);
        sibling = View::create({ 100, 100, 50, 50 });
        parent->addSubview(sibling);
    }
    std::shared_ptr<View> parent, self, sibling;
    // Pins made only to read them back may conflict once active; that is not what these tests see.
    Testing::DiagnosticsCapture<UIKit::LayoutConstraintReport> constraintReports;
};

TEST(AnchorLayoutValues, EdgesRelationsAndTheRelationsAround)
{
    // Each edge is one bit, so sets are sums: vertical is 1 + 4 = 5, horizontal is 2 + 8 = 10 and
    // all four give 15. New edges would have to keep to unused bits.
    EXPECT_EQ(Edge::none.rawValue, 0);
    EXPECT_EQ(Edge::top.rawValue, 1);
    EXPECT_EQ(Edge::leading.rawValue, 2);
    EXPECT_EQ(Edge::bottom.rawValue, 4);
    EXPECT_EQ(Edge::trailing.rawValue, 8);
    EXPECT_EQ(Edge::vertical, (Edge { Edge::top, Edge::bottom }));
    EXPECT_EQ(Edge::vertical.rawValue, 5);
    EXPECT_EQ(Edge::horizontal, (Edge { Edge::leading, Edge::trailing }));
    EXPECT_EQ(Edge::horizontal.rawValue, 10);
    EXPECT_EQ(Edge::all.rawValue, 15);

    struct Case {
        LayoutRelation relation, flipped;
    };
    // Flipping swaps the two inequalities and leaves equal alone. A value outside the three, such
    // as 7 or -2, comes back as equal rather than unchanged.
    for (Case c : { Case { less, greater }, Case { greater, less }, Case { equal, equal },
             Case { outOfRange(7), equal }, Case { outOfRange(-2), equal } }) {
        SCOPED_TRACE(static_cast<int>(c.relation));
        EXPECT_EQ(flipped(c.relation), c.flipped);
    }

    // A single relation fills all four sides.
    EXPECT_EQ(RelationsAround(less), RelationsAround(less, less, less, less));
    EXPECT_EQ(RelationsAround::allLessThanOrEqual, RelationsAround(less));
    EXPECT_EQ(RelationsAround::allEqual, RelationsAround(equal));
    EXPECT_EQ(RelationsAround::allGreaterThanOrEqual, RelationsAround(greater));
    using A = RelationsAround::Attribute;
    // Sides missing from the literal default to equal. The comparison also shows that bottom is
    // the fourth constructor argument, while the lists returned by the edge pins hold bottom third
    // and trailing last; mixing up the two orders would swap these sides.
    auto onlyBottom = relationsAroundWithDictionaryLiteral({ { A::bottom, greater } });
    EXPECT_EQ(onlyBottom, RelationsAround(equal, equal, equal, greater));
    // A repeated key is accepted: top is given as less and then as greater, and greater stays.
    // Leading is not named and so stays equal.
    auto twice = relationsAroundWithDictionaryLiteral(
        { { A::top, less }, { A::trailing, greater }, { A::top, greater } });
    EXPECT_EQ(twice.top(), greater) << "the later entry wins";
    EXPECT_EQ(twice.trailing(), greater);
    EXPECT_EQ(twice.leading(), equal);
    EXPECT_EQ(relationsAroundWithDictionaryLiteral({}), RelationsAround::allEqual);

    EXPECT_EQ(Swift::rawValue(A::top), "top");
    EXPECT_EQ(Swift::rawValue(A::bottom), "bottom");
    EXPECT_EQ(Swift::rawValue(A::leading), "leading");
    EXPECT_EQ(Swift::rawValue(A::trailing), "trailing");
    // The lookup matches the raw text exactly, so a capital letter or an unknown word gives no
    // value instead of a nearest match.
    EXPECT_EQ(Swift::fromRaw<A>("trailing"), A::trailing);
    EXPECT_EQ(Swift::fromRaw<A>("Top"), std::nullopt);
    EXPECT_EQ(Swift::fromRaw<A>("left"), std::nullopt);
}

// Every operation that takes a relation, with the value it is given: -1, 0 and 1 build those
// relations (flipped where the operation flips), any other value builds equal.
TEST_F(AnchorLayoutTest, RelationValuesThroughEveryOperationThatTakesOne)
{
    // The guide needs an owning view before the table reaches its superview pin, because without
    // one that pin returns null and the loop would dereference it.
    auto guide = LayoutGuide::create();
    parent->addLayoutGuide(guide);
    using Build = std::function<ConstraintList(LayoutRelation)>;
    // Wraps a single constraint in a list, so operations that return one and those that return
    // several go through the same loop.
    auto one = [](Constraint constraint) { return ConstraintList { std::move(constraint) }; };
    struct Case {
        const char* name;
        Build build;
        // Listed in the order in which the operation returns its constraints; the length doubles
        // as the expected count.
        std::vector<bool> flips; // per constraint
    };
    View& s = *self;
    View& p = *parent;
    View& o = *sibling;
    // The pattern to keep: forms that take one relation flip it for bottom and trailing when
    // pinning to a container, so that less means at most that much inset on every side. Forms that
    // take a relation per side apply each as given, and so do the sibling pins above, below, next
    // to and before, even where their first anchor is bottom or trailing.
    const Case cases[] = {
        { "constraint x",
            [&](LayoutRelation r) { return one(constraint(*s.leadingAnchor(), *p.leadingAnchor(), 1, r)); },
            { false } },
        { "constraint y",
            [&](LayoutRelation r) { return one(constraint(*s.topAnchor(), *p.topAnchor(), 1, r)); },
            { false } },
        { "constraint dimension",
            [&](LayoutRelation r) { return one(constraint(*s.widthAnchor(), *p.widthAnchor(), 2, 1, r)); },
            { false } },
        { "constraintToConstant",
            [&](LayoutRelation r) { return one(constraintToConstant(*s.widthAnchor(), 1, r)); }, { false } },
        { "pinTop", [&](LayoutRelation r) { return one(pinTop(s, p, 1, r)); }, { false } },
        { "pinLeading", [&](LayoutRelation r) { return one(pinLeading(s, p, 1, r)); }, { false } },
        { "pinBottom", [&](LayoutRelation r) { return one(pinBottom(s, p, 1, r)); }, { true } },
        { "pinTrailing", [&](LayoutRelation r) { return one(pinTrailing(s, p, 1, r)); }, { true } },
        { "pinTop area", [&](LayoutRelation r) { return one(pinTop(s, p, 1, LayoutAreaType::safeArea, r)); },
            { false } },
        { "pinLeading area",
            [&](LayoutRelation r) { return one(pinLeading(s, p, 1, LayoutAreaType::safeArea, r)); },
            { false } },
        { "pinBottom area",
            [&](LayoutRelation r) { return one(pinBottom(s, p, 1, LayoutAreaType::safeArea, r)); },
            { true } },
        { "pinTrailing area",
            [&](LayoutRelation r) { return one(pinTrailing(s, p, 1, LayoutAreaType::safeArea, r)); },
            { true } },
        { "pinWidth with", [&](LayoutRelation r) { return one(pinWidth(s, p, 1, 0, r)); }, { false } },
        { "pinHeight with", [&](LayoutRelation r) { return one(pinHeight(s, p, 1, 0, r)); }, { false } },
        { "pinWidth area",
            [&](LayoutRelation r) { return one(pinWidth(s, p, 1, 0, LayoutAreaType::layoutMargins, r)); },
            { false } },
        { "pinHeight area",
            [&](LayoutRelation r) { return one(pinHeight(s, p, 1, 0, LayoutAreaType::layoutMargins, r)); },
            { false } },
        { "pinWidth constant", [&](LayoutRelation r) { return one(pinWidth(s, 10, r)); }, { false } },
        { "pinHeight constant", [&](LayoutRelation r) { return one(pinHeight(s, 10, r)); }, { false } },
        { "pinSize",
            [&](LayoutRelation r) {
                // Returns width and then height; neither is an inset from an edge, so neither
                // flips.
                return pinSize(s, Size { 1, 2 }, r);
            },
            { false, false } },
        { "pinSingleSize", [&](LayoutRelation r) { return pinSingleSize(s, 3, r); }, { false, false } },
        { "pinEdges relation", [&](LayoutRelation r) { return pinEdges(s, p, EdgeInsets {}, Edge::none, r); },
            { false, false, true, true } },
        { "pinEdges relations",
            [&](LayoutRelation r) { return pinEdges(s, p, EdgeInsets {}, Edge::none, RelationsAround(r)); },
            { false, false, false, false } },
        { "pinEdges area relation",
            [&](LayoutRelation r) {
                return pinEdges(s, p, EdgeInsets {}, LayoutAreaType::safeArea, Edge::none, r);
            },
            { false, false, true, true } },
        { "pinEdges area relations",
            [&](LayoutRelation r) {
                // Differs from the case before only in the type of the last argument, and that
                // alone decides whether bottom and trailing flip.
                return pinEdges(
                    s, p, EdgeInsets {}, LayoutAreaType::safeArea, Edge::none, RelationsAround(r));
            },
            { false, false, false, false } },
        { "pinEdgesVertical",
            [&](LayoutRelation r) { return pinEdgesVertical(s, p, 1, LayoutAreaType::default_, r); },
            { false, true } },
        { "pinEdgesHorizontal",
            [&](LayoutRelation r) { return pinEdgesHorizontal(s, p, 1, LayoutAreaType::default_, r); },
            { false, true } },
        { "pinLeadingTop",
            [&](LayoutRelation r) { return pinLeadingTop(s, p, EdgeInsets {}, LayoutAreaType::default_, r); },
            { false, false } },
        { "pinTrailingTop",
            [&](LayoutRelation r) {
                // Trailing comes second in the returned list, after top, so only the second entry
                // flips.
                return pinTrailingTop(s, p, EdgeInsets {}, LayoutAreaType::default_, r);
            },
            { false, true } },
        { "pinAbove", [&](LayoutRelation r) { return one(pinAbove(s, o, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinBelow", [&](LayoutRelation r) { return one(pinBelow(s, o, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinNextTo", [&](LayoutRelation r) { return one(pinNextTo(s, o, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinBefore", [&](LayoutRelation r) { return one(pinBefore(s, o, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinTopToSuperview",
            [&](LayoutRelation r) { return one(pinTopToSuperview(s, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinLeadingToSuperview",
            [&](LayoutRelation r) { return one(pinLeadingToSuperview(s, 1, LayoutAreaType::default_, r)); },
            { false } },
        { "pinTrailingToSuperview",
            [&](LayoutRelation r) { return one(pinTrailingToSuperview(s, 1, LayoutAreaType::default_, r)); },
            { true } },
        { "pinBottomToSuperview",
            [&](LayoutRelation r) { return one(pinBottomToSuperview(s, 1, LayoutAreaType::default_, r)); },
            { true } },
        { "pinWidthToSuperView",
            [&](LayoutRelation r) { return one(pinWidthToSuperView(s, 1, 0, LayoutAreaType::default_, r)); },
            { false } },
        { "pinHeightToSuperView",
            [&](LayoutRelation r) { return one(pinHeightToSuperView(s, 1, 0, LayoutAreaType::default_, r)); },
            { false } },
        { "pinEdgesToSuperview relation",
            [&](LayoutRelation r) {
                return pinEdgesToSuperview(s, EdgeInsets {}, LayoutAreaType::default_, Edge::none, r);
            },
            { false, false, true, true } },
        { "pinEdgesToSuperview relations",
            [&](LayoutRelation r) {
                return pinEdgesToSuperview(
                    s, EdgeInsets {}, LayoutAreaType::default_, Edge::none, RelationsAround(r));
            },
            { false, false, false, false } },
        { "pinEdgesVerticalToSuperview",
            [&](LayoutRelation r) { return pinEdgesVerticalToSuperview(s, 1, LayoutAreaType::default_, r); },
            { false, true } },
        { "pinEdgesHorizontalToSuperview",
            [&](LayoutRelation r) {
                return pinEdgesHorizontalToSuperview(s, 1, LayoutAreaType::default_, r);
            },
            { false, true } },
        { "pinLeadingTopToSuperview",
            [&](LayoutRelation r) {
                return pinLeadingTopToSuperview(s, EdgeInsets {}, LayoutAreaType::default_, r);
            },
            { false, false } },
        { "pinTrailingTopToSuperview",
            [&](LayoutRelation r) {
                return pinTrailingTopToSuperview(s, EdgeInsets {}, LayoutAreaType::default_, r);
            },
            { false, true } },
        { "pin on a guide",
            [&](LayoutRelation r) {
                // The first item here is a guide instead of a view; its superview is the view that
                // owns it, and bottom flips in the same way.
                return one(pinBottomToSuperview(*guide, 1, LayoutAreaType::default_, r));
            },
            { true } },
    };
    struct Value {
        LayoutRelation given, built;
    };
    // Pairs the relation handed in with the one a constraint should carry before any flip. The
    // extremes of int are included so that a conversion by arithmetic or by table index would show
    // up.
    const Value values[] = { { less, less }, { equal, equal }, { greater, greater }, { outOfRange(3), equal },
        { outOfRange(5), equal }, { outOfRange(-7), equal },
        { outOfRange(std::numeric_limits<int>::max()), equal },
        { outOfRange(std::numeric_limits<int>::min()), equal } };
    for (const auto& c : cases) {
        for (Value value : values) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(static_cast<int>(value.given)));
            auto constraints = c.build(value.given);
            // Must stop on a mismatch, since the loop below indexes the flips by the number of
            // constraints. For a flipping entry such as pinBottom, less is expected back as
            // greater, while an out-of-range 3 becomes equal and stays equal when flipped.
            ASSERT_EQ(constraints.size(), c.flips.size());
            for (std::size_t i = 0; i < constraints.size(); ++i)
                EXPECT_EQ(constraints[i]->relation(), c.flips[i] ? flipped(value.built) : value.built) << i;
            // Takes this round's constraints off the views before the next one; otherwise hundreds
            // of contradictory pins would pile up on the same three views.
            LayoutConstraint::deactivate(constraints);
        }
    }
    EXPECT_TRUE(self->translatesAutoresizingMaskIntoConstraints() == false);
    EXPECT_TRUE(sibling->translatesAutoresizingMaskIntoConstraints()) << "no pin changes it";
}

TEST_F(AnchorLayoutTest, BuildersReturnInactiveConstraintsAndSwitchesReturnWhatTheyGot)
{
    // Building alone installs nothing: the constraint stays inactive until a switch is applied,
    // unlike the pins, which activate unless told otherwise.
    auto built = constraint(*self->leadingAnchor(), *parent->leadingAnchor(), 4, outOfRange(5));
    expectConstraint(built, { self->leadingAnchor().get(), equal, parent->leadingAnchor().get(), 4 });
    EXPECT_FALSE(built->isActive());
    auto sized = constraint(*self->widthAnchor(), *parent->widthAnchor(), 0.5, 3, less);
    EXPECT_EQ(sized->multiplier(), 0.5);
    EXPECT_FALSE(sized->isActive());

    // Each switch hands back the same constraint it was given, so calls can be nested, as the tree
    // test does with setPriority inside activate.
    EXPECT_EQ(activate(built), built);
    EXPECT_TRUE(built->isActive());
    EXPECT_EQ(deactivate(built), built);
    EXPECT_FALSE(built->isActive());
    EXPECT_EQ(setActive(built, true), built);
    EXPECT_TRUE(built->isActive());
    EXPECT_EQ(setIdentifier(built, "lead"), built);
    EXPECT_EQ(built->identifier(), "lead");
    EXPECT_EQ(setPriority(built, LayoutPriority(750)), built);
    EXPECT_EQ(built->priority(), LayoutPriority(750));
    // The float overload must act like the wrapped priority; 251 replaces the 750 set just before,
    // so a call that did nothing would be noticed.
    EXPECT_EQ(setPriority(built, 251.0f), built);
    EXPECT_EQ(built->priority(), LayoutPriority(251));

    ConstraintList list { built, sized };
    // Comparing addresses shows that the list forms return the caller's own list and not a copy.
    // The result is therefore only usable for as long as that list lives.
    EXPECT_EQ(&activateConstraints(list), &list);
    EXPECT_TRUE(sized->isActive());
    EXPECT_EQ(&deactivateConstraints(list), &list);
    EXPECT_FALSE(built->isActive() || sized->isActive());
    EXPECT_EQ(&setActive(list, true), &list);
    EXPECT_TRUE(built->isActive() && sized->isActive());
    EXPECT_EQ(&setAutoLayoutIdentifiers(list, "pair"), &list);
    EXPECT_EQ(sized->identifier(), "pair");
    EXPECT_EQ(&setAutoLayoutPriority(list, LayoutPriority(500)), &list);
    // Uses 499 after 500 so that the read below can tell the float overload's effect from that of
    // the call before it.
    EXPECT_EQ(&setAutoLayoutPriority(list, 499.0f), &list);
    EXPECT_EQ(built->priority(), LayoutPriority(499));
    EXPECT_EQ(&setActive(list, false), &list);
    EXPECT_FALSE(built->isActive() || sized->isActive());
    // An empty list is valid input and comes back untouched.
    ConstraintList empty;
    EXPECT_EQ(&setActive(empty, true), &empty);
}

TEST_F(AnchorLayoutTest, EdgeFormulasExcludedEdgesAndTheFlipAsymmetry)
{
    // Four different values make a swapped side visible. Top and leading use the inset as it is,
    // while bottom and trailing negate it, because moving inward there means a smaller coordinate:
    // 3 becomes -3 and 4 becomes -4.
    EdgeInsets insets { 1, 2, 3, 4 };
    View& s = *self;
    View& p = *parent;
    auto edges = pinEdges(s, p, insets, Edge::none, RelationsAround::allEqual);
    ASSERT_EQ(edges.size(), 4u);
    expectConstraint(edges[0], { s.topAnchor().get(), equal, p.topAnchor().get(), 1 });
    expectConstraint(edges[1], { s.leadingAnchor().get(), equal, p.leadingAnchor().get(), 2 });
    expectConstraint(edges[2], { s.bottomAnchor().get(), equal, p.bottomAnchor().get(), -3 });
    expectConstraint(edges[3], { s.trailingAnchor().get(), equal, p.trailingAnchor().get(), -4 });
    // Left to its default, the last argument activates the pins; the calls below pass false to
    // only read what is built.
    EXPECT_TRUE(edges[0]->isActive());

    // Excluded edges and the first anchors that should remain. Excluded sides are left out without
    // a gap, so an index into the result depends on the set: with top excluded, entry 0 is
    // leading.
    struct Case {
        Edge exclude;
        std::vector<const LayoutAnchor*> firsts;
    };
    const Case cases[] = {
        { Edge::all, {} },
        { Edge::top, { s.leadingAnchor().get(), s.bottomAnchor().get(), s.trailingAnchor().get() } },
        { Edge { Edge::bottom, Edge::trailing }, { s.topAnchor().get(), s.leadingAnchor().get() } },
        { Edge::vertical, { s.leadingAnchor().get(), s.trailingAnchor().get() } },
        { Edge::horizontal, { s.topAnchor().get(), s.bottomAnchor().get() } },
        { Edge { Edge::leading, Edge::bottom }, { s.topAnchor().get(), s.trailingAnchor().get() } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exclude.rawValue);
        // Both forms, one relation and one per side, must skip the same edges and keep the same
        // order.
        for (bool single : { false, true }) {
            auto made = single ? pinEdges(s, p, insets, c.exclude, equal, false)
                               : pinEdges(s, p, insets, c.exclude, RelationsAround::allEqual, false);
            std::vector<const LayoutAnchor*> firsts;
            for (const auto& constraint : made)
                firsts.push_back(constraint->firstAnchor().get());
            EXPECT_EQ(firsts, c.firsts);
        }
    }

    // The core applies each relation as given; the one-relation form flips bottom and trailing.
    auto core = pinEdges(s, p, insets, Edge::none,
        relationsAroundWithDictionaryLiteral({ { RelationsAround::Attribute::bottom, less } }), false);
    EXPECT_EQ(core[2]->relation(), less);
    auto single = pinEdges(s, p, insets, Edge::none, less, false);
    EXPECT_EQ(single[0]->relation(), less);
    EXPECT_EQ(single[2]->relation(), greater);
    EXPECT_EQ(single[3]->relation(), greater);
    // Flip and negation work together: bottom >= parent bottom - 8 means at or below 792 in the
    // 800 high parent, which is an inset of at most 8, just what less asks for.
    expectConstraint(
        pinBottom(s, p, 8, less, false), { s.bottomAnchor().get(), greater, p.bottomAnchor().get(), -8 });
    expectConstraint(pinTrailing(s, p, 8, outOfRange(3), false),
        { s.trailingAnchor().get(), equal, p.trailingAnchor().get(), -8 });
    expectConstraint(
        pinTop(s, p, 8, outOfRange(3), false), { s.topAnchor().get(), equal, p.topAnchor().get(), 8 });

    // One spacing serves both sides and is negated for the second, giving 10 at the top and -10 at
    // the bottom.
    auto vertical = pinEdgesVertical(s, p, 10, LayoutAreaType::default_, equal);
    ASSERT_EQ(vertical.size(), 2u);
    expectConstraint(vertical[0], { s.topAnchor().get(), equal, p.topAnchor().get(), 10 });
    expectConstraint(vertical[1], { s.bottomAnchor().get(), equal, p.bottomAnchor().get(), -10 });
    auto horizontal = pinEdgesHorizontal(s, p, 6);
    expectConstraint(horizontal[1], { s.trailingAnchor().get(), equal, p.trailingAnchor().get(), -6 });

    View& o = *sibling;
    // With the sibling at 100, 100 and 50 x 50, these give trailing = 88, bottom <= 88, top <= 162
    // and leading >= 162. The gap always opens away from the sibling, so only before and above
    // negate it, and the relation is kept as given.
    expectConstraint(pinBefore(s, o, 12, LayoutAreaType::default_, equal, false),
        { s.trailingAnchor().get(), equal, o.leadingAnchor().get(), -12 });
    expectConstraint(pinAbove(s, o, 12, LayoutAreaType::default_, less, false),
        { s.bottomAnchor().get(), less, o.topAnchor().get(), -12 });
    expectConstraint(pinBelow(s, o, 12, LayoutAreaType::default_, less, false),
        { s.topAnchor().get(), less, o.bottomAnchor().get(), 12 });
    expectConstraint(pinNextTo(s, o, 12, LayoutAreaType::default_, greater, false),
        { s.leadingAnchor().get(), greater, o.trailingAnchor().get(), 12 });

    // Offsets from the centre keep their sign, since there is no inward side: the centre lands at
    // 203, 396 in the parent.
    auto center = pinCenter(s, p, Point { 3, -4 });
    ASSERT_EQ(center.size(), 2u);
    expectConstraint(center[0], { s.centerXAnchor().get(), equal, p.centerXAnchor().get(), 3 });
    expectConstraint(center[1], { s.centerYAnchor().get(), equal, p.centerYAnchor().get(), -4 });
    auto safe = p.safeAreaLayoutGuide();
    // Measured from the safe area, whose vertical centre is 410 and not the parent's 400, so the
    // offset of 2 gives 412.
    expectConstraint(pinCenterVertical(s, p, 2, LayoutAreaType::safeArea),
        { s.centerYAnchor().get(), equal, safe->centerYAnchor().get(), 2 });

    auto size = pinSize(s, Size { 30, 40 }, equal, false);
    ASSERT_EQ(size.size(), 2u);
    // A constant size has no second anchor, hence the null pointer.
    expectConstraint(size[0], { s.widthAnchor().get(), equal, nullptr, 30 });
    expectConstraint(size[1], { s.heightAnchor().get(), equal, nullptr, 40 });
    EXPECT_FALSE(size[0]->isActive() || size[1]->isActive());
    // The multiplier applies to the safe area's width of 370 before the constant is added: 0.5 *
    // 370 + 7 = 192 as the lower bound.
    auto width = pinWidth(s, p, 0.5, 7, LayoutAreaType::safeArea, greater, false);
    expectConstraint(width, { s.widthAnchor().get(), greater, safe->widthAnchor().get(), 7 });
    EXPECT_EQ(width->multiplier(), 0.5);
}

TEST_F(AnchorLayoutTest, LayoutAreasGuidesAndFindingConstraints)
{
    View& p = *parent;
    EXPECT_EQ(layoutArea(p, LayoutAreaType::safeArea), safeLayoutArea(p));
    EXPECT_NE(safeLayoutArea(p), defaultLayoutArea(p));
    EXPECT_EQ(layoutArea(p, LayoutAreaType::default_), LayoutArea(p));
    EXPECT_EQ(layoutMarginLayoutArea(p), LayoutArea(*p.layoutMarginsGuide()));
    EXPECT_EQ(readableContentLayoutArea(p), LayoutArea::ofLayoutAreaType(*p.readableContentGuide()));
    // For the default area the view itself is the guide. The cast only brings both pointers to the
    // same base type, so that their addresses can be compared.
    EXPECT_EQ(&contentGuide(p, LayoutAreaType::default_), static_cast<const UIKit::LayoutItem*>(&p));
    EXPECT_EQ(&contentGuide(p, LayoutAreaType::layoutMargins), p.layoutMarginsGuide().get());
    auto area = defaultLayoutArea(p);
    // The area is a value: replacing its width anchor changes this copy and neither the view nor a
    // freshly made area.
    area.setWidthAnchor(self->widthAnchor());
    EXPECT_NE(area, defaultLayoutArea(p)) << "equal only when all eight anchors are";
    EXPECT_EQ(area.topAnchor(), p.topAnchor());

    auto guide = LayoutGuide::create();
    // A guide has no superview until a view owns it, and from then on the owner takes that part.
    EXPECT_EQ(superview(*guide), nullptr);
    p.addLayoutGuide(guide);
    EXPECT_EQ(superview(*guide), parent);

    // Three constraints where self's top is first in one, second in another and absent from the
    // third, so the search must look at both sides and keep the list's order.
    auto a = constraint(*self->topAnchor(), *parent->topAnchor(), 0, equal);
    auto b = constraint(*sibling->bottomAnchor(), *self->topAnchor(), 0, equal);
    auto c = constraint(*sibling->leadingAnchor(), *parent->leadingAnchor(), 0, equal);
    ConstraintList list { a, b, c };
    EXPECT_EQ(constraintsContaining(list, *self->topAnchor()), (ConstraintList { a, b }))
        << "second anchor too";
    EXPECT_EQ(constraintsContaining(list, *parent->leadingAnchor()), ConstraintList { c });
    EXPECT_TRUE(constraintsContaining(list, *self->widthAnchor()).empty());
    // The cast passes the anchor as its base type, so the search must also work without knowing
    // its axis.
    EXPECT_TRUE(constraintsContaining(list, static_cast<const LayoutAnchor&>(*self->bottomAnchor())).empty());
}

TEST_F(AnchorLayoutTest, SuperviewPinsWithoutAParentMakeNothing)
{
    auto loose = View::create();
    auto guide = LayoutGuide::create();
    // Without a parent there is nothing to pin to: single pins return null and the list forms
    // return an empty list. Callers that may hold a detached view must check before using the
    // result.
    EXPECT_EQ(pinTopToSuperview(*loose), nullptr);
    EXPECT_EQ(pinWidthToSuperView(*loose), nullptr);
    EXPECT_EQ(pinHeightToSuperView(*guide), nullptr);
    EXPECT_EQ(pinCenterHorizontalToSuperview(*guide), nullptr);
    EXPECT_TRUE(pinEdgesToSuperview(
        *loose, EdgeInsets {}, LayoutAreaType::default_, Edge::none, RelationsAround::allEqual)
                    .empty());
    EXPECT_TRUE(pinCenterToSuperview(*loose).empty());
    EXPECT_TRUE(pinTrailingTopToSuperview(*guide).empty());
    EXPECT_TRUE(loose->constraints().empty());

    View& p = *parent;
    // The same guide that gave null above can be pinned once it has an owner, and the constraint
    // is installed on that owner.
    p.addLayoutGuide(guide);
    auto guided = pinLeadingToSuperview(*guide, 5);
    expectConstraint(guided, { guide->leadingAnchor().get(), equal, p.leadingAnchor().get(), 5 });
    EXPECT_EQ(guided->installedOn(), parent);

    auto safe = p.safeAreaLayoutGuide();
    auto edges = pinEdgesToSuperview(*self, EdgeInsets {}, LayoutAreaType::safeArea, Edge::none, equal);
    ASSERT_EQ(edges.size(), 4u);
    expectConstraint(edges[0], { self->topAnchor().get(), equal, safe->topAnchor().get(), 0 });
    expectConstraint(edges[1], { self->leadingAnchor().get(), equal, safe->leadingAnchor().get(), 0 });
    expectConstraint(edges[2], { self->bottomAnchor().get(), equal, safe->bottomAnchor().get(), 0 });
    expectConstraint(edges[3], { self->trailingAnchor().get(), equal, safe->trailingAnchor().get(), 0 });
    // The next pins ask for self's top at 1 in the parent, while these hold it at the safe area's
    // 50, so the old ones have to go first.
    LayoutConstraint::deactivate(edges);
    // Takes only the two insets it needs, top 1 and trailing 4, and ignores the leading and bottom
    // values.
    auto topTrailing = pinTrailingTopToSuperview(*self, EdgeInsets { 1, 2, 3, 4 });
    ASSERT_EQ(topTrailing.size(), 2u);
    expectConstraint(topTrailing[0], { self->topAnchor().get(), equal, p.topAnchor().get(), 1 });
    expectConstraint(topTrailing[1], { self->trailingAnchor().get(), equal, p.trailingAnchor().get(), -4 });
    auto leadingTop
        = pinLeadingTopToSuperview(*self, EdgeInsets { 1, 2, 3, 4 }, LayoutAreaType::default_, equal, false);
    expectConstraint(leadingTop[1], { self->leadingAnchor().get(), equal, p.leadingAnchor().get(), 2 });
    auto centre = pinCenter(*guide, p, Point { 1, 2 }, LayoutAreaType::safeArea, false);
    expectConstraint(centre[0], { guide->centerXAnchor().get(), equal, safe->centerXAnchor().get(), 1 });
}

TEST_F(AnchorLayoutTest, ViewCollectionsAndTheTranslationFlag)
{
    EXPECT_EQ(&disableTranslateAutoresizingMask(*sibling), sibling.get());
    EXPECT_FALSE(sibling->translatesAutoresizingMaskIntoConstraints());
    ViewList views { View::create(), View::create() };
    EXPECT_EQ(&disableTranslateAutoresizingMask(views), &views);
    EXPECT_FALSE(views[0]->translatesAutoresizingMaskIntoConstraints()
        || views[1]->translatesAutoresizingMaskIntoConstraints());
    // Adds the views in list order, so the subviews compare equal to the list itself.
    EXPECT_EQ(&add(views, *self), &views);
    EXPECT_EQ(self->subviews(), views);
}

TEST_F(AnchorLayoutTest, PerElementStepsCheckTheMainThreadWithTheirFiles)
{
    // Three constraints, two views and two literal entries give each group a count of its own: the
    // thread check runs once per element, not once per call.
    ConstraintList list { constraint(*self->topAnchor(), *parent->topAnchor(), 0, equal),
        constraint(*self->leadingAnchor(), *parent->leadingAnchor(), 0, equal),
        constraint(*self->widthAnchor(), *parent->widthAnchor(), 1, 0, equal) };
    ViewList views { View::create(), View::create() };
    auto holder = View::create();
    // Created after the setup, so the counts cover the thread's work only.
    Testing::MainActorReports reports;
    std::thread([&] {
        setAutoLayoutIdentifiers(list, "x");
        setAutoLayoutPriority(list, 500.0f);
        constraintsContaining(list, *self->topAnchor());
        disableTranslateAutoresizingMask(views);
        add(views, *holder);
        using A = RelationsAround::Attribute;
        relationsAroundWithDictionaryLiteral({ { A::top, less }, { A::bottom, less } });
        // No checks of their own:
        setIdentifier(list[0], "y");
        constraint(*self->topAnchor(), *parent->topAnchor(), 0, equal);
        flipped(less);
    }).join();
    // Identifiers, priority and search each visit three constraints, which makes 9. Clearing the
    // flag and adding visit two views each, which makes 4, and the literal has two entries. The
    // total of 15 then proves that the three calls without checks of their own added nothing.
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/Array+NSLayoutConstraint"), 9u);
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/Collection+AutoLayout"), 4u);
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/UIView+ConstraintRelationsAround"), 2u);
    EXPECT_EQ(reports.count(), 15u);
    reports.clear();
    setAutoLayoutIdentifiers(list, "main");
    EXPECT_EQ(reports.count(), 0u) << "on the main thread";
}

// Real trees, pinned with the vocabulary and laid out by the solver.
TEST_F(AnchorLayoutTest, PinnedTreesAreLaidOut)
{
    // The screen is shared by the whole process, so its scale outlives this test; the last line
    // sets it to 3.
    UIKit::Screen::main()->setScale(2);
    View& p = *parent; // 400 x 800, safe area insets 50, 10, 30, 20
    auto header = View::create();
    auto footer = View::create();
    auto body = View::create();
    auto icon = View::create();
    // The views need their superview before any superview pin, which would otherwise return null.
    // The inner call returns a reference to a temporary list; that is fine here because the
    // temporary lasts until the whole statement ends.
    add(disableTranslateAutoresizingMask(ViewList { header, body, footer }), p);
    disableTranslateAutoresizingMask(*icon);
    header->addSubview(icon);
    // Bottom is left out so that the fixed height of 60 decides it; pinning all four sides as well
    // would conflict.
    pinEdgesToSuperview(*header, EdgeInsets { 0, 0, 0, 0 }, LayoutAreaType::safeArea, Edge::bottom, equal);
    pinHeight(*header, 60);
    pinLeadingTopToSuperview(*icon, EdgeInsets { 8, 12, 0, 0 });
    pinSingleSize(*icon, 44);
    pinEdgesHorizontalToSuperview(*footer, 16, LayoutAreaType::layoutMargins);
    pinBottomToSuperview(*footer, 0, LayoutAreaType::safeArea);
    pinHeight(*footer, 50);
    pinBelow(*body, *header, 10);
    pinAbove(*body, *footer, 10);
    pinCenterHorizontalToSuperview(*body);
    // Caps the body at half the full parent width, 200 in portrait and 400 in landscape; the safe
    // area plays no part.
    pinWidthToSuperView(*body, 0.5, 0, LayoutAreaType::default_, less);
    // Built inactive so that it joins the layout already at low priority. As a required width, 300
    // would clash with the cap of 200; at 250 it gives way in portrait and holds once there is
    // room.
    activate(setPriority(pinWidth(*body, 300, equal, false), 250.0f));
    p.layoutIfNeeded();
    // Frames are relative to the superview, so the header starts at the safe area's 10, 50 and is
    // 400 - 10 - 20 = 370 wide, while the icon inside it sits at its plain insets, 12, 8.
    EXPECT_EQ(header->frame(), (Rect { 10, 50, 370, 60 }));
    EXPECT_EQ(icon->frame(), (Rect { 12, 8, 44, 44 }));
    // Leading is 10 for the safe area, 8 for the margin and 16 for the spacing, 34 in all;
    // trailing is 400 - 20 - 8 - 16 = 356, so the width is 322. The safe area ends at 770, which
    // puts the top at 720.
    EXPECT_EQ(footer->frame(), (Rect { 34, 720, 322, 50 })) << "margins inside the safe area";
    // Runs from 60 + 50 + 10 = 120 to 720 - 10 = 710, hence 590 high. The cap holds the width at
    // 200, centred on the parent's 200.
    EXPECT_EQ(body->frame(), (Rect { 100, 120, 200, 590 }));

    // Turns the parent to landscape without touching a constraint, so the same pins have to give
    // the new frames.
    p.setFrame({ 0, 0, 800, 400 });
    p.setSafeAreaInsets({ 0, 44, 21, 44 });
    p.layoutIfNeeded();
    EXPECT_EQ(header->frame(), (Rect { 44, 0, 712, 60 }));
    EXPECT_EQ(footer->frame(), (Rect { 68, 329, 664, 50 }));
    // The cap is now 400, so the wished width of 300 is met and centred on 400. Top is 60 + 10 =
    // 70 and bottom 329 - 10 = 319, hence 249 high.
    EXPECT_EQ(body->frame(), (Rect { 250, 70, 300, 249 }));
    UIKit::Screen::main()->setScale(3);
}

} // namespace
