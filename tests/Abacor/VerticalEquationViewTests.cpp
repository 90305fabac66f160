/*
 * Checks the equation view that wraps its cells into rows: where rows break, where cells, scroll
 * view and cursor end up, and which font size is chosen. Most tests make a view with a frame, give
 * it a data source, run a layout pass and read the cells' frames back. Expected positions are
 * derived from measured cell widths and heights, because these depend on the font. A second
 * implementation of the break rule serves as the reference for long equations, and the font sizes
 * are checked against tables without a view.
 */
#include "Abacor/Views/VerticalEquationView.h"
#include "EquationViewTestSupport.h"
#include "Platform/Combine/Sink.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace EquationViewTesting;
using UIKit::ContentSizeCategory;

namespace {

// Cells of given types and texts.
class ScriptedDataSource final : public EquationViewDataSourceType {
public:
    explicit ScriptedDataSource(std::vector<std::pair<QVCalculatorOperatorType, std::string>> cells)
        : m_cells(std::move(cells))
    { }
    bool equationFinished() const override { return false; }
    std::int64_t extraNonEquationCellsAddedAtTheEnd() const override { return 0; }
    std::int64_t numberOfItems() const override { return static_cast<std::int64_t>(m_cells.size()); }
    // The view asks for cells by index and hands itself in; the cell is taken from that view by
    // type, then given its text. The index isn't checked, so it must lie below numberOfItems().
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index, EquationViewType& view) override
    {
        const auto& [type, text] = m_cells[static_cast<std::size_t>(index)];
        auto cell = view.dequeCell(type);
        cell->label()->setText(text);
        return cell;
    }

private:
    std::vector<std::pair<QVCalculatorOperatorType, std::string>> m_cells;
};

// One digit type stands for a whole number cell, whatever its text says. The break rule looks at
// the type, not the text.
constexpr auto digit = QVCalculatorOperatorTypeDigitSeven;
constexpr auto plus = QVCalculatorOperatorTypeAddition;
constexpr auto times = QVCalculatorOperatorTypeMultiplication;
constexpr auto openParenthesis = QVCalculatorOperatorTypeParenthesesOpen;

class VerticalEquationViewTest : public EquationViewEnvironment {
protected:
    // Gives the view its frame but neither data nor a layout pass; the caller does both, in that
    // order, before reading frames.
    static std::shared_ptr<VerticalEquationView> makeView(
        Rect frame = { 0, 0, 375, 300 }, bool standard = true)
    {
        auto view = VerticalEquationView::create(equationViewCellClass<ProbeCell>(), standard);
        view->setFrame(frame);
        return view;
    }
    // The cells' widths as the view sizes them (at a width where each fits).
    static std::vector<double> widthsOf(
        const std::vector<std::pair<QVCalculatorOperatorType, std::string>>& cells)
    {
        // At 2000 points the test cells aren't capped at the view's width, so the widths are the
        // natural ones.
        auto view = makeView({ 0, 0, 2000, 300 });
        view->setDataSource(std::make_shared<ScriptedDataSource>(cells));
        view->layoutIfNeeded();
        std::vector<double> widths;
        for (const auto& cell : view->visibleCells())
            widths.push_back(viewOf(cell).frame().width());
        return widths;
    }
    // The cells' positions grouped into rows, top row first, by their tops.
    static std::vector<std::vector<std::int64_t>> rowsOf(const VerticalEquationView& view)
    {
        // Relies on the visible cells coming in equation order. A change of top then means a new
        // row, and tops are compared exactly because cells of one row share the same value.
        std::vector<std::vector<std::int64_t>> rows;
        // NaN differs from any number, so it can't be mistaken for the top of a first cell.
        double top = NAN;
        for (const auto& cell : view.visibleCells()) {
            double cellTop = viewOf(cell).frame().minY();
            if (rows.empty() || cellTop != top)
                rows.emplace_back();
            top = cellTop;
            rows.back().push_back(*cell->index());
        }
        return rows;
    }
};

} // namespace

