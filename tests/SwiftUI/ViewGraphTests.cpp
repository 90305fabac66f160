/*
 * Builds small view trees, hands each to a ViewGraph with an offered size, and checks the resolved
 * tree or what the callbacks received. Constructing the graph already runs the first pass, so
 * frames and first preference values can be read without calling update(). Tests that change a
 * view afterwards keep the changing value behind a shared_ptr, which copies of the view still
 * share, and then call update() to have the body read again. Scroll offsets are set and read
 * through the identity of a resolved view.
 */
#include "Platform/SwiftUI/Color.h"
#include "Platform/SwiftUI/ViewGraph.h"
#include "Platform/SwiftUI/Views.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/StringDrawing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace SwiftUI;
using CoreGraphics::Point;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {

// Gives the size of the text in the body font on its own, the yardstick for a Text that sets no
// font.
CoreGraphics::Size measured(const std::string& text)
{
    return UIKit::sizeWithAttributes(text,
        { { UIKit::AttributedStringKey::font(), UIKit::Font::preferredFont(UIKit::Font::TextStyle::body) } });
}

struct LastFrame {
    using Value = Rect;
    static Value defaultValue() { return Rect::zero(); }
    // Replaces what was gathered so far, so with several values the last in order wins; the zero
    // rectangle stands when no view sets one.
    static void reduce(Value& value, const std::function<Value()>& next) { value = next(); }
};

struct Sum {
    using Value = int;
    static Value defaultValue() { return 0; }
    // Adds each value to the running total, which makes 0 the neutral default: 1 and 2 give 0 + 1
    // + 2 = 3.
    static void reduce(Value& value, const std::function<Value()>& next) { value += next(); }
};

} // namespace

TEST(ViewGraph, TextIsMeasuredWithTheTextSystem)
{
    Size ideal = measured("Hello, world");
    ViewGraph graph(
        AnyView(HStack(VerticalAlignment::top, 10.0,
            AnyView(TupleView({ AnyView(Text("Hello, world")), AnyView(Text("Hello, world")) })))),
        { 400, 400 });
    const ResolvedView& stack = graph.root();
    // Two texts and one gap of 10 make the width; the 400 by 400 offer does not stretch the stack.
    EXPECT_EQ(stack.frame.size, (Size { ideal.width * 2 + 10, ideal.height }));
    EXPECT_EQ(stack.children[1].frame.origin, (Point { ideal.width + 10, 0 }));

    // A narrower offer wraps the text at its words.
    ViewGraph narrow(AnyView(Text("Hello, world")), { ideal.width / 2 + 10, 400 });
    EXPECT_LE(narrow.root().frame.width(), ideal.width / 2 + 10);
    // Half the ideal width plus 10 is too narrow for the whole text but leaves room for either
    // word, hence exactly two lines.
    EXPECT_DOUBLE_EQ(narrow.root().frame.height(),
        2 * UIKit::Font::preferredFont(UIKit::Font::TextStyle::body)->lineHeight());
}

TEST(ViewGraph, AnAncestorReadsThePreferencesOfItsSubtree)
{
    std::vector<int> sums;
    auto view = [&sums](int a, int b) {
        return AnyView(VStack(HorizontalAlignment::center, std::nullopt,
                           AnyView(TupleView({ AnyView(Text("a")).preference<Sum>(a),
                               AnyView(Text("b")).preference<Sum>(b) }))))
            .onPreferenceChange<Sum>([&sums](int sum) { sums.push_back(sum); });
    };
    struct Screen {
        std::function<AnyView(int, int)> make;
        // Shared with the copy inside the graph, so writing through it changes what the next
        // body() returns.
        std::shared_ptr<int> second;
        AnyView body() const { return make(1, *second); }
    };
    Screen screen { view, std::make_shared<int>(2) };
    ViewGraph graph(AnyView(screen), { 200, 200 });
    graph.update(); // unchanged: no call
    *screen.second = 5;
    // The sum goes from 1 + 2 = 3 to 1 + 5 = 6, so the callback runs a second time.
    graph.update();
    EXPECT_EQ(sums, (std::vector { 3, 6 })); // the first value, then each change
}

