/*
 * Lays out an equation view with cells and marks of known sizes and compares the resulting frames,
 * pools and notifications with worked numbers. A ListDataSource supplies the items: the view asks
 * it for a cell or mark, the source dequeues one from that same view and sets its size or
 * alignment, and layout then places it. Classes are registered and the delegate set before the
 * data source, because the view fetches cells as soon as the source is set. The last test leaves
 * the equation view aside and drives the highlight recognizer with touches.
 */
#include "Abacor/Views/FractionEquationCells.h"
#include "Abacor/Views/FractionEquationView.h"
#include "Platform/Dispatch/MainLoop.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Abacor;
using CoreGraphics::Rect;
using CoreGraphics::Size;
using Kind = FractionEquationCellKind;
using State = UIKit::GestureRecognizerState;

namespace {

// A cell of a fixed fitting size that counts how often it was prepared for reuse.
class SizedCell : public FractionEquationCell {
public:
    // The setup takes the shared pointer, so a cell is built in two steps: first the object with
    // its owner, then setUp with a fresh view.
    static std::shared_ptr<SizedCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<SizedCell>(new SizedCell(kind));
        setUp(cell, UIKit::View::create());
        return cell;
    }
    // The offered size is ignored, so expected frames follow from the item sizes and the view's
    // own rules.
    Size sizeThatFits(Size) const override { return fitting; }
    void prepareForReuse() override
    {
        ++reuses;
        FractionEquationCell::prepareForReuse();
    }
    Size fitting;
    int reuses = 0;

protected:
    explicit SizedCell(const Kind& kind)
        : FractionEquationCell(kind, {})
    { }
    void equationItemDidChange() override { }
};

// Its type shows which registered class the view picked. It derives from SizedCell so that
// ListDataSource can still set its fitting size.
class OtherCell final : public SizedCell {
public:
    static std::shared_ptr<OtherCell> create(const Kind& kind)
    {
        auto cell = std::shared_ptr<OtherCell>(new OtherCell(kind));
        setUp(cell, UIKit::View::create());
        return cell;
    }

private:
    using SizedCell::SizedCell;
};

// A mark of a fixed size, aligned as the test asks.
class Mark final : public UIKit::View, public FractionEquationAccessoryType {
public:
    static std::shared_ptr<Mark> create(FractionEquationAccessoryKind)
    {
        return std::shared_ptr<Mark>(new Mark());
    }
    FractionEquationAccessoryKind kind() const override
    {
        return FractionEquationAccessoryKind::validationError;
    }
    const std::optional<FractionEquationValidatorError>& validatorError() const override { return m_error; }
    void setValidatorError(std::optional<FractionEquationValidatorError> error) override
    {
        m_error = std::move(error);
    }
    std::optional<std::int64_t> index() const override { return m_index; }
    void setIndex(std::optional<std::int64_t> index) override { m_index = index; }
    FractionEquationAccessoryAllignment alignment() const override { return allignment; }
    // Leaves the index alone, so an index that is gone after detaching was cleared by the view
    // through setIndex.
    void prepareForReuse() override { }
    Size sizeThatFits(Size) const override { return { 8, 6 }; }

    FractionEquationAccessoryAllignment allignment = FractionEquationAccessoryAllignment::topRightCorner;

private:
    Mark()
        : UIKit::View(Rect::zero())
    { }
    std::optional<FractionEquationValidatorError> m_error;
    std::optional<std::int64_t> m_index;
};

struct Item {
    Kind kind;
    Size size;
    bool marked = false;
};

// Cells of the given kinds and sizes; marked items get an accessory aligned as `alignment`.
class ListDataSource final : public FractionEquationViewDataSourceType {
public:
    explicit ListDataSource(std::vector<Item> items)
        : items(std::move(items))
    { }
    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return 0; }
    std::int64_t numberOfItems() const override { return static_cast<std::int64_t>(items.size()); }
    std::shared_ptr<FractionEquationCellType> cell(
        std::int64_t index, FractionEquationViewType& view) override
    {
        const Item& item = items[static_cast<std::size_t>(index)];
        // The cell may come from the pool with another item's size, so fitting is set on every
        // call. The reference cast throws if the registered class is neither SizedCell nor derived
        // from it.
        auto cell = view.dequeCell(item.kind);
        dynamic_cast<SizedCell&>(*cell).fitting = item.size;
        return cell;
    }
    std::shared_ptr<FractionEquationAccessoryType> accessoryView(
        std::int64_t index, FractionEquationViewType& view) override
    {
        if (!items[static_cast<std::size_t>(index)].marked)
            return nullptr;
        auto accessory = view.dequeAccessoryView(FractionEquationAccessoryKind::validationError);
        dynamic_cast<Mark&>(*accessory).allignment = alignment;
        return accessory;
    }
    std::vector<Item> items;
    FractionEquationAccessoryAllignment alignment = FractionEquationAccessoryAllignment::topRightCorner;
};