TEST_F(VerticalEquationViewTest, RowsBreakAfterASignAndStandRightAlignedFromTheBottom)
{
    using Cells = std::vector<std::pair<QVCalculatorOperatorType, std::string>>;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The width is
        // worked out from measured cells, so a case keeps its meaning when the font metrics
        // change.
        Cells cells;
        // The container width from the cells' widths.
        double (*width)(const std::vector<double>&);
        std::vector<std::vector<std::int64_t>> rows; // top first
    };
    // In the first case four cells fit and half of the fifth doesn't. The last sign is the × at 3
    // with nothing after it, so the 9 goes down alone. In the second the last sign is the + at 1,
    // since a parenthesis is no sign; cells 2 and 3 move down and cell 4 joins them.
    const Case cases[] = {
        { "7 + 8 × 9: the 9 goes below",
            { { digit, "7" }, { plus, "+" }, { digit, "8" }, { times, "×" }, { digit, "9" } },
            [](const std::vector<double>& w) { return w[0] + w[1] + w[2] + w[3] + w[4] / 2; },
            { { 0, 1, 2, 3 }, { 4 } } },
        { "the tail after the sign carries on with the new cell",
            { { digit, "7" }, { plus, "+" }, { digit, "88" }, { openParenthesis, "(" }, { digit, "99" } },
            [](const std::vector<double>& w) { return w[0] + w[1] + w[2] + w[3] + w[4] / 2; },
            { { 0, 1 }, { 2, 3, 4 } } },
        { "no sign to break at",
            { { digit, "12" }, { openParenthesis, "(" }, { digit, "34" }, { digit, "56" } },
            [](const std::vector<double>& w) { return w[0] + w[1] + w[2] + w[3] / 2; },
            { { 0, 1, 2 }, { 3 } } },
        { "a cell as wide as the view has a row of its own",
            { { digit, "1" }, { digit, "234567890123" }, { digit, "4" } },
            [](const std::vector<double>& w) { return w[1] - 10; }, { { 0 }, { 1 }, { 2 } } },
        { "a tail still too wide with the new cell does not overflow",
            { { digit, "7" }, { plus, "+" }, { digit, "888888" }, { digit, "999999" } },
            [](const std::vector<double>& w) { return w[0] + w[1] + w[2] + 1; }, { { 0, 1 }, { 2 }, { 3 } } },
        { "everything on one row", { { digit, "7" }, { plus, "+" }, { digit, "8" } },
            [](const std::vector<double>& w) { return w[0] + w[1] + w[2] + 40; }, { { 0, 1, 2 } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Rounding down takes less than one point, and the cases leave room for it. In the
        // overflow case the extra 1 keeps the first three cells fitting after the floor.
        const double width = std::floor(test.width(widthsOf(test.cells)));
        auto view = makeView({ 0, 0, width, 300 });
        view->setDataSource(std::make_shared<ScriptedDataSource>(test.cells));
        view->layoutIfNeeded();
        EXPECT_EQ(rowsOf(*view), test.rows);

        const auto& scroll = *view->scrollView();
        // The first cell's height stands for the height of all rows, which the bottom-edge check
        // below depends on.
        const double rowHeight = viewOf(view->cell(0)).frame().height();
        ASSERT_GT(rowHeight, 0);
        EXPECT_EQ(scroll.contentSize(), (CoreGraphics::Size { width, 300 }))
            << "fewer rows than the height holds";
        // Each row ends at the right edge, its cells side by side, none past the left edge; the last
        // row's bottom is the scroll view's bottom.
        const auto& rows = rowsOf(*view);
        // Counts rows up from the bottom: with two rows, row 1 ends at 300 and row 0 at 300 minus
        // one row height.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            double right = width;
            // Walks from right to left. Each cell must end where its right neighbour begins, which
            // shows both the right alignment and the absence of gaps.
            for (auto index = rows[row].rbegin(); index != rows[row].rend(); ++index) {
                Rect frame = viewOf(view->cell(*index)).frame();
                EXPECT_DOUBLE_EQ(frame.maxX(), right) << "cell " << *index;
                EXPECT_GE(frame.minX(), 0) << "cell " << *index;
                EXPECT_DOUBLE_EQ(frame.maxY(), 300 - static_cast<double>(rows.size() - 1 - row) * rowHeight);
                right = frame.minX();
            }
        }
    }
}