TEST(ViewGraph, AGeometryReaderMeasuresInTheNamedSpaceOfAnAncestor)
{
    Rect frame;
    AnyView content
        = AnyView(Color(1, 0, 0, 1))
              .frame(100, 300)
              .overlay(AnyView(GeometryReader([](const GeometryProxy& proxy) {
                  // The clear color only carries the measured frame up as a preference; the
                  // coordinate space it names is set on the root below.
                  return Color::clear().preference<LastFrame>(proxy.frameIn(CoordinateSpace::named("outer")));
              })));
    AnyView root
        = AnyView(VStack(HorizontalAlignment::leading, 0.0,
                      AnyView(TupleView({ AnyView(Color(0, 0, 0, 1)).frame(100, 50),
                          AnyView(ScrollView(AxisSet::vertical(), true, content)).frame(100, 150) }))))
              .onPreferenceChange<LastFrame>([&frame](Rect value) { frame = value; })
              .coordinateSpace("outer");
    ViewGraph graph(root, { 100, 200 });
    // The content starts under the 50 high color and keeps its full height of 300, although the
    // scroll view shows only 150 of it.
    EXPECT_EQ(frame, (Rect { 0, 50, 100, 300 }));
    const ResolvedView* scroll = graph.root().find("ScrollView");
    EXPECT_EQ(scroll->frame, (Rect { 0, 50, 100, 150 }));
    EXPECT_EQ(scroll->scrollGeometry->contentSize, (Size { 100, 300 }));
    graph.scroll(scroll->identity, { 0, 40 });
    // Scrolling by 40 moves the content up from 50 to 10, and the callback hears of it without a
    // call to update().
    EXPECT_EQ(frame, (Rect { 0, 10, 100, 300 }));
    EXPECT_EQ(graph.contentOffset(graph.root().find("ScrollView")->identity), (Point { 0, 40 }));
}

TEST(ViewGraph, ABranchChangeMakesANewViewWithFreshState)
{
    struct Screen {
        std::shared_ptr<bool> flag;
        std::shared_ptr<std::vector<std::string>> log;
        AnyView body() const
        {
            auto events = log;
            AnyView scroll
                = AnyView(ScrollView(AxisSet::vertical(), true, AnyView(Color(0, 0, 0, 1)).frame(50, 500)))
                      .onAppear([events] { events->push_back("appear"); });
            // Both branches hold the same scroll view, so only the change of branch can account
            // for a new identity, a reset offset and a second "appear".
            return *flag ? AnyView(ConditionalContent::trueContent(scroll))
                         : AnyView(ConditionalContent::falseContent(scroll));
        }
    };
    Screen screen { std::make_shared<bool>(true), std::make_shared<std::vector<std::string>>() };
    ViewGraph graph(AnyView(screen), { 50, 100 });
    std::string first = graph.root().find("ScrollView")->identity;
    graph.scroll(first, { 0, 30 });
    EXPECT_EQ(graph.contentOffset(first), (Point { 0, 30 }));
    *screen.flag = false;
    graph.update();
    std::string second = graph.root().find("ScrollView")->identity;
    EXPECT_NE(second, first);
    EXPECT_EQ(graph.contentOffset(second), (Point { 0, 0 })); // a new scroll view starts at the top
    EXPECT_EQ(*screen.log, (std::vector<std::string> { "appear", "appear" }));
    EXPECT_FALSE(graph.root().branch);
}

TEST(ViewGraph, AValueWithoutBodyIsOpaque)
{
    struct Plain {
        int value = 3;
    };
    AnyView view { Plain {} };
    ASSERT_NE(view.as<Plain>(), nullptr);
    EXPECT_EQ(view.as<Plain>()->value, 3);
    // Plain has no body() to expand, so the graph keeps it as a leaf of this kind, while the value
    // stays reachable through as<Plain>().
    EXPECT_EQ(ViewGraph(view, { 10, 10 }).root().kind, "Opaque");
}

TEST(ViewGraph, AnActionThatUpdatesIsServedAfterThePass)
{
    struct Screen {
        std::shared_ptr<int> value;
        std::function<void(int)> action;
        AnyView body() const
        {
            return AnyView(Text("a")).preference<Sum>(*value).onPreferenceChange<Sum>(action);
        }
    };
    // Stays null while the host is constructed, so the first delivery, which comes from inside the
    // constructor, does not call update().
    ViewGraph* graph = nullptr;
    std::vector<int> seen;
    Screen screen { std::make_shared<int>(1), [&](int sum) {
                       seen.push_back(sum);
                       if (graph)
                           graph->update();
                   } };
    ViewGraph host(AnyView(screen), { 100, 100 });
    graph = &host;
    *screen.value = 2;
    // The action calls update() again from within this pass. The sum is still 2 by then, so the
    // nested request adds no further delivery and the list ends at 1, 2.
    host.update();
    EXPECT_EQ(seen, (std::vector { 1, 2 }));
    EXPECT_EQ(host.root().find("Text")->text, "a");
}
