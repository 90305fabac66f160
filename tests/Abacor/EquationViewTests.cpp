/*
 * Tests the equation view as a whole: what its data source counts, how cells are taken from and
 * returned to the pool, where cells and cursor stand, how touches reach the delegate, and which
 * font size the labels share. Setting a data source reloads at once, so texts and cells can be
 * read right away, while frames are right only after a layout. A reload first returns the shown
 * cells to the pool and measures the labels there, and only then takes cells out again. Label
 * widths given by a test therefore take effect at the next reload. Several tests check the faster
 * paths against a plain walk or a freshly made view.
 */
#include "Abacor/Device/ApplicationService.h"
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "Abacor/Views/EquationView.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewDataSource.h"
#include "EngineTestSupport.h"
#include "EquationViewTestSupport.h"
#include "FakeApplication.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Views/Window.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Abacor;
using AbacorTesting::sharedApplication;
using CoreGraphics::Rect;
using UIKit::InterfaceOrientation;
using UIKit::UserInterfaceIdiom;
using namespace EquationViewTesting;

namespace {

// Adds a maker of views to the shared environment. The views use probe cells unless a test names
// another class, which is what lets a test call probe() on their cells.
class EquationViewTest : public EquationViewEnvironment {
protected:
    static std::shared_ptr<EquationView> makeView(Rect frame = { 0, 0, 375, 120 }, bool resize = true,
        EquationViewCellClass cellClass = equationViewCellClass<ProbeCell>())
    {
        auto view = EquationView::create(std::move(cellClass), resize);
        // The frame is set before a test gives the view any data, because the reload that follows
        // already compares label widths with the view's width.
        view->setFrame(frame);
        return view;
    }
};

} // namespace

TEST_F(EquationViewTest, TheReferenceDataSourceCountsItemsAndTheExtraCells)
{
    auto none = EquationViewDataSource::create();
    EXPECT_EQ(none->numberOfItems(), 0);
    EXPECT_EQ(none->extraNonEquationCellsAddedAtTheEnd(), 0);
    EXPECT_FALSE(none->equationFinished());

    struct Case {
        const char* keys;
        std::int64_t items;
        bool finished;
        std::vector<bool> outside; // isIndexOutsideEquation for 0, 1, ...
    };
    // Closing the equation adds two cells, so 3 items become 5. In the open equation position 3 is
    // past the items and still not "outside": that answer is about the extra cells, and an open
    // equation has none.
    const Case cases[] = {
        { "12 + 3", 3, false, { false, false, false, false } },
        { "12 + 3 =", 5, true, { false, false, false, true, true } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.keys);
        auto source = dataSource(test.keys);
        EXPECT_EQ(source->numberOfItems(), test.items);
        EXPECT_EQ(source->equationFinished(), test.finished);
        EXPECT_EQ(source->extraNonEquationCellsAddedAtTheEnd(), test.finished ? 2 : 0);
        for (std::size_t index = 0; index < test.outside.size(); ++index)
            EXPECT_EQ(source->isIndexOutsideEquation(static_cast<std::int64_t>(index)), test.outside[index])
                << index;
    }

    // After a closed equation's items: the "=" sign, the result, then zeros.
    auto closed = dataSource("12 + 3 =");
    EXPECT_NE(std::dynamic_pointer_cast<ResultEquationItem>(closed->equationItem(3)), nullptr);
    EXPECT_EQ(closed->equationItem(3)->equationDisplayText(), "=");
    // The result cell must hold the equation's own result object, not an equal copy, so this
    // compares pointers.
    EXPECT_EQ(closed->equationItem(4), closed->equation()->result());
    EXPECT_EQ(closed->equationItem(4)->equationDisplayText(), "15");
    // Position 6 is past the five counted cells. A closed equation answers with a zero there,
    // whereas an open one stops the program, as the next test shows.
    EXPECT_EQ(closed->equationItem(6)->equationDisplayText(), "0");
}

TEST_F(EquationViewTest, AskingForAnItemWithoutAnEquationOrPastTheItemsStops)
{
    auto none = EquationViewDataSource::create();
    // A death test runs its statement in a child process, so the program stopping there does not
    // end the test run. The message is a regular expression, hence the escaped dot.
    EXPECT_DEATH(none->equationItem(0), "Fatal error: No equation available at index\\.");
    auto open = dataSource("12 + 3");
    EXPECT_DEATH(open->equationItem(3), "Index out of range");
    // A negative position must be caught too and not wrap round into a large valid-looking one.
    EXPECT_DEATH(open->equationItem(-1), "Index out of range");
}

TEST_F(EquationViewTest, TheBaseCellShowsItsItemCentredAndComesBackFromThePoolEmpty)
{
    auto cell = EquationViewCell::create(QVCalculatorOperatorTypeDigitOne, UIKit::Font::systemFont(40));
    EXPECT_EQ(cell->subviews().size(), 1u);
    EXPECT_TRUE(cell->clipsToBounds());
    EXPECT_EQ(cell->label()->font()->pointSize(), 17) << "the chosen font is for subclasses";
    auto source = dataSource("12 + 3");
    cell->setEquationItem(source->equationItem(0));
    EXPECT_EQ(cell->label()->text(), "12");

    // Asked with no room at all, the label still gives its natural size, which serves as the
    // measure for the checks below.
    CoreGraphics::Size fitting = cell->label()->sizeThatFits({ 0, 0 });
    EXPECT_EQ(cell->sizeThatFits({ 1000, 1000 }), fitting);
    // A cell wants the label's size but never more than it is offered: given 1000 by 1000 it
    // answers the label's size, given 5 by 6 it answers exactly that.
    EXPECT_EQ(cell->sizeThatFits({ 5, 6 }), (CoreGraphics::Size { 5, 6 }));
    cell->setFrame({ 0, 0, 100, 60 });
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->label()->frame().size, fitting);
    EXPECT_DOUBLE_EQ(cell->label()->center().x, 50);
    EXPECT_DOUBLE_EQ(cell->label()->center().y, 30);

    // Highlight and index are set first so that the clearing has something to clear; on a fresh
    // cell the checks below would pass without it.
    cell->setIsHighlighted(true);
    cell->setIndex(4);
    cell->prepareForReuse();
    EXPECT_EQ(cell->label()->text(), std::nullopt);
    EXPECT_EQ(cell->equationItem(), nullptr);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(cell->index(), std::nullopt);
}