namespace {

// The rows of the break rule, cell by cell over the widths (top row first): a cell wider than the
// view alone; a cell that fits joins the row; else the row breaks after its last sign, the cells
// after the sign carrying on before the new one, which starts a row of its own when it still does
// not fit after them.
std::vector<std::vector<std::int64_t>> rowsByTheRule(const std::vector<QVCalculatorOperatorType>& types,
    const std::vector<double>& widths, double containerWidth)
{
    std::vector<std::vector<std::int64_t>> rows;
    std::vector<std::int64_t> row;
    double rowWidth = 0;
    // Does nothing to the result when the row is empty, so it can be called before and after a
    // lone cell without adding empty rows. It also resets the width, which must match the cells in
    // the row.
    auto close = [&] {
        if (!row.empty())
            rows.push_back(row);
        row.clear();
        rowWidth = 0;
    };
    // Only the four arithmetic signs allow a break; a parenthesis doesn't.
    auto breaks = [&](std::int64_t cell) {
        const auto type = types[static_cast<std::size_t>(cell)];
        return type == QVCalculatorOperatorTypeAddition || type == QVCalculatorOperatorTypeSubtraction
            || type == QVCalculatorOperatorTypeMultiplication || type == QVCalculatorOperatorTypeDivision;
    };
    for (std::size_t index = 0; index < widths.size(); ++index) {
        const auto cell = static_cast<std::int64_t>(index);
        const double width = widths[index];
        // Strictly wider: a cell exactly as wide as the container still fits into an empty row and
        // goes on to the check below.
        if (width > containerWidth) {
            close();
            row.push_back(cell);
            close();
            continue;
        }
        if (rowWidth + width <= containerWidth) {
            row.push_back(cell);
            rowWidth += width;
            continue;
        }
        // Example with a container of 100 and widths 30, 10, 50, 40, the second a sign. At the
        // last cell 90 + 40 is too wide, so the row closes after the sign as {0, 1}. The tail {2}
        // has width 50, and 50 + 40 fits, which gives {2, 3}.
        auto sign = std::find_if(row.rbegin(), row.rend(), breaks);
        if (sign != row.rend()) {
            // The base of a reverse iterator points one past the sign, so the sign stays at the
            // end of its row. The tail has to be copied before it is erased.
            std::vector<std::int64_t> tail(sign.base(), row.end());
            row.erase(sign.base(), row.end());
            close();
            // close() has set the width to 0, so the carried cells are added up again.
            for (std::int64_t carried : tail) {
                row.push_back(carried);
                rowWidth += widths[static_cast<std::size_t>(carried)];
            }
        }
        // Covers two cases: no sign was found and the row is as full as before, or the carried
        // tail is still too wide with the new cell.
        if (rowWidth + width > containerWidth)
            close();
        row.push_back(cell);
        rowWidth += width;
    }
    // The last row hasn't been closed by an overflow; without this it would be lost.
    close();
    return rows;
}

} // namespace

