/*
 * Hosts the declarative views in a view graph of a given size and inspects the resolved tree. The
 * offset tracking tests run once for each system version in the table, scroll the graph and read
 * the offset back through a binding. The stack tests offer different sizes and look at which
 * arrangement was chosen and how far apart its children sit. The last test evaluates bodies on
 * another thread and counts the main-actor reports this causes.
 */
#include "Platform/Foundation/Runtime/ProcessInfo.h"
#include "Platform/SwiftUI/Color.h"
#include "Platform/SwiftUI/ViewGraph.h"
#include "Platform/SwiftUI/Views.h"
#include "Platform/Testing/MainActorReports.h"
#include "QVFrameworkCoreUI/Declarative/OffsetTrackingScrollView.h"
#include "QVFrameworkCoreUI/Declarative/StackThatFits.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreUI;
using CoreGraphics::Point;
using SwiftUI::AnyView;
using SwiftUI::Axis;
using SwiftUI::AxisSet;
using SwiftUI::HorizontalAlignment;
using SwiftUI::ScrollViewProxy;
using SwiftUI::State;
using SwiftUI::Text;
using SwiftUI::TupleView;
using SwiftUI::VerticalAlignment;
using SwiftUI::ViewGraph;

namespace {

// One parameter of the suite: the version to pretend to run on and whether the modern body is
// expected there.
struct SystemVersion {
    const char* name;
    Foundation::OperatingSystemVersion version;
    bool modern;
};
const SystemVersion s_versions[] = { { "iOS17_5", { 17, 5, 0 }, false }, { "iOS18_0", { 18, 0, 0 }, true } };

// Holds the state that the hosted view writes to. The view's closure captures the fixture and its
// binding refers to offset, so graphs must stay local to a test body.
class OffsetTracking : public testing::TestWithParam<SystemVersion> {
protected:
    void SetUp() override
    {
        // Set before the test body builds a view, because the version decides which body is used.
        // TearDown clears the override so that later suites do not inherit it.
        Foundation::ProcessInfo::processInfo().setOperatingSystemVersion(GetParam().version);
    }
    void TearDown() override
    {
        Foundation::ProcessInfo::processInfo().setOperatingSystemVersion(std::nullopt);
    }

    // A tall content in a 300 x 500 space. The host declares the coordinate space at the scroll view's
    // origin, as the legacy body needs.
    AnyView host(std::optional<ScrollViewProxyBinding> proxy = std::nullopt)
    {
        // The name "scroll" must match the coordinate space declared below, since the offset is
        // measured against it. Content 2000 high in a 500 high space leaves 1500 to scroll, well
        // beyond the 300 the tests use.
        OffsetTrackingScrollView tracking(offset.projectedValue(), std::move(proxy),
            OffsetTrackingScrollViewConfiguration("scroll", AxisSet::vertical(), false), [this] {
                ++builds;
                return SwiftUI::Color(0, 0, 1, 1).frame(300, 2000);
            });
        return AnyView(tracking).coordinateSpace("scroll");
    }
    static std::string scrollViewOf(const ViewGraph& graph)
    {
        // Dereferences the lookup unchecked, so the graph must contain a scroll view.
        return graph.root().find("ScrollView")->identity;
    }

    State<Point> offset;
    int builds = 0;
    Testing::MainActorReports reports;
};

} // namespace

TEST_P(OffsetTracking, ScrollingBy100MovesThePublishedOffsetBy100)
{
    ViewGraph graph(host(), { 300, 500 });
    EXPECT_EQ(offset.wrappedValue(), (Point { 0, 0 }));
    graph.scroll(scrollViewOf(graph), { 0, 100 });
    EXPECT_EQ(offset.wrappedValue(), (Point { 0, 100 }));
    // Positions are absolute: 100 followed by 250 publishes 250, not 350.
    graph.scroll(scrollViewOf(graph), { 0, 250 });
    EXPECT_EQ(offset.wrappedValue(), (Point { 0, 250 }));

    // A value the host writes stays until the measured value changes again.
    offset.setWrappedValue({ 7, 7 });
    // The measured offset is still 250, so this evaluation has nothing new to publish and the
    // host's 7, 7 stays.
    graph.update();
    EXPECT_EQ(offset.wrappedValue(), (Point { 7, 7 }));
    graph.scroll(scrollViewOf(graph), { 0, 300 });
    EXPECT_EQ(offset.wrappedValue(), (Point { 0, 300 }));
    EXPECT_EQ(reports.count(), 0u);
}

