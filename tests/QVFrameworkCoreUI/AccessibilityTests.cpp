/*
 * Checks one accessibility description, AXInfo, on both UI layers. On the UIKit side it is written
 * into an object's properties, where absent texts clear old ones and trait helpers edit the bit
 * mask; on the declarative side it wraps a view in modifiers, and the tests read the resulting
 * elements from a ViewGraph. Both sides keep an absent text apart from an empty one. The closing
 * test follows view identity and appearance counts across updates, because a conditional label
 * swaps the whole subtree.
 */
#include "Platform/SwiftUI/ViewGraph.h"
#include "Platform/SwiftUI/Views.h"
#include "Platform/UIKit/Views/View.h"
#include "QVFrameworkCoreUI/Accessibility/Accessible.h"
#include "QVFrameworkCoreUI/Accessibility/DeclarativeAccessibility.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace QVFrameworkCoreUI;
using SwiftUI::AccessibilityElement;
using SwiftUI::AnyView;
using SwiftUI::Text;
using SwiftUI::ViewGraph;
using Traits = SwiftUI::AccessibilityTraits;
namespace Mask = UIKit::AccessibilityTrait;

namespace {

// A conformer that counts how often the trait mask is read and written.
class CountingAccessible : public UIKit::AccessibilityAttributes {
public:
    UIKit::AccessibilityTraits accessibilityTraits() const
    {
        ++reads;
        return UIKit::AccessibilityAttributes::accessibilityTraits();
    }
    void setAccessibilityTraits(UIKit::AccessibilityTraits traits)
    {
        ++writes;
        UIKit::AccessibilityAttributes::setAccessibilityTraits(traits);
    }
    // Mutable because the const getter has to count its calls.
    mutable int reads = 0;
    int writes = 0;
};
// Checked at compile time, so a change to Accessible that shuts out either type breaks the build
// before a test runs.
static_assert(Accessible<CountingAccessible>);
static_assert(Accessible<UIKit::View>);

std::vector<AccessibilityElement> elementsOf(const AnyView& view)
{
    return ViewGraph(view, { 400, 400 }).accessibilityElements();
}

// Takes the traits right after the label so that tests can omit value and hint; the returned
// element is filled in the order label, value, hint, traits. The last field is left empty to match
// what withoutIdentities returns.
AccessibilityElement element(std::optional<std::string> label, Traits traits,
    std::optional<std::string> value = std::nullopt, std::optional<std::string> hint = std::nullopt)
{
    return { std::move(label), std::move(value), std::move(hint), traits, {} };
}

// Identities are the graph's business; these tests compare what an element says.
std::vector<AccessibilityElement> withoutIdentities(std::vector<AccessibilityElement> elements)
{
    for (auto& e : elements)
        e.identity.clear();
    return elements;
}

} // namespace

TEST(AXInfo, TraitsAreTheUnionInEitherFormAndOrder)
{
    AXInfo listed("Play", { AXTraits::button(), AXTraits::selected() });
    // Each AXTraits value carries a UIKit mask and a declarative set, and combining two of them
    // has to merge both.
    EXPECT_EQ(listed.traits().uiKit, Mask::button | Mask::selected);
    EXPECT_EQ(listed.traits().declarativeUI, Traits::isButton().unionWith(Traits::isSelected()));
    EXPECT_EQ(AXInfo("Play", std::vector { AXTraits::button(), AXTraits::selected() }), listed);
    EXPECT_EQ(AXInfo("Play", { AXTraits::selected(), AXTraits::button() }), listed);
    EXPECT_EQ(AXInfo("Play").traits(), AXTraits::none());
    EXPECT_EQ(AXInfo("Play", std::vector<AXTraits> {}).traits(), AXTraits::none());
    // Comparing addresses shows that repeated calls return one shared object and not equal copies.
    EXPECT_EQ(&AXTraits::button(), &AXTraits::button()); // made once
}