// Long equations at several widths: the rows are those of the rule, whether the view is made for
// the equation or kept from a longer one (its cells then come from the pool in another order).
TEST_F(VerticalEquationViewTest, LongEquationsWrapByTheBreakRuleInAFreshAndAKeptView)
{
    using Cells = std::vector<std::pair<QVCalculatorOperatorType, std::string>>;
    // The parenthesis is mixed in among the signs so that some operands are joined by a cell at
    // which a row can't break.
    const QVCalculatorOperatorType signs[] = { plus, QVCalculatorOperatorTypeSubtraction, times,
        QVCalculatorOperatorTypeDivision, openParenthesis };
    const char* signTexts[] = { "+", "-", "×", "÷", "(" };
    // Makes the same equation for the same seed. With seed 1 the values run 38, 1407, 2195, and
    // the texts are "38 × 7 ÷ 95": every third number keeps all its digits, the others at most the
    // last two. The mix of short and long cells moves the breaks around.
    auto equation = [&](std::size_t operands, std::int64_t seed) {
        Cells cells;
        std::int64_t value = seed;
        for (std::size_t index = 0; index < operands; ++index) {
            if (index > 0)
                cells.push_back({ signs[(index + static_cast<std::size_t>(seed)) % 5],
                    signTexts[(index + static_cast<std::size_t>(seed)) % 5] });
            value = value * 37 % 9973 + 1;
            cells.push_back({ digit, std::to_string(value % (index % 3 == 0 ? 1000000 : 100)) });
        }
        return cells;
    };
    // 60 operands make 119 cells against the 49 of the compared equations, so the kept view has to
    // give up cells when it changes over.
    const Cells longer = equation(60, 5);
    for (const double width : { 90.0, 150.0, 240.0, 375.0 }) {
        for (const std::int64_t seed : { 1, 2, 3 }) {
            SCOPED_TRACE("width " + std::to_string(width) + ", seed " + std::to_string(seed));
            const Cells cells = equation(25, seed);
            std::vector<QVCalculatorOperatorType> types;
            for (const auto& [type, text] : cells)
                types.push_back(type);
            auto fresh = makeView({ 0, 0, width, 300 });
            fresh->setDataSource(std::make_shared<ScriptedDataSource>(cells));
            fresh->layoutIfNeeded();
            // Taken from the laid-out view itself, so the reference uses the same font and the
            // same width cap. What is compared is the choice of breaks, not the measuring.
            std::vector<double> widths;
            for (const auto& cell : fresh->visibleCells())
                widths.push_back(viewOf(cell).frame().width());
            EXPECT_EQ(rowsOf(*fresh), rowsByTheRule(types, widths, width));

            auto kept = makeView({ 0, 0, width, 300 });
            kept->setDataSource(std::make_shared<ScriptedDataSource>(longer));
            kept->layoutIfNeeded();
            kept->setDataSource(std::make_shared<ScriptedDataSource>(cells));
            kept->layoutIfNeeded();
            // Stops the test before the loop could index past the end of a shorter list.
            ASSERT_EQ(kept->visibleCells().size(), fresh->visibleCells().size());
            for (std::size_t index = 0; index < cells.size(); ++index)
                EXPECT_EQ(
                    viewOf(kept->visibleCells()[index]).frame(), viewOf(fresh->visibleCells()[index]).frame())
                    << "cell " << index;
            EXPECT_EQ(kept->scrollView()->contentSize(), fresh->scrollView()->contentSize());
        }
    }
}

TEST_F(VerticalEquationViewTest, CellsTakeTheAdaptiveFontAndTheirLabelsIntrinsicSizeCappedAtTheView)
{
    auto view = makeView({ 0, 0, 120, 300 });
    view->setDataSource(
        std::make_shared<ScriptedDataSource>(std::vector<std::pair<QVCalculatorOperatorType, std::string>> {
            { digit, "7" }, { digit, "12345678901234" } }));
    view->layoutIfNeeded();
    // Calculated from the view's own device facts, so the test holds on whatever device the
    // environment presents. The last argument matches the standard mode that makeView() uses by
    // default.
    const double expected = VerticalEquationView::adaptiveFontSize(
        view->verticalEquationViewScalingHelper(), view->currentFontFacts(), true);
    for (const auto& cell : view->visibleCells()) {
        const auto& label = *cell->label();
        EXPECT_EQ(label.font()->pointSize(), expected);
        EXPECT_FALSE(label.adjustsFontSizeToFitWidth()) << "no label flag at attach";
        CoreGraphics::Size intrinsic = label.intrinsicContentSize();
        // Both sides are rounded up to whole points, and the width is first cut to the view's 120.
        // The short "7" keeps its natural width while the long number is cut.
        EXPECT_EQ(viewOf(cell).frame().size,
            (CoreGraphics::Size {
                std::ceil(std::min(120.0, intrinsic.width)), std::ceil(intrinsic.height) }));
    }
    EXPECT_EQ(viewOf(view->cell(1)).frame().width(), 120) << "capped at the scroll view";
    EXPECT_EQ(probe(view->cell(0)).labelFont()->pointSize(), expected) << "new cells are made with it";

    // A smaller text size gives smaller labels at the next reload.
    view->setTraitCollection(
        UIKit::TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory::extraSmall()));
    // Needed for the check: the smaller font is read from cells made or updated by this reload.
    view->reloadData();
    EXPECT_LT(view->cell(0)->label()->font()->pointSize(), expected);
}