TEST_P(OffsetTracking, TheVersionPicksTheBodyAndTheBuilderRunsOnce)
{
    OffsetTrackingScrollView tracking(offset.projectedValue(), std::nullopt,
        OffsetTrackingScrollViewConfiguration("scroll", AxisSet::vertical(), true), [this] {
            ++builds;
            return Text("content");
        });
    AnyView body = tracking.body();
    // as() gives null for a body of another type, so the two checks together show that exactly the
    // expected one was picked.
    EXPECT_EQ(body.as<ModernImplementation>() != nullptr, GetParam().modern);
    EXPECT_EQ(body.as<LegacyImplementation>() != nullptr, !GetParam().modern);

    // Wrapping the view and evaluating it again comes on top of the body() call above. A builder
    // called from body() would push the count past 1.
    ViewGraph graph(AnyView(tracking), { 300, 500 });
    graph.update();
    graph.update();
    EXPECT_EQ(builds, 1); // once per construction, not per evaluation
    EXPECT_TRUE(graph.root().find("ScrollView")->showsIndicators);
}

TEST_P(OffsetTracking, TheProxyIsWrittenWhenTheScrollViewAppears)
{
    ViewGraph plain(host(), { 300, 500 });
    // With no proxy binding the scroll view is not wrapped in a reader at all.
    EXPECT_EQ(plain.root().find("ScrollViewReader"), nullptr);

    State<std::optional<ScrollViewProxy>> proxy;
    ViewGraph graph(host(proxy.projectedValue()), { 300, 500 });
    ASSERT_NE(graph.root().find("ScrollViewReader"), nullptr);
    // Building the graph already makes the view appear, so the proxy is there without an update.
    ASSERT_TRUE(proxy.wrappedValue());
    // Written on appearance only: a cleared binding stays clear while the view stays on screen.
    proxy.setWrappedValue(std::nullopt);
    graph.update();
    EXPECT_FALSE(proxy.wrappedValue());
    // The scroll still reaches the offset through the reader.
    graph.scroll(scrollViewOf(graph), { 0, 100 });
    EXPECT_EQ(offset.wrappedValue(), (Point { 0, 100 }));
}

// Test names may hold letters, digits and underscores but no dots, hence the spelling iOS17_5 in
// the table.
INSTANTIATE_TEST_SUITE_P(Systems, OffsetTracking, testing::ValuesIn(s_versions),
    [](const auto& param) { return std::string(param.param.name); });

namespace {

// "Hello" and "world" in the body font: about 41 and 43 points wide, 19.8 high.
AnyView words(Axis)
{
    return AnyView(TupleView({ AnyView(Text("Hello")), AnyView(Text("world")) }));
}

// Needs a graph with a ViewThatFits that has a child. The result refers into the graph's tree, so
// the graph must outlive it.
const SwiftUI::ResolvedView& shown(const ViewGraph& graph)
{
    return graph.root().find("ViewThatFits")->children.front();
}

} // namespace