class RecordingDelegate final : public FractionEquationViewDelegate {
public:
    void fractionEquationViewWillDisplay(
        FractionEquationViewType&, FractionEquationCellType&, std::int64_t index) override
    {
        cells.push_back(index);
    }
    void fractionEquationViewWillDisplayAccessoryView(
        FractionEquationViewType&, FractionEquationAccessoryType&, std::int64_t index) override
    {
        accessories.push_back(index);
    }
    std::vector<std::int64_t> cells;
    std::vector<std::int64_t> accessories;
};

Kind plus()
{
    return Kind::fractionOperator(FractionOperator(FractionOperatorInput::add));
}

Rect frameOf(const std::shared_ptr<FractionEquationCellType>& cell)
{
    // The frame belongs to the UIKit view behind the cell interface; the reference cast throws if
    // the cell is not a view.
    return dynamic_cast<UIKit::View&>(*cell).frame();
}

Rect frameOf(const std::shared_ptr<FractionEquationAccessoryType>& accessory)
{
    return dynamic_cast<UIKit::View&>(*accessory).frame();
}

std::vector<Rect> frames(const FractionEquationView& view)
{
    std::vector<Rect> result;
    for (const auto& cell : view.visibleCells())
        result.push_back(frameOf(cell));
    return result;
}

// SizedCell serves the kinds that have no registration of their own. The data source is a
// temporary that the view keeps alive. The layout runs before returning, so frames can be read at
// once.
std::shared_ptr<FractionEquationView> makeView(bool singleLine, Rect frame, std::vector<Item> items)
{
    auto view = FractionEquationView::create({ fractionEquationCellClass<SizedCell>(), singleLine });
    view->registerClass(
        fractionEquationAccessoryClass<Mark>(), FractionEquationAccessoryKind::validationError);
    view->setFrame(frame);
    view->setDataSource(std::make_shared<ListDataSource>(std::move(items)));
    view->layoutIfNeeded();
    return view;
}

// 1 2/3 + 3/4 = 2 5/12, as sizes: the result tallest.
std::vector<Item> finished()
{
    // The equation cells are 30 + 10 + 30 + 10 = 80 wide in total and the result is 50 by 40; the
    // two-row tests build on these sums.
    return { { Kind::fractionOperand(), { 30, 30 } }, { plus(), { 10, 20 } },
        { Kind::fractionOperand(), { 30, 30 } }, { Kind::resultSymbol(), { 10, 20 } },
        { Kind::resultValue(), { 50, 40 } } };
}

class FractionEquationViewTest : public testing::Test {
protected:
    // Runs work still waiting on the main loop, so it cannot spill into the next test.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
};

} // namespace