TEST_F(EquationViewTest, WithoutADataSourceNothingIsShownAndTheCursorHides)
{
    auto view = makeView();
    view->reloadData();
    EXPECT_TRUE(view->visibleCells().empty());
    EXPECT_TRUE(view->cursorView()->isHidden());
    // The size is 0 until a reload with a data source has measured, so 0 means "not measured" and
    // is no usable font size.
    EXPECT_EQ(view->smallestFontSize(), 0);

    // A finished equation or a disabled cursor hide it too.
    view->setDataSource(std::make_shared<FixedDataSource>(2, 0));
    // No reload is asked for here: setting the source alone brings the cursor up.
    EXPECT_FALSE(view->cursorView()->isHidden());
    view->setEnableCursor(false);
    EXPECT_TRUE(view->cursorView()->isHidden());
    view->setEnableCursor(true);
    view->setDataSource(std::make_shared<FixedDataSource>(4, 2, true));
    EXPECT_TRUE(view->cursorView()->isHidden());
}

TEST_F(EquationViewTest, TheFirstRegistrationForATypeWins)
{
    auto view = makeView();
    view->registerClass(equationViewCellClass<OtherCell>(), QVCalculatorOperatorTypeAddition);
    // The second registration for the same type must be ignored. If it replaced the first, the
    // plus would come as a plain cell and the cast below would give null.
    view->registerClass(equationViewCellClass<EquationViewCell>(), QVCalculatorOperatorTypeAddition);
    view->setDataSource(dataSource("1 + 2"));
    ASSERT_EQ(texts(*view), (std::vector<std::string> { "1", "+", "2" }));
    EXPECT_NE(std::dynamic_pointer_cast<OtherCell>(view->cell(1)), nullptr);
    // The default class is the base of OtherCell, so the absence of the derived type is what has
    // to be checked.
    EXPECT_EQ(std::dynamic_pointer_cast<OtherCell>(view->cell(0)), nullptr) << "the default class";
}

TEST_F(EquationViewTest, ACellThatIsNoEquationViewCellEndsTheWalk)
{
    auto view = makeView();
    auto source = std::make_shared<FixedDataSource>(3, 0);
    // The walk meets the foreign cell at position 1 and stops. Position 2 is never shown, although
    // its cell would have been a usable one.
    source->foreignAt = 1;
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    view->setDataSource(source);
    EXPECT_EQ(texts(*view), (std::vector<std::string> { "c0" }));
    // The delegate hears only of cells that were really added, so neither the foreign cell nor the
    // one after it is announced.
    EXPECT_EQ(delegate->displayed, (std::vector<std::int64_t> { 0 }));
    EXPECT_EQ(view->cell(0)->index(), 0);
    EXPECT_DEATH(view->cell(1), "Index out of range");
}

TEST_F(EquationViewTest, PooledCellsComeBackAsTheSameObjects)
{
    auto view = makeView();
    auto source = dataSource("12 + 3 x 4");
    view->setDataSource(source);
    view->layoutIfNeeded();
    // Copied, not referenced, since the reload changes the view's list and the comparison needs
    // the old one.
    auto first = view->visibleCells();
    view->reloadData();
    EXPECT_EQ(view->visibleCells(), first);
    EXPECT_TRUE(view->reusableCells().empty());

    // Fewer items: the rest wait in the pool, detached and without an index.
    view->setDataSource(dataSource("7"));
    ASSERT_EQ(view->visibleCells().size(), 1u);
    EXPECT_EQ(view->visibleCells()[0], first[0]);
    // Five cells were shown and one is still needed, so four are waiting.
    ASSERT_EQ(view->reusableCells().size(), 4u);
    for (const auto& cell : view->reusableCells()) {
        EXPECT_EQ(viewOf(cell).superview(), nullptr);
        EXPECT_EQ(cell->index(), std::nullopt);
    }
    view->setDataSource(source);
    // Sorted by address before comparing: the pool may hand the cells out in another order, and
    // only the set of objects has to be the same.
    std::vector<std::shared_ptr<EquationViewCellType>> again = view->visibleCells();
    std::sort(again.begin(), again.end());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(again, first) << "no new cell was made";
}