TEST_F(VerticalEquationViewTest, TheScrollViewIsPlacedByItsFourPinsThroughTheSolver)
{
    // The origin 10, 20 is deliberately not zero: the scroll view's frame is in the view's own
    // coordinates and must still start at 0, 0.
    auto view = makeView({ 10, 20, 200, 150 });
    const auto& scroll = view->scrollView();
    EXPECT_FALSE(scroll->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(view->translatesAutoresizingMaskIntoConstraints()) << "the host frames the view";
    EXPECT_FALSE(scroll->bounces());
    EXPECT_FALSE(scroll->insetsLayoutMarginsFromSafeArea());
    // The cast gives the view's address as that base class, which may differ from the address of
    // the object itself.
    EXPECT_EQ(scroll->delegate().get(), static_cast<UIKit::ScrollViewDelegate*>(view.get()));
    ASSERT_EQ(view->constraints().size(), 4u);
    for (const auto& constraint : view->constraints()) {
        EXPECT_TRUE(constraint->isActive());
        EXPECT_EQ(constraint->constant(), 0);
        EXPECT_EQ(constraint->relation(), UIKit::LayoutRelation::equal);
    }
    // Has to be read before the first layout pass. It shows that the later frame comes from the
    // constraints and isn't set when the view is made.
    EXPECT_EQ(scroll->frame(), Rect::zero()) << "nothing but the layout pass places it";
    view->layoutIfNeeded();
    EXPECT_EQ(scroll->frame(), (Rect { 0, 0, 200, 150 }));
    // A second size shows that the same constraints are solved again, not just once.
    view->setFrame({ 0, 0, 320, 90 });
    view->layoutIfNeeded();
    EXPECT_EQ(scroll->frame(), (Rect { 0, 0, 320, 90 }));
}

TEST_F(VerticalEquationViewTest, WithoutCellsTheContentIsTheViewsSize)
{
    auto view = makeView({ 0, 0, 200, 150 });
    // The pass comes before the empty data source, and none follows it, so the content size must
    // be right without another one.
    view->layoutIfNeeded();
    view->setDataSource(std::make_shared<ScriptedDataSource>(
        std::vector<std::pair<QVCalculatorOperatorType, std::string>> {}));
    EXPECT_TRUE(view->visibleCells().empty());
    EXPECT_EQ(view->scrollView()->contentSize(), (CoreGraphics::Size { 200, 150 }));
    view->setDataSource(nullptr);
    // With no data source there is no equation to edit, and the cursor is hidden.
    EXPECT_TRUE(view->cursorView()->isHidden());
}

TEST_F(VerticalEquationViewTest, RowsAreRebuiltOnReloadAndSizeChangesOnly)
{
    auto view = makeView({ 0, 0, 200, 300 });
    view->setDataSource(dataSource("12 + 3 x 4"));
    view->layoutIfNeeded();
    EXPECT_EQ(view->cachedCellHeight(), viewOf(view->cell(0)).frame().height());
    EXPECT_EQ(view->cachedContainerWidth(), 200);
    // "12 + 3 x 4" is five cells: three numbers and two signs.
    EXPECT_EQ(view->lastPositionedCellCount(), 5);
    EXPECT_EQ(view->previousSize(), (CoreGraphics::Size { 200, 300 }));
    // Kept as the reference for the steps below, each of which moves the cell away and then looks
    // whether the view puts it back.
    const Rect placed = viewOf(view->cell(0)).frame();

    // A layout pass of the same size sizes and places nothing.
    viewOf(view->cell(0)).setFrame({ 1, 2, 3, 4 });
    // Without this the pass could be skipped entirely, and the unchanged frame would prove nothing
    // about how the view handles an equal size.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(viewOf(view->cell(0)).frame(), (Rect { 1, 2, 3, 4 }));

    // A reload of the same equation forgets the rows and places them again.
    view->reloadData();
    // No layout pass is asked for here: the reload itself has to place the cells.
    EXPECT_EQ(viewOf(view->cell(0)).frame(), placed);

    // So does a new size.
    viewOf(view->cell(0)).setFrame({ 1, 2, 3, 4 });
    view->setFrame({ 0, 0, 200, 301 });
    view->layoutIfNeeded();
    // The view is one point taller and rows are placed from the bottom, so the cell moves down by
    // exactly one point.
    EXPECT_EQ(viewOf(view->cell(0)).frame(), placed.offsetBy(0, 1));
    EXPECT_EQ(view->previousSize(), (CoreGraphics::Size { 200, 301 }));
}

TEST_F(VerticalEquationViewTest, TheBottomStaysInSightUnlessACursorPositionIsSelected)
{
    // Many short rows: the content is taller than the view.
    auto view = makeView({ 0, 0, 60, 100 });
    view->setDataSource(dataSource("1 + 2 + 3 + 4 + 5 + 6 + 7 + 8"));
    view->layoutIfNeeded();
    auto& scroll = *view->scrollView();
    ASSERT_GT(scroll.contentSize().height, 200);
    // The largest offset is the content height less the view's height of 100.
    const double bottom = scroll.contentSize().height - 100;
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y, bottom);
    // Scrolls to the top by hand; without a selected position the next pass has to bring the
    // bottom back.
    scroll.setContentOffset({ 0, 0 });
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y, bottom);

    // From here the user is editing at a position, so neither the layout nor the reload may move
    // the offset away from the top.
    view->setSelectedIndex(AbacorIndex(0, 0));
    scroll.setContentOffset({ 0, 0 });
    view->layoutIfNeeded();
    view->reloadData();
    EXPECT_EQ(scroll.contentOffset().y, 0);
}