TEST_F(FractionEquationViewTest, OnASingleLineTheCellsShareTheTallestHeightOnTheBottomLine)
{
    // Widths are rounded up, 12.2 to 13, so the cells start at 0, 30 and 43 and end at 63. Heights
    // of 20 and 25.5 give way to the tallest, 40.
    auto view = makeView(true, { 0, 0, 300, 100 },
        { { Kind::fractionOperand(), { 30, 40 } }, { plus(), { 12.2, 20 } },
            { Kind::placeholder(), { 20, 25.5 } } });
    // Sized for (bounds width - 20, bounds height), rounded up; top ceil(100 - 32 - 40) = 28.
    EXPECT_EQ(
        frames(*view), (std::vector<Rect> { { 0, 28, 30, 40 }, { 30, 28, 13, 40 }, { 43, 28, 20, 40 } }));
    const auto& scroll = *view->scrollView();
    EXPECT_EQ(scroll.frame(), (Rect { 0, 0, 300, 100 }));
    EXPECT_EQ(scroll.contentSize(), (Size { 63, 68 }));
    // At the bottom right: the inset fills the free room above and to the left.
    EXPECT_EQ(scroll.contentInset(), (UIKit::EdgeInsets { 32, 237, 0, 0 }));
    // The offset is the negative of the top left inset, -237 and -32, which brings the content to
    // the bottom right corner.
    EXPECT_EQ(scroll.contentOffset(), (CoreGraphics::Point { 63 - 300, 68 - 100 }));
    EXPECT_EQ(view->cursorView()->superview(), view->scrollView());
    EXPECT_EQ(view->cursorView()->frame(), (Rect { 63, 28, 1, 40 }));
    EXPECT_EQ(view->cursorView()->layer()->animationKeys().size(), 1u) << "blinking";
    EXPECT_FALSE(scroll.bounces());
    EXPECT_FALSE(scroll.insetsLayoutMarginsFromSafeArea());

    // With a content padding and inset.
    view->setContentPadding({ 4, 5, 6, 7 });
    view->setContentInset({ 1, 2, 3, 4 });
    view->layoutIfNeeded();
    // A = 100 - 32 - 10 = 58; top ceil(58 - 40) + 4 = 22.
    EXPECT_EQ(frameOf(view->cell(0)), (Rect { 5, 22, 30, 40 }));
    // The top 22, the cell height 40 and the bottom padding 6 give 68 again; the width gains the
    // left padding 5 and the right padding 7.
    EXPECT_EQ(scroll.contentSize(), (Size { 5 + 63 + 7, 68 }));
    // The top and left inset values asked for, 1 and 2, give way to the free room, 29 and 221; the
    // bottom 3 and right 4 are kept and taken off that room.
    EXPECT_EQ(scroll.contentInset(), (UIKit::EdgeInsets { 100 - 68 - 3, 300 - 75 - 4, 3, 4 }));
    EXPECT_EQ(scroll.contentOffset(), (CoreGraphics::Point { 75 - 300 + 4, 68 - 100 + 3 }));
    view->setContentOffset({ 3, 4 });
    EXPECT_EQ(view->contentOffset(), (CoreGraphics::Point { 3, 4 }));
}

TEST_F(FractionEquationViewTest, TwoRowsShowTheItemsHalfHighAboveTheResult)
{
    // In a view 200 wide, the equation row of 80 starts at 120 and the result of 50 at 150. The
    // content height 60 is one and a half times the result's 40: a half-high row above a full one.
    auto view = makeView(false, { 0, 0, 200, 50 }, finished());
    // T = 40: D = max(50, 60) = 60, R = 20; the result right-aligned, the items 20 high ending at 20.
    EXPECT_EQ(frames(*view),
        (std::vector<Rect> { { 120, 0, 30, 20 }, { 150, 0, 10, 20 }, { 160, 0, 30, 20 }, { 190, 0, 10, 20 },
            { 150, 20, 50, 40 } }));
    EXPECT_EQ(view->scrollView()->contentSize(), (Size { 200, 60 }));
    EXPECT_EQ(view->cursorView()->frame(), (Rect { 200, 20, 1, 40 })) << "after the result";

    // Wider content than the view, and a padding.
    view->setContentPadding({ 1, 2, 3, 4 });
    view->setFrame({ 0, 0, 60, 50 });
    view->layoutIfNeeded();
    // C = 2 + 80 + 4 = 86; D = max(50, 60 + 4) = 64; R = 64 - 40 - 3 = 21.
    EXPECT_EQ(view->scrollView()->contentSize(), (Size { 86, 64 }));
    // From the right edge 86, the padding 4 and the width 50 put the result at 32. The equation
    // row starts at 86 - 4 - 80 = 2, with its top at the padding 1.
    EXPECT_EQ(frameOf(view->cell(4)), (Rect { 32, 21, 50, 40 }));
    EXPECT_EQ(frameOf(view->cell(0)), (Rect { 2, 1, 30, 20 }));
}