TEST(AXInfo, AnAbsentTextDiffersFromAnEmptyOne)
{
    struct Case {
        const char* name;
        AXInfo a;
        AXInfo b;
        // Past the first row, each pair differs in a single field, so a comparison that skipped
        // value, hint, traits or the element flag would fail exactly one named row.
        bool equal;
    } cases[] = {
        { "same", AXInfo("A", { AXTraits::link() }, "1", "h"), AXInfo("A", { AXTraits::link() }, "1", "h"),
            true },
        { "value absent vs empty", AXInfo("A", {}, std::nullopt), AXInfo("A", {}, ""), false },
        { "hint absent vs empty", AXInfo("A", {}, std::nullopt, std::nullopt),
            AXInfo("A", {}, std::nullopt, ""), false },
        { "traits", AXInfo("A", { AXTraits::image() }), AXInfo("A", { AXTraits::header() }), false },
        { "flag", AXInfo("A", {}, std::nullopt, std::nullopt, true),
            AXInfo("A", {}, std::nullopt, std::nullopt, false), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(AccessibleView, ConfigureReplacesTheWholeMaskAndClearsAbsentTexts)
{
    // Fills in stale values first, so the test can tell a property that was cleared from one that
    // was never set.
    auto view = UIKit::View::create();
    view->setAccessibilityHint("old hint");
    view->setAccessibilityValue("old value");
    view->setAccessibilityTraits(Mask::header);
    view->setAccessibilityIdentifier("id");
    view->setAccessibilityLanguage("de");
    view->setAccessibilityElementsHidden(true);

    configureAX(*view, AXInfo("Play", { AXTraits::button() }, std::nullopt, std::nullopt, true));

    EXPECT_TRUE(view->isAccessibilityElement());
    EXPECT_EQ(view->accessibilityLabel(), "Play");
    EXPECT_EQ(view->accessibilityHint(), std::nullopt);
    EXPECT_EQ(view->accessibilityValue(), std::nullopt);
    EXPECT_EQ(view->accessibilityTraits(), Mask::button); // the header trait is not kept
    // Left alone:
    EXPECT_EQ(view->accessibilityIdentifier(), "id");
    EXPECT_EQ(view->accessibilityLanguage(), "de");
    EXPECT_TRUE(view->accessibilityElementsHidden());

    // The second call passes an empty value and no traits: "" is stored as text and not turned
    // into absence, while the empty trait list resets the mask from button to none.
    configureAX(*view, AXInfo("Off", {}, "", "tap", false));
    EXPECT_FALSE(view->isAccessibilityElement());
    EXPECT_EQ(view->accessibilityValue(), "");
    EXPECT_EQ(view->accessibilityHint(), "tap");
    EXPECT_EQ(view->accessibilityTraits(), Mask::none);
}

TEST(AccessibleView, AppendingAndRemovingTraitsReadsOnceAndWritesOnce)
{
    struct Case {
        const char* name;
        UIKit::AccessibilityTraits start;
        bool append;
        UIKit::AccessibilityTraits traits;
        // Removal clears bits and does not toggle them: taking button | link from button gives
        // none, where a toggle would leave link.
        UIKit::AccessibilityTraits expected;
    } cases[] = {
        { "append a new bit", Mask::header, true, Mask::button, Mask::header | Mask::button },
        { "append a bit already set", Mask::button, true, Mask::button, Mask::button },
        { "append a partly new mask", Mask::button, true, Mask::button | Mask::link,
            Mask::button | Mask::link },
        { "remove a set bit", Mask::button | Mask::selected, false, Mask::selected, Mask::button },
        { "remove a bit not set", Mask::button, false, Mask::selected, Mask::button },
        { "remove a partly set mask", Mask::button, false, Mask::button | Mask::link, Mask::none },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingAccessible object;
        // The qualified call goes straight to the base class, so preparing the start mask leaves
        // both counters at 0. The final check reads the mask the same way.
        object.UIKit::AccessibilityAttributes::setAccessibilityTraits(c.start);
        if (c.append)
            appendAXTraits(object, c.traits);
        else
            removeAXTraits(object, c.traits);
        EXPECT_EQ(object.UIKit::AccessibilityAttributes::accessibilityTraits(), c.expected);
        // One read and one write are expected even where the mask stays the same, as when selected
        // is removed from button.
        EXPECT_EQ(object.reads, 1);
        EXPECT_EQ(object.writes, 1);
    }
}

TEST(AccessibleView, DisablingHidesTheChildrenAndKeepsTheDescription)
{
    auto view = UIKit::View::create();
    configureAX(*view, AXInfo("Play", { AXTraits::button() }, "1", "tap"));
    disableAccessibility(*view);
    // Both flags are needed: the first takes the view itself out, the second hides what lies
    // inside it.
    EXPECT_FALSE(view->isAccessibilityElement());
    EXPECT_TRUE(view->accessibilityElementsHidden());
    EXPECT_EQ(view->accessibilityLabel(), "Play");
    EXPECT_EQ(view->accessibilityValue(), "1");
    EXPECT_EQ(view->accessibilityHint(), "tap");
    EXPECT_EQ(view->accessibilityTraits(), Mask::button);
}

TEST(DeclarativeAccessibility, ConfigureAlwaysFormsTheElementOfTheDescription)
{
    AnyView label(Text("ignored child"));
    struct Case {
        const char* name;
        // The element flag counts only on the UIKit side: with false, configureAX leaves a view
        // that is no element, yet configure still forms one.
        AXInfo info;
        AccessibilityElement expected;
    } cases[] = {
        { "the element flag is not consulted", AXInfo("Play", { AXTraits::button() }, "1", "tap", false),
            element("Play", Traits::isButton(), "1", "tap") },
        { "absent hint and value are not set", AXInfo("Play", { AXTraits::header() }),
            element("Play", Traits::isHeader()) },
        { "an empty hint is a hint", AXInfo("Play", {}, std::nullopt, ""),
            element("Play", {}, std::nullopt, "") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The children are ignored: the Text's own text and static-text trait are gone.
        EXPECT_EQ(withoutIdentities(elementsOf(configure(label, c.info))), std::vector { c.expected });
    }
    // The receiver carries the module's modifier with that description.
    auto configured = configure(label, cases[0].info);
    ASSERT_NE(configured.as<SwiftUI::ModifiedContent>(), nullptr);
    const auto* modifier = configured.as<SwiftUI::ModifiedContent>()->modifier<AXInfoViewModifier>();
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->axInfo, cases[0].info);
}

TEST(DeclarativeAccessibility, TheDescriptionIsAppliedInItsOrder)
{
    ViewGraph graph(
        configure(AnyView(Text("x")), AXInfo("Play", { AXTraits::button() }, "1", "tap")), { 100, 100 });
    std::vector<std::string> kinds;
    // Follows the first child from the outermost node inwards. The loop ends at a node without
    // children before recording it, so the leaf is not in the list. Outer modifiers are applied
    // later: accessibilityElement comes first, then hint, value and traits, and the label goes on
    // last. A "Conditional" stands above value and above hint because each may be absent.
    for (const auto* node = &graph.root(); !node->children.empty(); node = &node->children.front())
        kinds.push_back(node->kind);
    EXPECT_EQ(kinds,
        (std::vector<std::string> { "accessibilityLabel", "accessibilityAddTraits", "Conditional",
            "accessibilityValue", "Conditional", "accessibilityHint", "accessibilityElement" }));
}

TEST(DeclarativeAccessibility, ConditionalOperations)
{
    AnyView text(Text("A"));
    // A Text brings this trait itself, so the expected elements keep it when only a label, hint or
    // value changes.
    Traits staticText = Traits::isStaticText();
    struct Case {
        const char* name;
        // A selected view falls back to the label "A" when no selected label is given. The last
        // row starts from static text, selected and button, and loses just selected.
        AnyView view;
        AccessibilityElement expected;
    } cases[] = {
        { "label when not selected", conditionalAccessibilityLabel(text, "A", "B", false),
            element("A", staticText) },
        { "selected label when selected", conditionalAccessibilityLabel(text, "A", "B", true),
            element("B", staticText) },
        { "selected without a selected label", conditionalAccessibilityLabel(text, "A", std::nullopt, true),
            element("A", staticText) },
        { "hint present", conditionalHint(text, "h"), element("A", staticText, std::nullopt, "h") },
        { "hint absent", conditionalHint(text, std::nullopt), element("A", staticText) },
        { "value present", conditionalValue(text, "v"), element("A", staticText, "v") },
        { "value absent", conditionalValue(text, std::nullopt), element("A", staticText) },
        { "trait when true", conditionalTrait(text, true, Traits::isButton()),
            element("A", staticText.unionWith(Traits::isButton())) },
        { "no trait when false", conditionalTrait(text, false, Traits::isButton()),
            element("A", staticText) },
        { "append none adds nothing", appendAXTraits(text, AXTraits::none()), element("A", staticText) },
        { "remove only the selected trait",
            removeAXTraits(text.accessibilityAddTraits(Traits::isSelected().unionWith(Traits::isButton())),
                AXTraits::selected()),
            element("A", staticText.unionWith(Traits::isButton())) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withoutIdentities(elementsOf(c.view)), std::vector { c.expected });
    }
}

TEST(DeclarativeAccessibility, DisablingHidesTheViewAndItsChildren)
{
    AnyView stack(SwiftUI::VStack(SwiftUI::HorizontalAlignment::center, std::nullopt,
        AnyView(SwiftUI::TupleView({ AnyView(Text("A")), AnyView(Text("B")) }))));
    // Two elements before disabling show that the empty result below comes from the call and not
    // from an empty stack.
    EXPECT_EQ(elementsOf(stack).size(), 2u);
    EXPECT_TRUE(elementsOf(disableAccessibility(stack)).empty());
}

TEST(DeclarativeAccessibility, AChangedConditionReplacesTheSubtree)
{
    // The two branches are different views: what appeared in one appears anew in the other.
    struct Screen {
        // Shared pointers let the test change the condition and read the count even when the graph
        // works on its own copy of the screen.
        std::shared_ptr<bool> selected;
        std::shared_ptr<int> appearances;
        AnyView body() const
        {
            // The closure captures this copy of the pointer instead of the Screen, so it stays
            // valid even if the Screen that made it is gone.
            auto count = appearances;
            return conditionalAccessibilityLabel(
                AnyView(Text("A")).onAppear([count] { ++*count; }), "A", "B", *selected);
        }
    };
    Screen screen { std::make_shared<bool>(false), std::make_shared<int>(0) };
    ViewGraph graph(AnyView(screen), { 100, 100 });
    // Copied as a string, because the update may replace the node it comes from.
    std::string before = graph.root().find("Text")->identity;
    graph.update();
    EXPECT_EQ(*screen.appearances, 1); // same condition: the same view
    *screen.selected = true;
    graph.update();
    // Switching from false to true moves to the other branch, so the Text appears a second time,
    // taking the count from 1 to 2, under a new identity.
    EXPECT_EQ(*screen.appearances, 2);
    EXPECT_NE(graph.root().find("Text")->identity, before);
    EXPECT_EQ(graph.accessibilityElements().front().label, "B");
}