TEST_F(VerticalEquationViewTest, EachScrollMovementPublishesTheVerticalOffsetOnce)
{
    auto view = makeView({ 0, 0, 60, 100 });
    view->setDataSource(dataSource("1 + 2 + 3 + 4 + 5 + 6"));
    // Selected before the layout so that this pass doesn't pull the content to the bottom. The
    // subscription comes after it, so the list holds just the movements made below.
    view->setSelectedIndex(AbacorIndex(0, 0));
    view->layoutIfNeeded();
    std::vector<double> published;
    auto subscription = Combine::sink(
        *view->scrollViewDidScroll(), [&](const double& offset) { published.push_back(offset); });
    auto& scroll = *view->scrollView();
    scroll.setContentOffset({ 0, 30 });
    // Setting the offset it already has is no movement and must publish nothing; 30 therefore
    // appears once.
    scroll.setContentOffset({ 0, 30 });
    scroll.setContentOffset({ 0, 12.5 });
    EXPECT_EQ(published, (std::vector<double> { 30, 12.5 }));

    // A new subject takes over.
    view->setScrollViewDidScroll(VerticalEquationView::ScrollOffsetSubject::create());
    scroll.setContentOffset({ 0, 1 });
    // The subscription belongs to the old subject, so the move to 1 doesn't reach it and the count
    // stays at 2.
    EXPECT_EQ(published.size(), 2u);
}

TEST_F(VerticalEquationViewTest, TheCursorStandsAtTheSelectedCellOrAtTheBottomRight)
{
    struct Case {
        const char* name;
        // The equation "12 + 3" has cells 0 to 2, so index 7 names no cell and must be treated
        // like no selection.
        std::optional<AbacorIndex> selected;
        bool fills;
    };
    const Case cases[] = {
        { "none", std::nullopt, false },
        { "beyond the cells", AbacorIndex(7, 0), false },
        { "at an offset", AbacorIndex(2, 2), false },
        { "filling the cell", AbacorIndex(2, 2), true },
    };
    auto view = makeView({ 0, 0, 375, 300 });
    view->setCursorViewDefaultSize({ 2, 40 });
    view->setDataSource(dataSource("12 + 3"));
    view->layoutIfNeeded();
    // Read once before the loop; selecting a position must not move the cells, so it stays valid
    // for all cases.
    const Rect cell = viewOf(view->cell(2)).frame();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Set before the selection and the layout, since the cursor's frame depends on it.
        probe(view->cell(2)).fills = test.fills;
        view->setSelectedIndex(test.selected);
        view->layoutIfNeeded();
        // One view serves all cases, so each also shows that nothing is left from the one before.
        // Without a usable cell the cursor's lower right corner meets the view's: a 2 by 40 cursor
        // in 375 by 300 starts at 373, 260.
        Rect cursor = view->cursorView()->frame();
        if (test.fills)
            EXPECT_EQ(cursor, cell);
        else if (test.selected && test.selected->itemIndex() == 2)
            EXPECT_EQ(cursor, (Rect { cell.minX() + 20, cell.minY() + 6, 2, 40 }))
                << "both coordinates of the origin";
        else
            EXPECT_EQ(cursor, (Rect { 375 - 2, 300 - 40, 2, 40 }));
    }
}