TEST_F(FractionEquationViewTest, AnErrorBesideTheResultStandsOnTheResultRow)
{
    auto items = finished();
    items.push_back({ Kind::resultError(), { 40, 20 } });
    auto view = makeView(false, { 0, 0, 100, 50 }, items);
    // The result row is 90 wide, the equation row 80: C = 100.
    EXPECT_EQ(frameOf(view->cell(5)), (Rect { 60, 20, 40, 40 }));
    // The error ends at the right edge and the result stands to its left: 100 - 40 - 50 = 10. The
    // error takes the row's height 40 although it asks for 20.
    EXPECT_EQ(frameOf(view->cell(4)), (Rect { 10, 20, 50, 40 }));
    EXPECT_EQ(frameOf(view->cell(3)), (Rect { 90, 0, 10, 20 }));
    // The cursor follows the result's right edge, 10 + 50 = 60, not the error's.
    EXPECT_EQ(view->cursorView()->frame(), (Rect { 60, 20, 1, 40 }));

    view->setFrame({ 0, 0, 70, 50 });
    view->layoutIfNeeded();
    // The wider row decides: 50 + 40 = 90 against 80 for the equation, and both exceed the view's
    // 70.
    EXPECT_EQ(view->scrollView()->contentSize().width, 90) << "the result row's width counts";
}

TEST_F(FractionEquationViewTest, AnErrorWithoutAResultTakesTheResultsPlaceOnTheResultRow)
{
    auto items = finished();
    items.back() = { Kind::resultError(), { 50, 40 } };
    auto view = makeView(false, { 0, 0, 200, 50 }, items);
    // The same rows as with a result of that size: the error full height below, the items above.
    EXPECT_EQ(frames(*view),
        (std::vector<Rect> { { 120, 0, 30, 20 }, { 150, 0, 10, 20 }, { 160, 0, 30, 20 }, { 190, 0, 10, 20 },
            { 150, 20, 50, 40 } }));
    EXPECT_EQ(view->scrollView()->contentSize(), (Size { 200, 60 }));
    EXPECT_EQ(view->cursorView()->frame(), (Rect { 200, 20, 1, 40 })) << "after the error";
}

TEST_F(FractionEquationViewTest, PlaceholdersAreDroppedOnlyInTheTwoRowLayoutWhichFallsBackWithoutAResult)
{
    const std::vector<Item> open { { Kind::fractionOperand(), { 30, 40 } }, { plus(), { 10, 20 } },
        { Kind::placeholder(), { 20, 40 } } };
    auto single = makeView(true, { 0, 0, 300, 100 }, open);
    EXPECT_EQ(single->visibleCells().size(), 3u);

    // Asking for two rows has no effect on the arrangement without a result: the cells stand on a
    // single line, but the placeholder is still dropped.
    auto twoRows = makeView(false, { 0, 0, 300, 100 }, open);
    ASSERT_EQ(twoRows->visibleCells().size(), 2u);
    EXPECT_EQ(twoRows->cell(1)->index(), 1);
    EXPECT_TRUE(twoRows->reusableCells().empty()) << "the placeholder is not kept";
    // No result: the single-line layout.
    EXPECT_EQ(frames(*twoRows), (std::vector<Rect> { { 0, 28, 30, 40 }, { 30, 28, 10, 40 } }));
    EXPECT_EQ(twoRows->scrollView()->contentSize(), (Size { 40, 68 }));
    EXPECT_EQ(twoRows->sizeThatFits({ 10, 10 }).width, 10);
    EXPECT_EQ(single->sizeThatFits({ 123, 45 }), (Size { 123, 45 }))
        << "a single line takes the offered size";
}

