/*
 * Drives controls, a collection view and a picker through touches, direct calls and a fake clock,
 * then checks what each one reports. The Controls fixture puts one control in a window, and a
 * target added in SetUp writes the events sent into a list that the tests compare with the
 * expected sequence. The Picker fixture is itself the data source and delegate, so its lists show
 * which rows were requested and which selections were announced. Both fixtures drain the main loop
 * in TearDown. Tests that check several steps clear or take the recorded list between them, as the
 * fixture's objects live for the whole test.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Controls/Button.h"
#include "Platform/UIKit/Scrolling/CollectionView.h"
#include "Platform/UIKit/Controls/Control.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Controls/PageControl.h"
#include "Platform/UIKit/Controls/PickerView.h"
#include "Platform/UIKit/Views/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using CoreGraphics::Point;
using CoreGraphics::Rect;
using UIKit::ControlEvents;

namespace {

// A window with one control at (100, 100, 100, 50) that records the events it sends.
class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        window->addSubview(control);
        window->makeKeyAndVisible();
        // Registered for allEvents, so the lists hold one entry for each send, in order. A send
        // that carries several bits stays one entry: a lift inside arrives as touchUpInside and
        // primaryActionTriggered together, not as two events.
        control->addTarget(
            [this](UIKit::Control& sender, ControlEvents event) {
                events.push_back(static_cast<unsigned>(event));
                highlightedWhenSent.push_back(sender.isHighlighted());
            },
            ControlEvents::allEvents);
    }
    // Members are destroyed only after TearDown, so work still queued runs here while the window,
    // control and clock exist.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    static unsigned bits(ControlEvents events) { return static_cast<unsigned>(events); }

    // Declared first, so the clock exists before the window and control are built and outlives
    // them. The window must likewise stay above touch, whose initializer uses it.
    Testing::FakeClock clock;
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 400 });
    std::shared_ptr<UIKit::Control> control = UIKit::Control::create({ 100, 100, 100, 50 });
    UIKit::TouchSequence touch { window };
    std::vector<unsigned> events;
    std::vector<bool> highlightedWhenSent;
};

TEST_F(Controls, TouchesBecomeEventsAndTheHighlightFollowsTheFinger)
{
    struct Case {
        const char* name;
        std::vector<Point> moves;
        bool cancel;
        std::vector<unsigned> expected;
    };
    const unsigned down = bits(ControlEvents::touchDown);
    const unsigned upInside = bits(ControlEvents::touchUpInside | ControlEvents::primaryActionTriggered);
    // The control covers x from 100 to 200. A finger at x = 260 is 60 past the right edge and
    // still counts as inside, while x = 300 is 100 past it and counts as outside. Leaving sends
    // touchDragExit first and touchDragOutside second, both from the same move.
    const Case cases[] = {
        { "tap", {}, false, { down, upInside } },
        { "drag within", { { 130, 120 } }, false, { down, bits(ControlEvents::touchDragInside), upInside } },
        { "drag inside the slack", { { 260, 120 } }, false,
            { down, bits(ControlEvents::touchDragInside), upInside } },
        { "drag out and lift", { { 300, 120 } }, false,
            { down, bits(ControlEvents::touchDragExit), bits(ControlEvents::touchDragOutside),
                bits(ControlEvents::touchUpOutside) } },
        { "cancelled", {}, true, { down, bits(ControlEvents::touchCancel) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one control and one touch sequence, so each starts with an empty list
        // and must finish its touch, by lift or cancel, before the next begins.
        events.clear();
        touch.began({ 120, 120 });
        EXPECT_TRUE(control->isHighlighted());
        EXPECT_TRUE(control->isTracking());
        for (auto point : c.moves)
            touch.moved(point);
        if (c.cancel)
            touch.cancelled();
        else
            touch.ended();
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
    }
}

TEST_F(Controls, ADisabledControlTakesNoTouchesAndStateHasItsBits)
{
    // Selected is set before disabling to show that state() combines the bits: being disabled does
    // not hide the selection.
    control->setSelected(true);
    control->setEnabled(false);
    EXPECT_EQ(control->state().rawValue, UIKit::ControlState::disabledBit | UIKit::ControlState::selectedBit);
    touch.began({ 120, 120 });
    touch.ended();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(touch.view(), window) << "the touch goes past it";
}

// The recognizer and the control both follow the same touch. The control hears touchDown at once,
// but when the lift completes the tap it gets touchCancel in place of touchUpInside, so one tap
// does not trigger both.
TEST_F(Controls, ARecognizerThatRecognisesCancelsTheControlsTouch)
{
    int taps = 0;
    control->addGestureRecognizer(
        UIKit::TapGestureRecognizer::create([&](UIKit::GestureRecognizer&) { ++taps; }));
    touch.began({ 120, 120 });
    touch.ended();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(
        events, (std::vector<unsigned> { bits(ControlEvents::touchDown), bits(ControlEvents::touchCancel) }));
}

TEST_F(Controls, ActionsRunInOrderOverTheListAsItWasAndCanBeRemovedPerEvent)
{
    std::vector<std::string> calls;
    // Captured by reference because the first action needs the identifier before it is known. It
    // is assigned below, ahead of the first sendActions.
    UIKit::Control::TargetID second = 0;
    control->addTarget(
        [&](UIKit::Control& sender, ControlEvents) {
            calls.push_back("first");
            sender.removeTarget(second);
            sender.addTarget([&](UIKit::Control&, ControlEvents) { calls.push_back("added"); },
                ControlEvents::valueChanged);
        },
        ControlEvents::valueChanged);
    second = control->addTarget([&](UIKit::Control&, ControlEvents) { calls.push_back("second"); },
        ControlEvents::valueChanged | ControlEvents::touchDown);
    // The send goes over the targets present when it started: "second" still runs although "first"
    // has just removed it, and "added" waits for a later send.
    control->sendActions(ControlEvents::valueChanged);
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second" }));

    calls.clear();
    // Removing a target for one event keeps its others, so "third" loses touchDown and still
    // answers touchUpInside. "second" was registered for touchDown too but stays silent, because
    // removeTarget without an event took it off entirely.
    auto third = control->addTarget([&](UIKit::Control&, ControlEvents) { calls.push_back("third"); },
        ControlEvents::touchDown | ControlEvents::touchUpInside);
    control->removeTarget(third, ControlEvents::touchDown);
    control->sendActions(ControlEvents::touchDown);
    control->sendActions(ControlEvents::touchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string> { "third" }));
}

// Title and colour fall back separately. Highlighted has its own title but no colour, giving
// "Going" in red; selected has a colour but no title, giving "Go" in blue.
TEST_F(Controls, AButtonShowsTheTitleOfItsStateOrTheNormalOne)
{
    auto button = UIKit::Button::create({ 0, 0, 120, 40 });
    auto red = UIKit::Color::create(1, 0, 0, 1);
    auto blue = UIKit::Color::create(0, 0, 1, 1);
    button->setTitle("Go", UIKit::ControlState::normal());
    button->setTitle("Going", UIKit::ControlState::highlighted());
    button->setTitleColor(red, UIKit::ControlState::normal());
    button->setTitleColor(blue, UIKit::ControlState::selected());
    EXPECT_EQ(button->titleLabel()->text(), "Go");
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->text(), "Going");
    EXPECT_EQ(button->titleLabel()->textColor(), red);
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Go");
    EXPECT_EQ(button->currentTitleColor(), blue);
    // Layout puts the label in the middle of the 120 x 40 button, at (60, 20).
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->superview(), button);
    EXPECT_EQ(button->titleLabel()->center(), (Point { 60, 20 }));
}

// Changing the page count pulls the current page back into range: with page 2 of 3 showing, a
// count of 2 leaves page 1. A negative count is taken as 0, and with no pages the current page is
// 0.
TEST_F(Controls, APageControlKeepsItsPageInRangeAndTapsTurnIt)
{
    auto pages = UIKit::PageControl::create({ 0, 300, 400, 26 });
    window->addSubview(pages);
    std::vector<std::int64_t> changes;
    pages->addTarget(
        [&](UIKit::Control& sender, ControlEvents) {
            changes.push_back(static_cast<UIKit::PageControl&>(sender).currentPage());
        },
        ControlEvents::valueChanged);
    pages->setCurrentPage(3);
    EXPECT_EQ(pages->currentPage(), 0) << "no pages yet";
    pages->setNumberOfPages(3);
    pages->setCurrentPage(7);
    EXPECT_EQ(pages->currentPage(), 2);
    pages->setNumberOfPages(2);
    EXPECT_EQ(pages->currentPage(), 1);
    pages->setNumberOfPages(-4);
    EXPECT_EQ(pages->numberOfPages(), 0);
    pages->setNumberOfPages(3);
    EXPECT_EQ(UIKit::PageControl::sizeForNumberOfPages(3), (CoreGraphics::Size { 39, 26 }));

    touch.began({ 50, 310 }); // left half: back, but 0 is the first
    touch.ended();
    touch.began({ 350, 310 });
    touch.ended();
    touch.began({ 350, 310 });
    touch.ended();
    touch.began({ 350, 310 });
    touch.ended();
    // Four taps give two events. Back from page 0 and forward from page 2 change nothing and send
    // nothing, and neither did the setCurrentPage and setNumberOfPages calls above, though the
    // target was already added.
    EXPECT_EQ(changes, (std::vector<std::int64_t> { 1, 2 }));
}

TEST_F(Controls, AHorizontalFlowLayoutPlacesColumnsAndSizesTheContentSideways)
{
    class Source : public UIKit::CollectionViewDataSource {
    public:
        std::int64_t collectionViewNumberOfItemsInSection(UIKit::CollectionView&, std::int64_t) override
        {
            return 3;
        }
        std::shared_ptr<UIKit::CollectionViewCell> collectionViewCellForItemAt(
            UIKit::CollectionView& view, Foundation::IndexPath path) override
        {
            return std::static_pointer_cast<UIKit::CollectionViewCell>(
                view.dequeueReusableCellWithReuseIdentifier("c", path));
        }
    };
    auto layout = std::make_shared<UIKit::CollectionViewFlowLayout>();
    layout->scrollDirection = UIKit::CollectionViewScrollDirection::horizontal;
    layout->itemSize = { 150, 150 };
    layout->minimumLineSpacing = 20;
    layout->sectionInset = { 0, 125, 0, 0 };
    auto view = UIKit::CollectionView::create({ 0, 0, 400, 150 }, layout);
    auto source = std::make_shared<Source>();
    // Registered before layout, because the data source dequeues "c" for each cell it is asked
    // for. Its downcast relies on the class registered here.
    view->registerClass<UIKit::CollectionViewCell>("c");
    view->setDataSource(source);
    view->layoutIfNeeded();
    // The view is 150 high, so each column holds one item and the line spacing separates columns.
    // The third starts at 125 + 2 x (150 + 20) = 465, and the content ends at 465 + 150 = 615.
    EXPECT_EQ(view->frameForItemAtIndexPath({ 0, 2 }), (Rect { 465, 0, 150, 150 }));
    EXPECT_EQ(view->contentSize(), (CoreGraphics::Size { 615, 150 }));
    EXPECT_EQ(view->indexPathsForVisibleItems().size(), 2u) << "the third starts at 465, past the 400 shown";
}

// A picker of two wheels that records every row view asked for.
class Picker : public ::testing::Test, public UIKit::PickerViewDataSource, public UIKit::PickerViewDelegate {
protected:
    void SetUp() override
    {
        // An aliasing shared_ptr: it points at the fixture but shares ownership of self alone.
        // Dropping it never deletes the fixture, which gtest owns, and a weak pointer made from it
        // stays valid as long as self does.
        picker->setDataSource(std::shared_ptr<UIKit::PickerViewDataSource>(self, this));
        picker->setDelegate(std::shared_ptr<UIKit::PickerViewDelegate>(self, this));
    }
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    std::int64_t numberOfComponentsInPickerView(UIKit::PickerView&) override { return 2; }
    std::int64_t pickerViewNumberOfRowsInComponent(UIKit::PickerView&, std::int64_t component) override
    {
        return component == 0 ? 100 : 3;
    }
    std::optional<CoreGraphics::Float> pickerViewRowHeightForComponent(
        UIKit::PickerView&, std::int64_t) override
    {
        return 44;
    }
    std::shared_ptr<UIKit::View> pickerViewViewForRow(UIKit::PickerView& view, std::int64_t row,
        std::int64_t component, const std::shared_ptr<UIKit::View>&) override
    {
        // Recorded as component first, then row, the reverse of the parameter order. The entry
        // goes in before onRequest runs, so requests caused by the hook come after it.
        asked.push_back({ component, row });
        if (onRequest)
            onRequest(view, row, component);
        return UIKit::View::create();
    }
    void pickerViewDidSelectRow(UIKit::PickerView&, std::int64_t row, std::int64_t component) override
    {
        selected.push_back({ component, row });
    }
    // Empties the list as it returns it, so each check sees only the requests made since the last
    // one.
    std::vector<std::pair<std::int64_t, std::int64_t>> takeAsked() { return std::exchange(asked, {}); }

    Testing::FakeClock clock;
    std::shared_ptr<int> self = std::make_shared<int>();
    std::shared_ptr<UIKit::PickerView> picker = UIKit::PickerView::create({ 0, 0, 300, 216 });
    std::vector<std::pair<std::int64_t, std::int64_t>> asked;
    std::vector<std::pair<std::int64_t, std::int64_t>> selected;
    // Empty unless a test sets it; it runs inside a row request, so it can change the picker in
    // the middle of a layout.
    std::function<void(UIKit::PickerView&, std::int64_t, std::int64_t)> onRequest;
};

using Rows = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST_F(Picker, RowViewsAreAskedForTheRowsInSightOnly)
{
    picker->selectRow(50, 0, false);
    picker->layoutIfNeeded();
    // The selected row sits in the middle, at (216 - 44) / 2 = 86. Row 48 then spans -2 to 42 and
    // row 52 spans 174 to 218, both partly in sight, while row 47 ends at -2. The second wheel, at
    // row 0, shows all three of its rows.
    EXPECT_EQ(takeAsked(),
        (Rows { { 0, 48 }, { 0, 49 }, { 0, 50 }, { 0, 51 }, { 0, 52 }, { 1, 0 }, { 1, 1 }, { 1, 2 } }));
    EXPECT_EQ(picker->viewForRow(50, 0)->frame(), (Rect { 0, 86, picker->rowSizeForComponent(0).width, 44 }));

    picker->selectRow(51, 0, false);
    picker->layoutIfNeeded();
    EXPECT_EQ(takeAsked(), (Rows { { 0, 53 } })) << "only the row that came into sight";
    EXPECT_EQ(picker->viewForRow(48, 0), nullptr) << "out of sight";

    picker->reloadAllComponents();
    picker->layoutIfNeeded();
    EXPECT_EQ(takeAsked().size(), 8u) << "a reload asks for every shown row again";
    // A row past the end is clamped to the last one, 99. Asking about a component that does not
    // exist gives -1.
    picker->selectRow(500, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 99);
    EXPECT_EQ(picker->selectedRowInComponent(5), -1);
}

TEST_F(Picker, AnAnimatedTurnReadsTheNewRowAtOnceAndShowsItsRowsAtTheEnd)
{
    picker->layoutIfNeeded();
    takeAsked();
    // The selected row changes immediately, but the row views do not: rows 8 to 12 are requested
    // only once the turn has finished, and a layout in between asks for nothing.
    picker->selectRow(10, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 10);
    picker->layoutIfNeeded();
    EXPECT_TRUE(takeAsked().empty());
    clock.advanceSeconds(0.31);
    EXPECT_EQ(takeAsked(), (Rows { { 0, 8 }, { 0, 9 }, { 0, 10 }, { 0, 11 }, { 0, 12 } }));
    EXPECT_TRUE(selected.empty()) << "a selection by program tells no one";

    // A turn by the user does tell the delegate, but at its end: nothing after 0.2 seconds, one
    // call by 0.31.
    picker->userSelectRow(20, 0);
    clock.advanceSeconds(0.2);
    EXPECT_TRUE(selected.empty());
    clock.advanceSeconds(0.11);
    EXPECT_EQ(selected, (Rows { { 0, 20 } }));
}

TEST_F(Picker, ARequestThatSelectsAgainShowsTheRowsAroundTheNewSelection)
{
    picker->selectRow(1, 0, false);
    // Selects from inside a row request, while the picker is collecting rows around row 1. The
    // check for a row below 3 makes this happen once, since the selection is 60 from then on.
    onRequest = [](UIKit::PickerView& view, std::int64_t, std::int64_t component) {
        if (component == 0 && view.selectedRowInComponent(0) < 3)
            view.selectRow(60, 0, false);
    };
    picker->layoutIfNeeded();
    EXPECT_NE(picker->viewForRow(60, 0), nullptr);
    EXPECT_EQ(picker->viewForRow(1, 0), nullptr);
    // The rows around 1 have given way to those around 60, so the nested selection wins over the
    // layout that was under way.
    EXPECT_EQ(picker->visibleRows(0), (std::vector<std::int64_t> { 58, 59, 60, 61, 62 }));
}

} // namespace