TEST_F(VerticalEquationViewTest, TapsAndTheLongPressReachTheDelegateAsInTheOneLineView)
{
    // The handlers are the one-line view's; here only that this view's cells and the view carry them.
    auto view = makeView();
    auto delegate = std::make_shared<RecordingDelegate>();
    view->setDelegate(delegate);
    view->setDataSource(std::make_shared<FixedDataSource>(3, 0));
    tap(view->cell(1));
    EXPECT_EQ(delegate->selected, (std::vector<AbacorIndex> { AbacorIndex(1, 0) }));

    // Counts the notifications apart from the delegate's calls, because one long press must cause
    // one of each.
    int posted = 0;
    auto token = Foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(VerticalEquationView::equationViewLongPressNotificationName), nullptr, nullptr,
        [&](const Foundation::Notification&) { ++posted; });
    // Guards front() below, which needs a non-empty list.
    ASSERT_EQ(view->gestureRecognizers().size(), 1u);
    // Setting the state by hand stands in for a finger held down.
    view->gestureRecognizers().front()->setState(UIKit::GestureRecognizerState::began);
    EXPECT_EQ(delegate->longPresses.size(), 1u);
    EXPECT_EQ(posted, 1);
    // The block refers to the local counter, and the default center outlives this test. Left
    // registered, it would write to a dead variable at a later post.
    Foundation::NotificationCenter::defaultCenter().removeObserver(token.get());
}

TEST_F(VerticalEquationViewTest, TheFontTableHasItsSizesAndOnlyThreeBaseSizes)
{
    using Base = VerticalEquationBaseFontSize;
    const ContentSizeCategory columns[] = { ContentSizeCategory::extraSmall(), ContentSizeCategory::small(),
        ContentSizeCategory::medium(), ContentSizeCategory::large(), ContentSizeCategory::extraLarge(),
        ContentSizeCategory::extraExtraLarge(), ContentSizeCategory::extraExtraExtraLarge() };
    // Each row lists its sizes in the order of the columns above, extra small to extra extra extra
    // large, so the two must be kept in step.
    const std::pair<Base, std::vector<double>> table[] = {
        { Base::pt30, { 24, 26, 28, 30, 33, 36, 40 } },
        { Base::pt36, { 29, 31, 34, 36, 39, 43, 48 } },
        { Base::pt44, { 35, 38, 41, 44, 48, 53, 58 } },
    };
    VerticalEquationViewScalingHelper helper;
    const auto& matrix = helper.fontScaleMatrix();
    ASSERT_EQ(matrix.size(), 3u);
    for (const auto& [base, sizes] : table) {
        SCOPED_TRACE(base.rawValue());
        const auto& row = matrix.at(base);
        // Together with the seven lookups below this proves the keys are exactly those columns; a
        // missing key would throw in at().
        EXPECT_EQ(row.size(), 7u) << "no accessibility entries";
        for (std::size_t column = 0; column < 7; ++column)
            EXPECT_EQ(row.at(columns[column]), sizes[column]) << columns[column].rawValue();
        // Large is the unscaled setting: its entry is the base size itself.
        EXPECT_EQ(row.at(ContentSizeCategory::large()), base.rawValue());
        EXPECT_EQ(Base::fromRaw(base.rawValue()), base);
    }
    // A raw value has to match a base size exactly. 32 lies between two of them and 36.5 close to
    // one, and neither is rounded to a neighbour.
    EXPECT_EQ(Base::fromRaw(32), std::nullopt);
    EXPECT_EQ(Base::fromRaw(36.5), std::nullopt);
    // Hashing goes by the raw value, which keeps equal sizes in the same bucket.
    EXPECT_EQ(std::hash<Base>()(Base::pt36), std::hash<double>()(36));
}