TEST(StackThatFits, TheHorizontalStackWinsWheneverItFits)
{
    // Side by side the words need about 41 + 4 + 43 = 88 points, so 300 is enough and 60 is not.
    // Stacked they need about 19.8 + 12 + 19.8 = 51.6, which fits a height of 100. A height of 10
    // fits neither, and the last candidate, the vertical stack, is used.
    struct Case {
        const char* name;
        AxisSet axes;
        CoreGraphics::Size offer;
        const char* expected;
    } cases[] = {
        { "content narrower than the offer", AxisSet::horizontal(), { 300, 100 }, "HStack" },
        { "content wider than the offer", AxisSet::horizontal(), { 60, 100 }, "VStack" },
        { "only the vertical axis: the width does not count", AxisSet::vertical(), { 60, 100 }, "HStack" },
        { "both axes, too wide", AxisSet::all(), { 60, 100 }, "VStack" },
        { "neither fits: the vertical stack", AxisSet::all(), { 60, 10 }, "VStack" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StackThatFits stack(
            c.axes, VerticalAlignment::bottom, HorizontalAlignment::leading, 4.0, 12.0, words);
        ViewGraph graph(AnyView(stack), c.offer);
        // Checked before shown() takes the front child, and it proves that the rejected
        // arrangement is not in the tree.
        ASSERT_EQ(graph.root().find("ViewThatFits")->children.size(), 1u);
        const auto& chosen = shown(graph);
        EXPECT_EQ(chosen.kind, c.expected);
        if (chosen.kind == "HStack") {
            // The two stacks get different spacings, 4 and 12, so a swap would show. The gap
            // between the frames is measured too, because the recorded spacing alone does not
            // prove the layout used it.
            EXPECT_EQ(chosen.verticalAlignment, VerticalAlignment::bottom);
            EXPECT_EQ(chosen.spacing, 4.0);
            EXPECT_DOUBLE_EQ(chosen.children[1].frame.minX() - chosen.children[0].frame.maxX(), 4.0);
        } else {
            EXPECT_EQ(chosen.horizontalAlignment, HorizontalAlignment::leading);
            EXPECT_EQ(chosen.spacing, 12.0);
            EXPECT_DOUBLE_EQ(chosen.children[1].frame.minY() - chosen.children[0].frame.maxY(), 12.0);
        }
    }
}

TEST(StackThatFits, TheBuilderIsAskedForBothArrangementsAtEveryEvaluation)
{
    std::vector<Axis> asked;
    StackThatFits stack(AxisSet::horizontal(), VerticalAlignment::center, HorizontalAlignment::center,
        std::nullopt, [&asked](Axis axis) {
            asked.push_back(axis);
            return words(axis);
        });
    // Building the graph is the first evaluation and update() the second; each asks for horizontal
    // and then vertical, giving four entries.
    ViewGraph graph(AnyView(stack), { 300, 100 });
    graph.update();
    EXPECT_EQ(asked, (std::vector { Axis::horizontal, Axis::vertical, Axis::horizontal, Axis::vertical }));
    // One spacing for both, absent: each stack gets the toolkit's default.
    EXPECT_EQ(stack.horizontalSpacing(), std::nullopt);
    EXPECT_EQ(stack.verticalSpacing(), std::nullopt);
    EXPECT_DOUBLE_EQ(shown(graph).children[1].frame.minX() - shown(graph).children[0].frame.maxX(), 8.0);

    int calls = 0;
    // A builder that takes no axis is still called once for each stack, so one evaluation makes
    // two calls. The single spacing of 6 applies to both directions.
    StackThatFits plain(
        AxisSet::horizontal(), VerticalAlignment::center, HorizontalAlignment::center, 6.0, [&calls] {
            ++calls;
            return Text("one");
        });
    ViewGraph plainGraph(AnyView(plain), { 300, 100 });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(plain.horizontalSpacing(), 6.0);
    EXPECT_EQ(plain.verticalSpacing(), 6.0);
}

TEST(DeclarativeViews, TheirClosuresReportWhenRunOffTheMainThread)
{
    Testing::MainActorReports reports;
    State<Point> offset;
    // Views and fields are built on the main thread, so the counts below come from evaluating them
    // on the other one.
    OffsetTrackingFields fields { offset.projectedValue(), std::nullopt,
        OffsetTrackingScrollViewConfiguration("scroll", AxisSet::vertical(), true),
        SwiftUI::Color(0, 0, 0, 1).frame(10, 100) };
    StackThatFits stack(
        AxisSet::horizontal(), VerticalAlignment::center, HorizontalAlignment::center, std::nullopt, words);
    std::size_t legacyBody = 0;
    // Joined at once, so the locals captured by reference outlive the thread and the counts are
    // final when read.
    std::thread([&] {
        (void)ModernImplementation { fields }.body();
        (void)stack.body();
        (void)LegacyImplementation { fields }.body();
        // Taken here to separate the direct body() call from the reports the graph adds next.
        legacyBody = reports.count("QVFrameworkCoreUI/LegacyImplementation");
        // Evaluated there too: the geometry reader's content and the preference action report as well.
        ViewGraph graph(AnyView(LegacyImplementation { fields }), { 10, 50 });
    }).join();
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/ModernImplementation"), 1u);
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/StackThatFits"), 2u); // one per stack's content
    EXPECT_EQ(legacyBody, 1u);
    // One from the direct call, then three from the graph: its own body evaluation, the geometry
    // reader's content and the preference action.
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/LegacyImplementation"), 4u);
}