TEST_F(FractionEquationViewTest, AccessoriesSitOnTheTopRightOfTheirCells)
{
    using Allignment = FractionEquationAccessoryAllignment;
    struct Case {
        bool singleLine;
        Allignment alignment;
        Rect expected; // on the cell of item 2
    };
    // The corner alignment puts the mark's right and top edges on the cell's: 40 + 30 - 8 = 62.
    // The centre alignment puts the mark's middle on the cell's top right corner, 70 - 4 = 66 and
    // 28 - 3 = 25, so a mark in the upper of two rows reaches above it to -3.
    const Case cases[] = {
        // Single line: item 2 at (40, 28, 30, 40).
        { true, Allignment::topRightCorner, { 62, 28, 8, 6 } },
        { true, Allignment::topRightCenter, { 66, 25, 8, 6 } },
        // Two rows: item 2 at (160, 0, 30, 20).
        { false, Allignment::topRightCorner, { 182, 0, 8, 6 } },
        { false, Allignment::topRightCenter, { 186, -3, 8, 6 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.singleLine << " " << static_cast<int>(test.alignment));
        auto items = finished();
        items[2].marked = true;
        auto source = std::make_shared<ListDataSource>(items);
        source->alignment = test.alignment;
        auto view = FractionEquationView::create({ fractionEquationCellClass<SizedCell>(), test.singleLine });
        view->registerClass(
            fractionEquationAccessoryClass<Mark>(), FractionEquationAccessoryKind::validationError);
        auto delegate = std::make_shared<RecordingDelegate>();
        // Set before the data source, so that announcements made while the view takes over the
        // source reach the delegate as well.
        view->setDelegate(delegate);
        view->setFrame({ 0, 0, test.singleLine ? 300.0 : 200.0, test.singleLine ? 100.0 : 50.0 });
        view->setDataSource(source);
        view->layoutIfNeeded();
        ASSERT_EQ(view->visibleAccessoryViews().size(), 1u);
        EXPECT_EQ(view->accessoryView(2), view->visibleAccessoryViews().front());
        EXPECT_EQ(view->accessoryView(1), nullptr);
        EXPECT_EQ(frameOf(view->accessoryView(2)), test.expected);
        EXPECT_EQ(delegate->cells, (std::vector<std::int64_t> { 0, 1, 2, 3, 4 }));
        EXPECT_EQ(delegate->accessories, (std::vector<std::int64_t> { 2 }));
    }
}

TEST_F(FractionEquationViewTest, AnAccessoryFollowsItsItemPastDroppedPlaceholdersAndOneWithoutACellStaysPut)
{
    std::vector<Item> items { { Kind::fractionOperand(), { 30, 40 } }, { Kind::placeholder(), { 20, 40 } },
        { plus(), { 10, 20 } }, { Kind::fractionOperand(), { 30, 40 }, true },
        { Kind::resultSymbol(), { 10, 20 } }, { Kind::resultValue(), { 50, 40 } } };
    auto view = makeView(false, { 0, 0, 200, 50 }, items);
    // Item 3 is the fourth shown cell's neighbour once item 1 is left out: the mark goes on item 3.
    auto marked = view->cell(2);
    // cell takes the position among the shown cells, accessoryView the item's index: with item 1
    // dropped, cell(2) carries index 3. The assertion keeps the comparisons below from running
    // against the wrong cell.
    ASSERT_EQ(marked->index(), 3);
    EXPECT_EQ(frameOf(view->accessoryView(3)).maxX(), frameOf(marked).maxX());
    EXPECT_EQ(frameOf(view->accessoryView(3)).minY(), frameOf(marked).minY());

    // A mark whose item shows no cell keeps its frame.
    auto source = std::dynamic_pointer_cast<ListDataSource>(view->dataSource());
    // The mark moves from item 3 to item 1, the dropped placeholder, so the view gets an accessory
    // with no cell to sit on.
    source->items[3].marked = false;
    source->items[1].marked = true;
    view->reloadAccessoryViews();
    ASSERT_NE(view->accessoryView(1), nullptr);
    EXPECT_EQ(view->accessoryView(1), view->visibleAccessoryViews().front());
    const Rect before = frameOf(view->accessoryView(1));
    // Asks for a real layout pass; without it layoutIfNeeded could return at once and the
    // unchanged frame would prove nothing.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(frameOf(view->accessoryView(1)), before);
}

TEST_F(FractionEquationViewTest, CellsAndAccessoriesArePooledByKindAndTheFirstRegistrationWins)
{
    auto view = FractionEquationView::create({ fractionEquationCellClass<SizedCell>(), true });
    // The second registration for the same kind has no effect. The operand kind, which has none,
    // gets the default class given at creation.
    view->registerClass(fractionEquationCellClass<OtherCell>(), plus());
    view->registerClass(fractionEquationCellClass<SizedCell>(), plus());
    view->registerClass(
        fractionEquationAccessoryClass<Mark>(), FractionEquationAccessoryKind::validationError);
    view->setFrame({ 0, 0, 300, 100 });
    auto source
        = std::make_shared<ListDataSource>(std::vector<Item> { { Kind::fractionOperand(), { 30, 40 }, true },
            { plus(), { 10, 20 } }, { Kind::fractionOperand(), { 30, 40 } } });
    view->setDataSource(source);
    EXPECT_TRUE(view->needsLayout());
    EXPECT_NE(std::dynamic_pointer_cast<OtherCell>(view->cell(1)), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<OtherCell>(view->cell(0)), nullptr);
    auto cells = view->visibleCells();
    auto mark = view->visibleAccessoryViews().front();

    view->reloadData();
    // Items 0 and 2 share a kind, so the pool must hand their cells back in the original order to
    // give the same list of pointers.
    EXPECT_EQ(view->visibleCells(), cells) << "the same cells come back, in order";
    EXPECT_EQ(view->visibleAccessoryViews().front(), mark);
    for (const auto& cell : cells)
        EXPECT_EQ(dynamic_cast<SizedCell&>(*cell).reuses, 1);
    EXPECT_TRUE(view->reusableCells().empty());

    // Detached cells wait in the pool without an index.
    view->setDataSource(nullptr);
    EXPECT_TRUE(view->visibleCells().empty());
    EXPECT_EQ(view->reusableCells().size(), 3u);
    EXPECT_EQ(view->reusableAccessoryViews().size(), 1u);
    for (const auto& cell : view->reusableCells())
        EXPECT_EQ(cell->index(), std::nullopt);
    EXPECT_EQ(mark->index(), std::nullopt);
    // EXPECT_DEATH runs the call in a child process and matches the text on its error stream, so
    // the stop does not end the test run.
    EXPECT_DEATH(view->cell(0), "Index out of range");
}

TEST_F(FractionEquationViewTest, WithoutAnAccessoryClassTheProgramStops)
{
    // Creation gives a default class for cells but none for accessories, so this dequeue has
    // nothing to create.
    auto view = FractionEquationView::create({ fractionEquationCellClass<SizedCell>(), true });
    EXPECT_DEATH(view->dequeAccessoryView(FractionEquationAccessoryKind::validationError),
        "Fatal error: No accessory views registered");
}

TEST_F(FractionEquationViewTest, TheCursorFlagAndIndexAreOnlyStored)
{
    auto view = makeView(true, { 0, 0, 300, 100 }, { { Kind::fractionOperand(), { 30, 40 } } });
    // The frame after the first layout is the reference: neither the flag nor the index may move
    // the cursor.
    const Rect cursor = view->cursorView()->frame();
    EXPECT_FALSE(view->enableCursor());
    view->setEnableCursor(true);
    EXPECT_TRUE(view->enableCursor());
    // The flag does not govern visibility here: turning it on asks for no layout, and the cursor
    // is not hidden.
    EXPECT_FALSE(view->needsLayout());
    EXPECT_FALSE(view->cursorView()->isHidden());

    view->setSelectedIndex(FractionEquationComposerIndex(0));
    EXPECT_EQ(view->selectedIndex(), FractionEquationComposerIndex(0));
    // The index does ask for a layout, yet that layout puts the cursor back in the same place.
    EXPECT_TRUE(view->needsLayout());
    view->layoutIfNeeded();
    EXPECT_EQ(view->cursorView()->frame(), cursor);

    // Empty values are what the view starts with, so they count as unchanged.
    view->setContentInset({});
    view->setContentPadding({});
    EXPECT_FALSE(view->needsLayout()) << "equal values ask for nothing";
    auto red = UIKit::Color::create(1, 0, 0, 1);
    view->updateCursorUI(red);
    EXPECT_EQ(view->cursorView()->backgroundColor(), red);
}

TEST_F(FractionEquationViewTest, SizeThatFitsBreaksLinesStrictlyBelowTheViewsWidth)
{
    struct Case {
        const char* name;
        std::vector<Item> items;
        double height;
        std::vector<Rect> frames;
    };
    auto operandOf = [](double width, double height) {
        return Item { Kind::fractionOperand(), { width, height } };
    };
    // A cell joins the line while its right edge stays below the view's width of 100: 40 + 59 = 99
    // fits, 40 + 60 = 100 does not. A line is as high as its tallest cell and lower ones are
    // centred in it, so 20 in 30 starts at 5; 10 in 31 would start at 10.5 and is rounded to 11.
    // The height returned is the sum of the lines, 30 + 10 = 40 in the second case.
    const Case cases[] = {
        // 40 + 60 is the view's width: the 60 starts the next line.
        { "exactly wide", { operandOf(40, 20), operandOf(60, 30), operandOf(30, 10) }, 50,
            { { 0, 0, 40, 20 }, { 0, 20, 60, 30 }, { 60, 30, 30, 10 } } },
        { "just narrower", { operandOf(40, 20), operandOf(59, 30), operandOf(30, 10) }, 40,
            { { 0, 5, 40, 20 }, { 40, 0, 59, 30 }, { 0, 30, 30, 10 } } },
        // A half point is taken away from zero.
        { "rounded", { operandOf(40, 31), operandOf(20, 10), operandOf(30, 5) }, 31,
            { { 0, 0, 40, 31 }, { 40, 11, 20, 10 }, { 60, 13, 30, 5 } } },
        // A cell wider than the view gets a line of its own.
        { "too wide", { operandOf(120, 31), operandOf(20, 10) }, 41,
            { { 0, 0, 120, 31 }, { 0, 31, 20, 10 } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto view = makeView(false, { 0, 0, 100, 200 }, test.items);
        // Without a result, makeView laid the cells out on a single line. sizeThatFits itself
        // moves them to their broken lines, which is why the frames are read after it with no
        // layout in between.
        EXPECT_EQ(view->sizeThatFits({ 100, 1000 }), (Size { 100, test.height }));
        EXPECT_EQ(frames(*view), test.frames);
    }
}

TEST_F(FractionEquationViewTest, TheHighlightRecognizerFollowsTheTouchInsideItsView)
{
    enum class Step { began, movedIn, movedOut, ended, cancelled, reset };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<State> states;
        // A detached recognizer has no view to test the touch against, so its first move cancels.
        bool attached = true;
    };
    const Case cases[] = {
        { "tap", { Step::began, Step::ended }, { State::began, State::ended } },
        { "drag inside", { Step::began, Step::movedIn, Step::movedIn, Step::ended },
            { State::began, State::changed, State::changed, State::ended } },
        { "drag out", { Step::began, Step::movedOut }, { State::began, State::cancelled } },
        { "cancelled", { Step::began, Step::movedIn, Step::cancelled },
            { State::began, State::changed, State::cancelled } },
        { "reset", { Step::began, Step::reset }, { State::began, State::possible } },
        { "no view", { Step::began, Step::movedIn }, { State::began, State::cancelled }, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<State> actions;
        auto recognizer = FractionEquationView::HighlightRecognizer::create(
            [&actions](UIKit::GestureRecognizer& fired) { actions.push_back(fired.state()); });
        auto view = UIKit::View::create({ 0, 0, 100, 50 });
        if (test.attached)
            view->addGestureRecognizer(recognizer);
        std::vector<State> states;
        for (Step step : test.steps) {
            UIKit::Touch touch;
            // The view spans 0 to 100 from the origin, so x 150 lies beyond its right edge and x
            // 50 inside.
            touch.locationInWindow
                = step == Step::movedOut ? CoreGraphics::Point { 150, 10 } : CoreGraphics::Point { 50, 10 };
            switch (step) {
            case Step::began:
                recognizer->touchesBegan({ touch });
                break;
            case Step::movedIn:
            case Step::movedOut:
                recognizer->touchesMoved({ touch });
                break;
            case Step::ended:
                recognizer->touchesEnded({ touch });
                break;
            case Step::cancelled:
                recognizer->touchesCancelled({ touch });
                break;
            case Step::reset:
                recognizer->reset();
                break;
            }
            states.push_back(recognizer->state());
        }
        EXPECT_EQ(states, test.states);
        EXPECT_EQ(recognizer->delegate().get(), recognizer.get()) << "its own delegate";
        auto other = UIKit::TapGestureRecognizer::create();
        // It agrees to run beside another recognizer, so highlighting does not rule out a tap on
        // the same view.
        EXPECT_TRUE(recognizer->gestureRecognizerShouldRecognizeSimultaneously(*recognizer, *other));
    }
}