TEST_F(EquationViewTest, ShortContentIsInsetToTheRightEdge)
{
    struct Case {
        const char* name;
        double width;
        UIKit::EdgeInsets inset;
    };
    // Insets are written top, left, bottom, right. The 700 is larger than any free space in a view
    // 375 wide, so it must win over the computed inset; in the view 20 wide the content is too
    // long and the given inset stays as it is.
    const Case cases[] = {
        { "short", 375, {} },
        { "short, a larger inset", 375, { 0, 700, 0, 12 } },
        { "long", 20, { 0, 8, 0, 4 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Resizing is off so that the labels keep their natural width. With it on they would
        // shrink to fit, and the narrow case would no longer have content longer than the view.
        auto view = makeView({ 0, 0, test.width, 120 }, false);
        view->setContentInset(test.inset);
        view->setDataSource(dataSource("12 + 3"));
        view->layoutIfNeeded();
        double contentWidth = 0;
        for (const auto& cell : view->visibleCells()) {
            EXPECT_DOUBLE_EQ(viewOf(cell).frame().minX(), contentWidth);
            // Rows are centred and rounded up to a whole point: a cell 49 high in 120 starts at
            // 35.5, so at 36.
            EXPECT_DOUBLE_EQ(
                viewOf(cell).frame().minY(), std::ceil((120 - viewOf(cell).frame().height()) * 0.5));
            contentWidth += viewOf(cell).frame().width();
        }
        const auto& scroll = *view->scrollView();
        EXPECT_EQ(scroll.frame(), view->bounds());
        EXPECT_EQ(scroll.contentSize(), (CoreGraphics::Size { contentWidth, 120 }));
        // The left inset is the larger of the given one and the free space. With content 60 wide
        // in 375 and no given inset it is 315, which pushes the content to the right edge.
        EXPECT_EQ(scroll.contentInset(),
            (UIKit::EdgeInsets {
                0, std::max(test.inset.left, test.width - contentWidth), 0, test.inset.right }));
        view->scrollToLastInput(false);
        // The offset puts the end of the content at the right edge and takes no account of the
        // insets. Content 60 wide in 375 gives -315, so a negative value is expected for short
        // content.
        EXPECT_DOUBLE_EQ(scroll.contentOffset().x, contentWidth - test.width);
    }
}

TEST_F(EquationViewTest, AnEqualContentInsetAsksForNoLayout)
{
    auto view = makeView();
    view->setDataSource(dataSource("1"));
    view->layoutIfNeeded();
    // The inset is still empty at this point, so this sets the value it already has.
    view->setContentInset({});
    EXPECT_FALSE(view->needsLayout());
    view->setContentInset({ 0, 5, 0, 6 });
    EXPECT_TRUE(view->needsLayout());
    // The scroll indicator takes the new inset at once, before any layout.
    EXPECT_EQ(view->scrollView()->horizontalScrollIndicatorInsets(), (UIKit::EdgeInsets { 0, 5, 0, 6 }));
    view->layoutIfNeeded();
    view->setContentInset({ 0, 5, 0, 6 });
    EXPECT_FALSE(view->needsLayout());
}

TEST_F(EquationViewTest, TheCursorStandsAtTheSelectedCellOrAfterTheLastOne)
{
    struct Case {
        const char* name;
        std::optional<AbacorIndex> selected;
        bool fills;
        double expectedLeft; // of the cursor; NAN: the cell's frame
    };
    auto view = makeView({ 0, 0, 375, 100 });
    // The default cursor has no height before a layout, so a known size is given to make the
    // expected frames exact.
    view->setCursorViewDefaultSize({ 2, 80 });
    view->setDataSource(dataSource("12 + 3"));
    view->layoutIfNeeded();
    const double contentWidth = view->scrollView()->contentSize().width;
    const double cell1Left = viewOf(view->cell(1)).frame().minX();
    // Three cells are shown, so index 3 is one past the last and is treated like no selection: the
    // cursor ends where the content ends, 2 points wide, hence contentWidth - 2. Offset 2 in cell
    // 1 stands 2 × 10 = 20 points into that cell.
    const Case cases[] = {
        { "none", std::nullopt, false, contentWidth - 2 },
        { "beyond the cells", AbacorIndex(3, 0), false, contentWidth - 2 },
        { "at an offset", AbacorIndex(1, 2), false, cell1Left + 20 },
        { "filling the cell", AbacorIndex(1, 2), true, NAN },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Set before the selection, because the layout that follows asks the cell whether the
        // cursor fills it.
        probe(view->cell(1)).fills = test.fills;
        view->setSelectedIndex(test.selected);
        // Layout must be asked for even when the index stays the same. The last case repeats the
        // index of the one before, and only the cell's answer about filling has changed, which the
        // view is not told.
        EXPECT_TRUE(view->needsLayout());
        view->layoutIfNeeded();
        Rect cursor = view->cursorView()->frame();
        if (std::isnan(test.expectedLeft)) {
            EXPECT_EQ(cursor, viewOf(view->cell(1)).frame());
            continue;
        }
        EXPECT_EQ(cursor.size, (CoreGraphics::Size { 2, 80 }));
        // The cursor is centred in the height of 100. The 6 points down that the probe cell
        // reports for offset 2 are not used by this view.
        EXPECT_DOUBLE_EQ(cursor.midY(), 50);
        EXPECT_DOUBLE_EQ(cursor.minX(), test.expectedLeft);
    }
}

TEST_F(EquationViewTest, TapsBecomeAnIndexForTheDelegate)
{
    // A tap inside a cell: its position and the cell's cursor index (10 points a character).
    auto window = UIKit::Window::create({ 0, 0, 375, 120 });
    // A simulated touch is sent to a window, so the view must be in a visible one. The later taps
    // drive the recognizers directly.
    auto view = makeView();
    window->addSubview(view);
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    view->setDataSource(std::make_shared<FixedDataSource>(3, 0));
    view->layoutIfNeeded();
    // A nil target converts to window coordinates, which is what the touch is given in.
    Rect second = viewOf(view->cell(1)).convertRectTo(viewOf(view->cell(1)).bounds(), nullptr);
    UIKit::TouchSequence touch { window };
    // 25 points into the cell divided by 10 per character gives 2, so the delegate gets cell 1,
    // offset 2.
    touch.began({ second.minX() + 25, second.midY() });
    touch.ended();
    ASSERT_EQ(delegate->selected.size(), 1u);
    EXPECT_EQ(delegate->selected[0], AbacorIndex(1, 2));
    EXPECT_EQ(view->selectedIndex(), std::nullopt) << "the host moves the cursor";

    // A tap on "=" or the result: the end of the last item, by its selectable positions.
    struct Case {
        std::int64_t selectable;
        std::int64_t offset;
    };
    // With 4 cells of which 2 are extra, the last equation item is at 4 - 2 - 1 = 1. The offset is
    // its last selectable position, never below 0: 0 gives 0, 1 gives 0, 4 gives 3.
    for (const Case& test : { Case { 0, 0 }, Case { 1, 0 }, Case { 4, 3 } }) {
        SCOPED_TRACE(test.selectable);
        delegate->selected.clear();
        view->setDataSource(std::make_shared<FixedDataSource>(4, 2, true));
        // Set after the reload, since the reload decides which cell object stands at position 1.
        probe(view->cell(1)).selectable = test.selectable;
        tap(view->cell(3));
        ASSERT_EQ(delegate->selected.size(), 1u);
        EXPECT_EQ(delegate->selected[0], AbacorIndex(1, test.offset));
    }

    // No equation item before the extra cells: nothing.
    delegate->selected.clear();
    // Here 2 - 2 - 1 is -1: there is no item to point at, and the delegate must not receive a
    // negative index.
    view->setDataSource(std::make_shared<FixedDataSource>(2, 2, true));
    tap(view->cell(1));
    EXPECT_TRUE(delegate->selected.empty());
}

TEST_F(EquationViewTest, ALongPressReachesTheDelegateAndIsPostedForEveryActionMessage)
{
    auto view = makeView();
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    EXPECT_TRUE(view->gestureRecognizers().empty()) << "added with the first cell";
    view->setDataSource(std::make_shared<FixedDataSource>(3, 0));
    ASSERT_EQ(view->gestureRecognizers().size(), 1u);
    int posted = 0;
    // The block changes a local by reference, so the observer has to be removed before this
    // function returns, as the last line does.
    auto token = Foundation::NotificationCenter::defaultCenter().addObserver(
        "EquationViewLongPress", nullptr, nullptr, [&](const Foundation::Notification&) { ++posted; });
    auto& press = *view->gestureRecognizers().front();
    using State = UIKit::GestureRecognizerState;
    // The repeated changed state matters: it is delivered and posted again and not dropped as
    // equal to the one before.
    for (State state : { State::began, State::changed, State::changed, State::ended })
        press.setState(state);
    EXPECT_EQ(delegate->longPresses,
        (std::vector<State> { State::began, State::changed, State::changed, State::ended }));
    EXPECT_EQ(posted, 4);

    // Without a delegate it is still posted.
    view->setDelegate({});
    // An ended recognizer is returned to possible before it can begin again. That step itself is
    // not posted, so the count goes from 4 to 5 and not to 6.
    press.setState(State::possible);
    press.setState(State::began);
    EXPECT_EQ(posted, 5);
    Foundation::NotificationCenter::defaultCenter().removeObserver(token.get());
}

TEST_F(EquationViewTest, ALayoutPassWithAnUnchangedHeightMeasuresNothing)
{
    auto view = makeView();
    view->setDataSource(std::make_shared<FixedDataSource>(3, 0));
    view->layoutIfNeeded();
    auto& cell = probe(view->cell(0));
    // The earlier measurements are taken as the base, because how many the first layout needs is
    // not what is tested.
    int measured = cell.measurements;
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(cell.measurements, measured);
    EXPECT_EQ(view->previousHeight(), 120);
    // Only the height differs. Going from 120 to 90 must measure each cell once more, so the
    // number kept by previousHeight decides whether cell sizes can be used again.
    view->setFrame({ 0, 0, 375, 90 });
    view->layoutIfNeeded();
    EXPECT_EQ(cell.measurements, measured + 1);
    EXPECT_EQ(view->previousHeight(), 90);
}

TEST_F(EquationViewTest, LabelsShrinkAndTakeTheCommonSizeOnlyWhenAllowed)
{
    struct Case {
        bool resize;
        bool shrinking;
        double fontSize;
    };
    // With resizing the label gets the adaptive font of a phone in portrait, 58; without it the
    // label keeps its own 17. The size stays 58 although the text is too wide, since the first
    // reload finds no label in the pool to measure: the label may shrink its text, but its font is
    // not replaced yet.
    for (const Case& test : { Case { true, true, 58 }, Case { false, false, 17 } }) {
        SCOPED_TRACE(test.resize);
        auto view = makeView({ 0, 0, 50, 120 }, test.resize);
        view->setDataSource(dataSource("123456789"));
        view->layoutIfNeeded();
        const auto& label = *view->cell(0)->label();
        EXPECT_EQ(label.adjustsFontSizeToFitWidth(), test.shrinking);
        EXPECT_EQ(label.font()->pointSize(), test.fontSize);
        // Shrinking cells fit the scroll view; the others are measured against 10000 points.
        double width = viewOf(view->cell(0)).frame().width();
        if (test.shrinking)
            EXPECT_EQ(width, 50);
        else
            EXPECT_EQ(width, std::ceil(label.sizeThatFits({ 10000, 120 }).width));
        // Shows that the text really is too wide for 50 points in both cases; otherwise the
        // expected widths above would prove nothing about shrinking.
        EXPECT_GT(label.sizeThatFits({ 0, 0 }).width, 50);
    }
}

TEST_F(EquationViewTest, TheAdjustedFontSizeStepsDownToTheScaleFloorAndNeverBelowOnePoint)
{
    struct Case {
        const char* text;
        double width;
        double minimumScale;
        double expected; // NAN: the first size that fits
    };
    // Sizes go down from 58 in whole points. A scale of 0.8 puts the floor at 58 × 0.8 = 46.4, and
    // the size that ends the steps is 46, even though the text still does not fit. With no scale
    // floor and half a point of room it ends at 1, not at 0. Empty text fits anywhere and keeps
    // 58.
    const Case cases[] = {
        { "123", 1000, 0.5, 58 },
        { "", 1, 0.5, 58 },
        { "123456789", 150, 0, NAN },
        { "123456789", 150, 0.8, 46 },
        { "123456789", 0.5, 0, 1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text) + " in " + std::to_string(test.width));
        auto label = UIKit::Label::create({ 0, 0, test.width, 80 });
        label->setFont(UIKit::Font::systemFont(58));
        label->setText(test.text);
        label->setMinimumScaleFactor(test.minimumScale);
        double size = adjustedFontSize(*label);
        if (!std::isnan(test.expected)) {
            EXPECT_EQ(size, test.expected);
            continue;
        }
        // Measures the text directly, so the expected size does not come from the function under
        // test.
        auto width = [&](double points) {
            return UIKit::sizeWithAttributes(
                test.text, { { UIKit::AttributedStringKey::font(), UIKit::Font::systemFont(points) } })
                .width;
        };
        EXPECT_LE(width(size), test.width);
        // Fitting alone would also accept a size that is far too small. That one point more no
        // longer fits shows that the steps stopped at the first size that does.
        EXPECT_GT(width(size + 1), test.width);
    }
}

TEST_F(EquationViewTest, TheSmallestFontSizeIsThatOfTheLastTooWideLabelInPoolOrder)
{
    // Labels are too wide when they and twice the view's x origin pass the view's width.
    auto view = makeView({ 150, 0, 375, 120 });
    auto source = std::make_shared<FixedDataSource>(3, 0);
    view->setDataSource(source);
    view->layoutIfNeeded();
    EXPECT_EQ(view->smallestFontSize(), 58);
    // The view starts at x 150, so a label is too wide when it passes 375 - 2 × 150 = 75 points.
    // 90 and 120 are too wide, 10 is not.
    const double widths[] = { 90, 120, 10 };
    for (std::size_t index = 0; index < 3; ++index) {
        auto& label = *view->cell(static_cast<std::int64_t>(index))->label();
        // The same text in each label, so the adjusted sizes differ only because of the widths.
        label.setText("123456789");
        label.setFrame({ 0, 0, widths[index], 80 });
    }
    double first = adjustedFontSize(*view->cell(0)->label());
    double second = adjustedFontSize(*view->cell(1)->label());
    // Keeps the test meaningful: the narrower label needs the smaller font, so "the last" and "the
    // smallest" are different answers here.
    ASSERT_LT(first, second);
    // This reload puts the cells with their new label widths into the pool and measures them
    // there; the size shown before it is still 58.
    view->reloadData();
    EXPECT_EQ(view->smallestFontSize(), second) << "not the smallest";
    // The size found is given to the labels shown next, including cell 0, whose own text would
    // have needed a smaller one.
    EXPECT_EQ(view->cell(0)->label()->font()->pointSize(), second);
}

namespace {

// The measurement as a walk over the whole pool: the last too-wide label in pool order decides.
double smallestFontSizeByWalk(const EquationView& view)
{
    // Starts from the adaptive size, which is also the answer for an empty pool or one without a
    // too-wide label. Each hit overwrites the one before and is not compared with it, which makes
    // the last one decide.
    double result = EquationView::adaptiveFont()->pointSize();
    for (const auto& cell : view.reusableCells()) {
        const auto& label = cell->label();
        if (label && view.bounds().width() < label->bounds().width() + 2 * view.frame().origin.x)
            result = adjustedFontSize(*label);
    }
    return result;
}

// Items of given types and texts; when asked for the count (after the reload has measured and
// before it takes a cell), it walks the pool as the measurement saw it.
class WalkingDataSource final : public EquationViewDataSourceType {
public:
    struct Item {
        QVCalculatorOperatorType type;
        std::string text;
    };
    bool equationFinished() const override { return false; }
    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return 0; }
    std::int64_t numberOfItems() const override
    {
        // The count has a side effect on purpose: being asked for it is the one moment when the
        // pool is complete and already measured. Without a view it only counts.
        if (view)
            walked = smallestFontSizeByWalk(*view);
        return static_cast<std::int64_t>(items.size());
    }
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index, EquationViewType& equationView) override
    {
        const Item& item = items[static_cast<std::size_t>(index)];
        auto cell = equationView.dequeCell(item.type);
        cell->label()->setText(item.text);
        return cell;
    }
    std::vector<Item> items;
    // Not owned, so the view has to be alive whenever the source is asked for its count.
    const EquationView* view = nullptr;
    // Mutable because it is written in a const call. Being optional, it also shows whether the
    // view asked at all.
    mutable std::optional<double> walked;
};

} // namespace