TEST_F(VerticalEquationViewTest, TheBaseSizeAndTheCategoryCapFollowTheDeviceAndTheMode)
{
    struct Case {
        const char* name;
        // In tenths of an inch, as the case names show: 47 is 4.7 inches.
        std::int64_t diagonal;
        double size;
        ContentSizeCategory category;
        bool isPhone;
        bool fullScreen;
        bool standard;
    };
    const auto xxl = ContentSizeCategory::extraExtraLarge();
    const auto xxxl = ContentSizeCategory::extraExtraExtraLarge();
    const auto accessibility = ContentSizeCategory::accessibilityExtraLarge();
    const auto large = ContentSizeCategory::large();
    // The cases sit on both sides of each limit. From 47 to 48 the phone's base grows from 30 to
    // 36. XXXL at 64 is cut to XXL and gives 43, while at 65 it keeps 48. At 47 it gives 36, the
    // XXL entry of base 30, but 40 in standard mode. Accessibility categories have no column and
    // use the XXXL one, under the same cap.
    const Case cases[] = {
        { "tablet at full screen", 129, 44, large, false, true, false },
        { "tablet at full screen, accessibility", 129, 58, accessibility, false, true, false },
        { "tablet in split view", 129, 36, large, false, false, false },
        { "phone 4.7 inches", 47, 30, large, true, true, false },
        { "phone 4.8 inches", 48, 36, large, true, true, false },
        { "4.7 inches, XXXL capped", 47, 36, xxxl, true, true, false },
        { "4.7 inches, XXXL in standard mode", 47, 40, xxxl, true, true, true },
        { "4.7 inches, accessibility capped", 47, 36, accessibility, true, true, false },
        { "4.7 inches, accessibility in standard mode", 47, 40, accessibility, true, true, true },
        { "6.4 inches, XXXL capped", 64, 43, xxxl, true, true, false },
        { "6.4 inches, accessibility capped", 64, 43, accessibility, true, true, false },
        { "6.4 inches, XXL stays", 64, 43, xxl, true, true, false },
        { "6.5 inches, XXXL uncapped", 65, 48, xxxl, true, true, false },
        { "6.5 inches, accessibility uncapped", 65, 48, accessibility, true, true, false },
        { "6.5 inches, extra small", 65, 29, ContentSizeCategory::extraSmall(), true, true, false },
        { "unspecified category: the Large entry", 65, 36, ContentSizeCategory::unspecified(), true, true,
            false },
        { "unknown category: the Large entry", 47, 30, ContentSizeCategory("newer"), true, true, false },
    };
    VerticalEquationViewScalingHelper helper;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        VerticalEquationView::FontFacts facts { test.isPhone, test.fullScreen, test.diagonal, test.category };
        // Static and fed with made-up facts, so devices can be tested that the environment doesn't
        // present.
        EXPECT_EQ(VerticalEquationView::adaptiveFontSize(helper, facts, test.standard), test.size);
    }
}

// As in the one-line view, a reload lays out again only the cells whose size or label changed,
// and every cell when the labels take another font.
TEST_F(VerticalEquationViewTest, AReloadLaysOutOnlyTheCellsThatChanged)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QVCalculatorOperatorType, std::string>> after;
        bool smallerText;
        // The expected number of layout passes for each cell, by its position in the equation.
        std::vector<int> layouts;
    };
    const std::vector<std::pair<QVCalculatorOperatorType, std::string>> before { { digit, "12" },
        { plus, "+" }, { digit, "3" } };
    const Case cases[] = {
        { "the same cells", before, false, { 0, 0, 0 } },
        { "another digit", { { digit, "12" }, { plus, "+" }, { digit, "4" } }, false, { 0, 0, 1 } },
        { "the labels take a smaller font", before, true, { 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView();
        view->setDataSource(std::make_shared<ScriptedDataSource>(before));
        view->layoutIfNeeded();
        // The first layout has already counted passes, so the counters start again from zero and
        // show just what the reload causes.
        for (const auto& cell : view->visibleCells())
            probe(cell).layouts = 0;
        if (c.smallerText)
            view->setTraitCollection(
                UIKit::TraitCollection::withPreferredContentSizeCategory(ContentSizeCategory::extraSmall()));
        // A new data source object even for the same cells, so the view has to compare sizes and
        // labels and can't go by the source's identity.
        view->setDataSource(std::make_shared<ScriptedDataSource>(c.after));
        view->layoutIfNeeded();
        const auto& cells = view->visibleCells();
        // The loop below indexes the expected counts by cell, so both lists must have the same
        // length.
        ASSERT_EQ(cells.size(), c.layouts.size());
        for (std::size_t index = 0; index < cells.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(probe(cells[index]).layouts, c.layouts[index]);
        }
    }
}