// Runs the same steps on the structure under test and on a plain vector, and compares the answers
// at each question. The expected positions come from a loop over the vector, so a new case needs
// only its steps and no worked-out results.
TEST(TooWideWidthsTest, TheLastTooWideWidthIsThatOfAWalkOverAllWidths)
{
    // Each step appends a width (NaN: no label), erases a position, or asks for a limit.
    struct Step {
        enum class Kind { append, erase, ask } kind;
        double value = 0; // the width, the position, or the limit's view width
        double margin = 0;
    };
    using K = Step::Kind;
    // NaN stands for a cell without a label. Comparisons with NaN are false, so such an entry is
    // never too wide, yet it still takes up a position and counts in the size.
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In "the limit changes" the widths are 100, 200 and 50. A view of 300 has no too-wide one;
    // 150 finds position 1. With margin 120, 300 is less than 200 + 120, so it is position 1
    // again; with margin 300 even 50 passes, so it is position 2. Going back to a wide limit must
    // give none again, so an answer kept for one limit cannot serve another.
    const Case cases[] = {
        { "empty", { { K::ask, 300, 0 } } },
        { "none too wide", { { K::append, 10, 0 }, { K::append, 20, 0 }, { K::ask, 300, 0 } } },
        { "too wide at the front",
            { { K::append, 400, 0 }, { K::append, 20, 0 }, { K::append, 30, 0 }, { K::ask, 300, 0 } } },
        { "too wide in the middle",
            { { K::append, 10, 0 }, { K::append, 400, 0 }, { K::append, 30, 0 }, { K::ask, 300, 0 } } },
        { "too wide at the back, then taken",
            { { K::append, 10, 0 }, { K::append, 20, 0 }, { K::append, 400, 0 }, { K::ask, 300, 0 },
                { K::erase, 2, 0 }, { K::ask, 300, 0 }, { K::append, 500, 0 }, { K::ask, 300, 0 } } },
        { "the last of several, the front one taken",
            { { K::append, 400, 0 }, { K::append, 10, 0 }, { K::append, 350, 0 }, { K::append, 5, 0 },
                { K::ask, 300, 0 }, { K::erase, 0, 0 }, { K::ask, 300, 0 }, { K::erase, 1, 0 },
                { K::ask, 300, 0 } } },
        { "appended while counted",
            { { K::append, 10, 0 }, { K::ask, 300, 0 }, { K::append, 400, 0 }, { K::append, 20, 0 },
                { K::ask, 300, 0 }, { K::erase, 0, 0 }, { K::erase, 0, 0 }, { K::ask, 300, 0 } } },
        { "the limit changes",
            { { K::append, 100, 0 }, { K::append, 200, 0 }, { K::append, 50, 0 }, { K::ask, 300, 0 },
                { K::ask, 150, 0 }, { K::ask, 300, 120 }, { K::ask, 300, 300 }, { K::ask, 10, 0 },
                { K::append, 1, 0 }, { K::ask, 10, 0 }, { K::ask, 500, 0 } } },
        { "taken from the front, then appended (the front is closed up)",
            { { K::append, 400, 0 }, { K::append, 10, 0 }, { K::append, 350, 0 }, { K::append, 5, 0 },
                { K::ask, 300, 0 }, { K::erase, 0, 0 }, { K::erase, 0, 0 }, { K::ask, 300, 0 },
                { K::append, 20, 0 }, { K::ask, 300, 0 }, { K::erase, 0, 0 }, { K::ask, 300, 0 },
                { K::append, 600, 0 }, { K::erase, 1, 0 }, { K::ask, 300, 0 }, { K::erase, 1, 0 },
                { K::ask, 300, 0 } } },
        { "equal to the limit is not too wide",
            { { K::append, 300, 0 }, { K::append, 200, 100 }, { K::ask, 300, 0 }, { K::ask, 300, 100 } } },
        { "no label and NaN limits",
            { { K::append, none, 0 }, { K::append, 400, 0 }, { K::append, none, 0 }, { K::ask, 300, 0 },
                { K::ask, none, 0 }, { K::ask, 300, none }, { K::erase, 1, 0 }, { K::ask, 300, 0 } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EquationViewCellPool::TooWideWidths widths;
        std::vector<double> walked;
        for (std::size_t index = 0; index < test.steps.size(); ++index) {
            SCOPED_TRACE("step " + std::to_string(index));
            const Step& step = test.steps[index];
            switch (step.kind) {
            case K::append:
                widths.append(step.value);
                walked.push_back(step.value);
                break;
            case K::erase:
                // Positions are those at this moment: after an erase the later entries move down
                // by one. From 400, 10, 350, 5, erasing position 0 twice leaves 350, 5, and the
                // last too-wide one has moved from position 2 to 0.
                widths.erase(static_cast<std::size_t>(step.value));
                walked.erase(walked.begin() + static_cast<std::ptrdiff_t>(step.value));
                break;
            // Strictly less: a width of 300 in a view of 300 fits. With a margin of 100, widths
            // 300 and 200 give 400 and 300, so only position 0 is too wide.
            case K::ask: {
                std::optional<std::size_t> expected;
                for (std::size_t position = 0; position < walked.size(); ++position)
                    if (step.value < walked[position] + step.margin)
                        expected = position;
                EXPECT_EQ(widths.lastTooWide({ step.value, step.margin }), expected);
                break;
            }
            }
            // Checked after every step, not just at the end, so a wrong count is reported at the
            // step that caused it.
            EXPECT_EQ(widths.size(), walked.size());
        }
    }
}

// Compares the view's measurement with the walk while cells are really taken and returned over
// several reloads. The items' types vary because a cell of one type can lie in the middle of the
// pool, and taking it from there shifts the positions of those behind it.
TEST_F(EquationViewTest, TheSmallestFontSizeEqualsAWalkOverThePoolAsItWasMeasured)
{
    // Each step shows items (given types take cells from anywhere in the pool), lays the view out,
    // then gives the shown labels widths (0: as laid out), which they have when pooled next time.
    const auto one = QVCalculatorOperatorTypeDigitOne;
    const auto plus = QVCalculatorOperatorTypeAddition;
    const auto times = QVCalculatorOperatorTypeMultiplication;
    struct Shown {
        QVCalculatorOperatorType type;
        double labelWidth;
    };
    struct Step {
        Rect frame;
        std::vector<Shown> shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Rect narrow { 150, 0, 375, 120 }; // too wide: more than 75 points
    const Rect wide { 0, 0, 375, 120 }; // too wide: more than 375 points
    // Counts the reloads in which a too-wide label lowered the size. If there were none, both
    // sides would give the adaptive size each time and the comparison would say nothing, so the
    // end of the test requires at least one.
    int adjusted = 0;
    const Case cases[] = {
        { "too wide at the front of a long pool",
            { { narrow, { { one, 90 }, { one, 10 }, { plus, 20 }, { one, 30 }, { times, 5 }, { one, 40 } } },
                { narrow, { { times, 0 } } }, { narrow, { { one, 0 } } }, { narrow, {} } } },
        { "too wide in the middle, taken from the middle",
            { { narrow, { { one, 10 }, { plus, 100 }, { one, 20 }, { times, 30 } } },
                { narrow, { { one, 0 }, { one, 0 } } }, { narrow, { { plus, 0 } } }, { narrow, {} } } },
        { "too wide at the back, several",
            { { narrow, { { one, 120 }, { one, 10 }, { one, 90 }, { plus, 200 } } },
                { narrow, { { plus, 60 }, { one, 0 } } }, { narrow, { { one, 0 } } },
                { narrow, { { times, 0 } } } } },
        { "the threshold changes",
            { { narrow, { { one, 120 }, { one, 10 }, { one, 90 }, { plus, 400 } } }, { wide, { { one, 0 } } },
                { narrow, { { one, 0 } } }, { { 100, 0, 375, 120 }, { { plus, 0 } } },
                { { 100, 0, 200, 120 }, {} }, { wide, {} } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto view = makeView(test.steps.front().frame);
        auto source = std::make_shared<WalkingDataSource>();
        source->view = view.get();
        for (std::size_t index = 0; index < test.steps.size(); ++index) {
            SCOPED_TRACE("step " + std::to_string(index));
            const Step& step = test.steps[index];
            // Moving the view changes the threshold, so it must happen before the reload that
            // measures: the labels given widths in the last step are judged by the new frame.
            view->setFrame(step.frame);
            source->items.clear();
            for (std::size_t item = 0; item < step.shown.size(); ++item)
                source->items.push_back({ step.shown[item].type, std::string(item + 1, '7') });
            // Cleared so that the check after the reload proves that this reload asked for the
            // count, and not an earlier one.
            source->walked.reset();
            // The source is the same object each time; setting it again is what reloads the view.
            view->setDataSource(source);
            ASSERT_TRUE(source->walked);
            EXPECT_EQ(view->smallestFontSize(), *source->walked);
            if (*source->walked < EquationView::adaptiveFont()->pointSize())
                ++adjusted;
            // The layout comes first because it sets the label frames itself and would overwrite
            // the widths given below.
            view->layoutIfNeeded();
            for (std::size_t item = 0; item < step.shown.size(); ++item) {
                if (step.shown[item].labelWidth == 0)
                    continue;
                auto& label = *view->cell(static_cast<std::int64_t>(item))->label();
                // Nine digits are wide enough that a too-wide label needs a size below the
                // adaptive one. The short texts of the items might fit as they are and would hide
                // the difference.
                label.setText("123456789");
                label.setFrame({ 0, 0, step.shown[item].labelWidth, 80 });
            }
        }
    }
    EXPECT_GT(adjusted, 0) << "some reload took a too-wide label's adjusted size";
}

// The window's width is compared with the screen's: 320 of 1024 is less than a third, and a pad
// view that narrow takes the phone's portrait size of 58 and not 68.
TEST_F(EquationViewTest, TheFontFollowsTheDeviceOrientationAndShareOfTheScreen)
{
    struct Case {
        const char* name;
        UserInterfaceIdiom idiom;
        InterfaceOrientation orientation;
        double windowWidth; // 0: no window
        double expected;
    };
    const Case cases[] = {
        { "phone", UserInterfaceIdiom::phone, InterfaceOrientation::portrait, 0, 58 },
        { "phone, landscape", UserInterfaceIdiom::phone, InterfaceOrientation::landscapeLeft, 0, 44 },
        { "pad", UserInterfaceIdiom::pad, InterfaceOrientation::portrait, 0, 68 },
        { "pad, landscape", UserInterfaceIdiom::pad, InterfaceOrientation::landscapeRight, 0, 78 },
        { "pad, a third of the screen", UserInterfaceIdiom::pad, InterfaceOrientation::portrait, 320, 58 },
    };
    UIKit::Screen::main()->setBounds({ 0, 0, 1024, 1366 });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        UIKit::Device::current()->setUserInterfaceIdiom(test.idiom);
        // A width of 0 means no window at all, and the pad then takes its full-size fonts, as if
        // it filled the screen.
        sharedApplication()->reset(
            test.windowWidth != 0 ? UIKit::Window::create({ 0, 0, test.windowWidth, 1366 }) : nullptr,
            test.orientation);
        EXPECT_EQ(EquationView::adaptiveFont()->pointSize(), test.expected);
        EXPECT_EQ(EquationView::adaptiveFont()->weight(), UIKit::Font::Weight::regular);
    }
}

TEST_F(EquationViewTest, WithoutTheApplicationServiceTheProgramStops)
{
    // The provider is removed inside the statement, so only the child process loses it and the
    // fixture's provider stays in place for the rest of this process.
    EXPECT_DEATH(
        {
            setApplicationServiceProvider(nullptr);
            auto view = makeView();
            view->setDataSource(std::make_shared<FixedDataSource>(1, 0));
        },
        "Fatal error: Unable to get Application service");
}

TEST_F(EquationViewTest, TheCursorBlinksWithOneAnimationRestartedFromFullVisibility)
{
    // Made before the view, because the cursor already starts blinking while the view is being
    // made and its animation must run on this clock.
    Testing::FakeClock clock;
    auto view = makeView();
    auto cursor = view->cursorView();
    EXPECT_EQ(cursor->frame(), (Rect { 0, 0, 2, 0 }));
    EXPECT_EQ(cursor->superview(), view->scrollView());
    // One key, here and after the restart: starting again replaces the running animation and does
    // not add a second one that would blink against the first.
    EXPECT_EQ(cursor->layer()->animationKeys().size(), 1u) << "blinking from the start";

    cursor->startAnimation();
    // 0.6 s is past the 0.3 s of full visibility, so the fade has begun. This gives the restart
    // below something to undo.
    clock.advanceSeconds(0.6);
    EXPECT_LT(cursor->layer()->presentation().opacity, 1);
    cursor->startAnimation();
    EXPECT_EQ(cursor->layer()->animationKeys().size(), 1u);
    // Counted from the restart, 0.2 s is still within the fully visible time. Without a restart
    // the cursor would be 0.8 s into its old cycle.
    clock.advanceSeconds(0.2);
    EXPECT_EQ(cursor->layer()->presentation().opacity, 1) << "fully visible for 0.3 s";
    // Now 0.2 + 0.45 = 0.65 s after the restart, in the middle of the fade: neither full nor gone.
    clock.advanceSeconds(0.45);
    EXPECT_GT(cursor->layer()->presentation().opacity, 0);
    EXPECT_LT(cursor->layer()->presentation().opacity, 1);

    cursor->stopAnimation();
    EXPECT_TRUE(cursor->layer()->animationKeys().empty());
}

TEST_F(EquationViewTest, AReloadTellsTheCellsThatStayNothingAndTheCellsItDropsOnce)
{
    // In a dark container a cell's traits differ from those of a cell out of any view.
    auto container = UIKit::View::create({ 0, 0, 375, 120 });
    // The style must differ from that of a view outside any container; otherwise leaving the view
    // would change no traits and the counters could not show it.
    container->setTraitCollection({ .userInterfaceStyle = UIKit::UserInterfaceStyle::dark });
    auto view = makeView();
    container->addSubview(view);
    view->setDataSource(dataSource("12 + 3 x 4"));
    auto cells = view->visibleCells();
    ASSERT_EQ(cells.size(), 5u);
    for (const auto& cell : cells) {
        EXPECT_EQ(probe(cell).traitChanges, 1) << "a new cell hears of the dark style once";
        // Set back so that the counts below belong to the reload alone.
        probe(cell).traitChanges = 0;
    }

    view->reloadData();
    for (const auto& cell : cells)
        EXPECT_EQ(probe(cell).traitChanges, 0) << "taken out and put back: nothing changed";

    view->setDataSource(dataSource("7"));
    // The first cell is used again for "7", so it was out of the view only within the reload and
    // must not hear of it.
    EXPECT_EQ(probe(cells[0]).traitChanges, 0);
    for (std::size_t index = 1; index < cells.size(); ++index) {
        EXPECT_EQ(probe(cells[index]).traitChanges, 1) << "pooled: out of the dark container";
        // A pooled cell has no superview to inherit from, so its style is unspecified again. The
        // one notice it got is this change.
        EXPECT_EQ(viewOf(cells[index]).traitCollection().userInterfaceStyle,
            UIKit::UserInterfaceStyle::unspecified);
    }
}

// A cell lays itself out again only when what its layout reads changed since its last layout.
TEST_F(EquationViewTest, ACellAsksForLayoutOnlyWhenItsLabelChanged)
{
    struct Case {
        const char* name;
        std::function<void(EquationViewCell&)> change;
        bool asks;
    };
    // What counts is the difference from the last layout, not whether a setter was called.
    // Clearing a cell and giving it "12" again ends where it began, and an equal font in another
    // object is the same font, so neither asks. A text with attributes does ask, even though its
    // characters are the same.
    const Case cases[] = {
        { "nothing", [](EquationViewCell&) {}, false },
        { "cleared for reuse and given the same item again",
            [this](EquationViewCell& cell) {
                cell.prepareForReuse();
                cell.setEquationItem(dataSource("12")->equationItem(0));
            },
            false },
        { "the same font in a new object",
            [](EquationViewCell& cell) { cell.label()->setFont(UIKit::Font::systemFont(40)); }, false },
        { "another text", [](EquationViewCell& cell) { cell.label()->setText("13"); }, true },
        { "no text", [](EquationViewCell& cell) { cell.prepareForReuse(); }, true },
        { "an empty text", [](EquationViewCell& cell) { cell.label()->setText(""); }, true },
        { "the same text with attributes",
            [](EquationViewCell& cell) { cell.label()->setAttributedText(UIKit::AttributedString("12")); },
            true },
        { "a larger font", [](EquationViewCell& cell) { cell.label()->setFont(UIKit::Font::systemFont(41)); },
            true },
        { "a bold font",
            [](EquationViewCell& cell) {
                cell.label()->setFont(UIKit::Font::systemFont(40, UIKit::Font::Weight::bold));
            },
            true },
        { "two lines", [](EquationViewCell& cell) { cell.label()->setNumberOfLines(2); }, true },
        { "shrinking allowed",
            [](EquationViewCell& cell) { cell.label()->setAdjustsFontSizeToFitWidth(true); }, true },
        { "another scale floor", [](EquationViewCell& cell) { cell.label()->setMinimumScaleFactor(0.5); },
            true },
    };
    // Each case gets a new cell laid out once, so one case's change cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = ProbeCell::create(QVCalculatorOperatorTypeDigitOne, UIKit::Font::systemFont(40));
        // Set on the label itself, since the base cell does not use the font it is created with.
        // The cases with 40 and 41 points are meant against this one.
        cell->label()->setFont(UIKit::Font::systemFont(40));
        cell->setEquationItem(dataSource("12")->equationItem(0));
        cell->setFrame({ 0, 0, 100, 60 });
        cell->setNeedsLayoutIfContentChanged();
        // Without an earlier layout there is nothing to compare with, so the cell has to ask
        // whatever its label holds.
        EXPECT_TRUE(cell->needsLayout()) << "never laid out";
        cell->layoutIfNeeded();
        // Exactly one layout has run, so what the label holds now is what the cell compares with
        // after the change.
        ASSERT_EQ(cell->layouts, 1);
        c.change(*cell);
        cell->setNeedsLayoutIfContentChanged();
        EXPECT_EQ(cell->needsLayout(), c.asks);
    }
}

// A view kept from an earlier equation hands its cells out in pool order, so they take other texts;
// each cell and label still stands where it does in a view made for the equation.
TEST_F(EquationViewTest, AKeptViewShowsWhatAFreshViewShows)
{
    struct Case {
        const char* earlier;
        const char* equation;
    };
    // The cases cover fewer cells than before, longer numbers than before, shorter ones, and the
    // same shape with other digits. In the first, 15 cells shrink to 5 and the rest stay in the
    // pool.
    const Case cases[] = {
        { "12 + 345 x 6 - 78 / 9 + 10 + 11 x 12", "12 + 3 x 4" },
        { "1 + 2 + 3", "45 + 67 - 8" },
        { "123456 x 7", "1 x 2" },
        { "98 - 76 + 54", "89 - 67 + 45" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " then " + c.equation);
        // The earlier equation is laid out in full before the second one comes, so the cells carry
        // real frames and label sizes that could wrongly be kept.
        auto kept = makeView();
        kept->setDataSource(dataSource(c.earlier));
        kept->layoutIfNeeded();
        kept->setDataSource(dataSource(c.equation));
        kept->layoutIfNeeded();
        auto fresh = makeView();
        fresh->setDataSource(dataSource(c.equation));
        fresh->layoutIfNeeded();
        ASSERT_EQ(kept->visibleCells().size(), fresh->visibleCells().size());
        for (std::size_t index = 0; index < fresh->visibleCells().size(); ++index) {
            SCOPED_TRACE(index);
            const auto& keptCell = kept->visibleCells()[index];
            const auto& freshCell = fresh->visibleCells()[index];
            // The cell's frame and the label's frame inside it are checked separately: a cell can
            // stand in the right place while its label still has the position of the earlier text.
            EXPECT_EQ(viewOf(keptCell).frame(), viewOf(freshCell).frame());
            EXPECT_EQ(keptCell->label()->text(), freshCell->label()->text());
            EXPECT_EQ(keptCell->label()->frame(), freshCell->label()->frame());
        }
    }
}

// A reload puts every cell back into the scroll view; only the cells whose size or label changed
// are laid out again, and each shows what a layout of its own would give.
TEST_F(EquationViewTest, AReloadLaysOutOnlyTheCellsThatChanged)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        std::vector<int> layouts; // per cell shown after, in item order
        // The default of -1 skips the size check; a position is given only where an unchanged size
        // is the point of the case.
        int keepsItsSize = -1; // the cell that must keep its size, if any
    };
    // Changing the last digit lays out cell 4 and none before it, since cells to the left keep
    // both place and content. A longer last number likewise touches only its own cell.
    const Case cases[] = {
        { "the same equation", "12 + 3 x 4", "12 + 3 x 4", { 0, 0, 0, 0, 0 } },
        // The cell keeps its size: only its label tells it to lay out again.
        { "a digit of the same width", "12 + 3 x 4", "12 + 3 x 5", { 0, 0, 0, 0, 1 }, 4 },
        { "a longer last number", "12 + 3 x 4", "12 + 3 x 45", { 0, 0, 0, 0, 1 } },
        { "an operator for another", "12 + 3", "12 - 3", { 0, 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView();
        view->setDataSource(dataSource(c.before));
        view->layoutIfNeeded();
        std::vector<CoreGraphics::Size> sizes;
        for (const auto& cell : view->visibleCells()) {
            // Set to 0 after the first layout, so the counts cover only the second data source and
            // the layout that follows it.
            probe(cell).layouts = 0;
            sizes.push_back(viewOf(cell).bounds().size);
        }
        view->setDataSource(dataSource(c.after));
        view->layoutIfNeeded();
        const auto& cells = view->visibleCells();
        ASSERT_EQ(cells.size(), c.layouts.size());
        if (c.keepsItsSize >= 0) {
            const auto at = static_cast<std::size_t>(c.keepsItsSize);
            // Guards the case and not the view: if 4 and 5 had different widths, the new size
            // alone would cause the layout, and the label's part in it would go untested.
            ASSERT_EQ(viewOf(cells[at]).bounds().size, sizes[at]);
        }
        for (std::size_t index = 0; index < cells.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(probe(cells[index]).layouts, c.layouts[index]);
            // What the cell shows is what its own layout gives.
            UIKit::View& cellView = viewOf(cells[index]);
            const auto& label = *cells[index]->label();
            // The label is asked again within the cell's present size, and the expected frame is
            // that answer limited to the cell. This is checked for cells that were not laid out
            // too, which is where a wrongly skipped layout would show.
            CoreGraphics::Size fitting = label.sizeThatFits(cellView.bounds().size);
            EXPECT_EQ(label.frame().size,
                (CoreGraphics::Size { std::min(fitting.width, cellView.bounds().width()),
                    std::min(fitting.height, cellView.bounds().height()) }));
            EXPECT_DOUBLE_EQ(label.center().x, cellView.bounds().midX());
        }
    }
}
