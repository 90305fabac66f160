/*
 * Breaks the cells of an equation into rows stacked from the bottom up and set against the right
 * edge, and places the cursor among them. reloadData swaps the cells, then runs sizeCells,
 * positionCells and layoutCursor in that order, since rows are broken by measured widths and the
 * cursor is set from cell frames and the content size. layoutSubviews repeats the sizing and
 * placing when the view's size has changed. Three cached values let positionCells skip unchanged
 * work, and resetRowLayout clears them.
 */
#include "Abacor/Views/VerticalEquationView.h"

#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Shared/AnchorLayout.h"
#include "Abacor/Shared/FrameLayout.h"
#include "Platform/Swift/RawRepresentable.h"
#include "Platform/UIKit/Views/ViewCoding.h"

#include <algorithm>
#include <cmath>

namespace Abacor {

namespace {

// The signs a row breaks after.
bool breaksAfter(QVCalculatorOperatorType type)
{
    return type == QVCalculatorOperatorTypeAddition || type == QVCalculatorOperatorTypeSubtraction
        || type == QVCalculatorOperatorTypeMultiplication || type == QVCalculatorOperatorTypeDivision;
}

} // namespace

std::shared_ptr<VerticalEquationView> VerticalEquationView::create(
    EquationViewCellClass defaultCellClass, bool isStandardMode)
{
    auto view = std::shared_ptr<VerticalEquationView>(
        new VerticalEquationView(std::move(defaultCellClass), isStandardMode));
    setUp(view);
    const auto& scroll = view->scrollView();
    scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->setDelegate(std::static_pointer_cast<UIKit::ScrollViewDelegate>(view));
    scroll->setBounces(false);
    pinEdgesToSuperview(
        *scroll, UIKit::EdgeInsets {}, LayoutAreaType::default_, Edge::none, RelationsAround::allEqual, true);
    return view;
}

std::shared_ptr<VerticalEquationView> VerticalEquationView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

VerticalEquationView::VerticalEquationView(EquationViewCellClass defaultCellClass, bool isStandardMode)
    : EquationViewBase(std::move(defaultCellClass))
    , m_isStandardMode(isStandardMode)
    , m_scrollViewDidScroll(ScrollOffsetSubject::create())
{ }

void VerticalEquationView::setScrollViewDidScroll(std::shared_ptr<ScrollOffsetSubject> subject)
{
    m_scrollViewDidScroll = std::move(subject);
}

double VerticalEquationView::adaptiveFontSize(
    const VerticalEquationViewScalingHelper& helper, const FontFacts& facts, bool isStandardMode)
{
    using Category = UIKit::ContentSizeCategory;
    VerticalEquationBaseFontSize base = !facts.isPhone && facts.isFullScreen
        ? VerticalEquationBaseFontSize::pt44
        : facts.screenDiagonal > 47 ? VerticalEquationBaseFontSize::pt36
                                    : VerticalEquationBaseFontSize::pt30;
    // Decides how far a large text size counts. At a diagonal of 58 outside standard mode an
    // accessibility category becomes extraExtraLarge, at 65 extraExtraExtraLarge; categories below
    // the cap pass unchanged.
    const bool uncapped = facts.screenDiagonal > 64 || isStandardMode;
    Category category = facts.category;
    if (category.isAccessibilityCategory())
        category = uncapped ? Category::extraExtraExtraLarge() : Category::extraExtraLarge();
    else if (!uncapped && category.sizeIndex() && category > Category::extraExtraLarge())
        category = Category::extraExtraLarge();

    auto sizes = helper.fontScaleMatrix().find(base);
    if (sizes == helper.fontScaleMatrix().end())
        return base.rawValue();
    // A category without an entry falls back to large, and without that to the base size, so a
    // partial matrix still yields a size.
    auto size = sizes->second.find(category);
    if (size == sizes->second.end())
        size = sizes->second.find(Category::large());
    return size != sizes->second.end() ? size->second : base.rawValue();
}

VerticalEquationView::FontFacts VerticalEquationView::currentFontFacts() const
{
    const auto& device = IdiomTools::device();
    return { device->isPhone(), IdiomTools::splitScreen()->mode() == IdiomToolsSplitViewMode::full,
        Swift::rawValue(device->screenDiagonal()), traitCollection().preferredContentSizeCategory };
}

std::shared_ptr<UIKit::Font> VerticalEquationView::adaptiveFont() const
{
    return UIKit::Font::systemFont(adaptiveFontSize(m_scalingHelper, currentFontFacts(), m_isStandardMode),
        UIKit::Font::Weight::regular);
}

void VerticalEquationView::resetRowLayout()
{
    // Zeros force the next positionCells to do its work: it compares the count only when there are
    // cells, and then the count is at least 1.
    m_cachedContainerWidth = 0;
    m_cachedCellHeight = 0;
    m_lastPositionedCellCount = 0;
}

void VerticalEquationView::reloadData()
{
    // The cells that come back into the scroll view have no traits or tint to compare.
    UIKit::View::SubviewReturnScope returning(*scrollView());
    detachCells();
    // Needed even when the cell count stays the same: the cache holds no cell widths, so "1"
    // turning into "1000" could leave the old rows in place.
    resetRowLayout();
    attachCells();
    sizeCells();
    markChangedCellsForLayout();
    positionCells();
    layoutCursor();
}

void VerticalEquationView::sizeCells()
{
    if (visibleCells().empty())
        return;
    const CoreGraphics::Size limit = scrollView()->bounds().size;
    // One font serves the whole pass, because positionCells takes the height of the first cell as
    // the height of each row.
    const auto font = adaptiveFont();
    for (std::size_t index = 0; index < visibleCells().size(); ++index) {
        const auto& cell = visibleCells()[index];
        cell->label()->setFont(font);
        // The label's own size, not the cell's fitting size.
        const CoreGraphics::Size intrinsic = cell->label()->intrinsicContentSize();
        sizeCell(visibleView(index), std::ceil(std::min(limit.width, intrinsic.width)),
            std::ceil(std::min(limit.height, intrinsic.height)));
    }
}

void VerticalEquationView::buildRows(double containerWidth)
{
    const auto& cells = visibleCells();
    const std::size_t count = cells.size();
    m_rows.clear();
    m_cellWidths.resize(count);
    // The row in progress holds the cells from `first` up to the one at hand.
    std::size_t first = 0;
    double currentWidth = 0;
    // Ends the row in progress before `end` and starts the next one there. An empty range adds no
    // row, so a call with nothing pending leaves m_rows as it is.
    auto close = [&](std::size_t end) {
        if (first < end)
            m_rows.push_back({ first, end });
        first = end;
        currentWidth = 0;
    };
    for (std::size_t index = 0; index < count; ++index) {
        const double width = Abacor::width(visibleView(index));
        m_cellWidths[index] = width;
        if (width > containerWidth) {
            close(index);
            close(index + 1);
            continue;
        }
        if (currentWidth + width <= containerWidth) {
            currentWidth += width;
            continue;
        }
        // Just after the last sign of the row in progress, or `first` without one.
        std::size_t breakEnd = index;
        // With a container of 100 and cells of 30, a plus sign of 10, then 30 and 40, the last one
        // makes 110. The walk back stops after the sign: the first two cells close a row, and the
        // third starts the next at 30, where 40 more fit.
        while (breakEnd > first && !breaksAfter(cells[breakEnd - 1]->operatorType()))
            --breakEnd;
        if (breakEnd > first) {
            // The cells up to the sign close a row; those after it carry on in front of the new cell.
            close(breakEnd);
            for (std::size_t tail = first; tail < index; ++tail)
                currentWidth += m_cellWidths[tail];
        }
        // A tail holds no sign, so when the new cell still does not fit it starts a row of its own
        // rather than push the tail past the left edge.
        if (currentWidth + width > containerWidth)
            close(index);
        currentWidth += width;
    }
    close(count);
    // placeRows counts from the bottom, so the last row has to come first: the example gives cells
    // 2 and 3, then cells 0 and 1.
    std::reverse(m_rows.begin(), m_rows.end());
}

void VerticalEquationView::placeRows(double rowHeight, double containerWidth)
{
    // Few rows rest on the bottom of the scroll view: two rows of 50 in a height of 200 get tops
    // of 150 and 100. When there are more than fit, the uppermost starts at 0.
    const double placingHeight
        = std::max(Abacor::height(*scrollView()), static_cast<double>(m_rows.size()) * rowHeight);
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const double top = placingHeight - static_cast<double>(index + 1) * rowHeight;
        double right = containerWidth;
        // Goes from the last cell leftwards. The comparison uses the value before the decrement,
        // so the loop ends correctly even when the row's first cell is 0 and the unsigned index
        // wraps.
        for (std::size_t cell = m_rows[index].end; cell-- > m_rows[index].first;) {
            right -= m_cellWidths[cell];
            placeCell(visibleView(cell), right, top);
        }
    }
}

void VerticalEquationView::positionCells()
{
    const auto& cells = visibleCells();
    if (cells.empty()) {
        scrollView()->setContentSize(bounds().size);
        return;
    }
    const double rowHeight = Abacor::height(visibleView(0));
    const double containerWidth = bounds().width();
    const auto count = static_cast<std::int64_t>(cells.size());
    // Cell widths aren't compared, so code that changes them calls resetRowLayout first. This
    // return also skips the scrolling below; layoutSubviews does its own.
    if (rowHeight == m_cachedCellHeight && containerWidth == m_cachedContainerWidth
        && count == m_lastPositionedCellCount)
        return;
    m_cachedCellHeight = rowHeight;
    m_cachedContainerWidth = containerWidth;
    m_lastPositionedCellCount = count;

    buildRows(containerWidth);
    placeRows(rowHeight, containerWidth);
    scrollView()->setContentSize({ containerWidth,
        std::max(static_cast<double>(m_rows.size()) * rowHeight, Abacor::height(*scrollView())) });
    scrollToBottomUnlessSelected();
}

void VerticalEquationView::scrollToBottomUnlessSelected()
{
    // With a cell selected the scroll position is left alone, so that a selection in an upper row
    // isn't scrolled out of view.
    if (selectedIndex())
        return;
    auto& scroll = *scrollView();
    scroll.layoutIfNeeded();
    // A strip one point high at the end of the content is enough: a content height of 250 in a
    // scroll view 200 high scrolls to 50.
    scroll.scrollRectToVisible({ 0, scroll.contentSize().height - 1, scroll.bounds().width(), 1 }, false);
}

void VerticalEquationView::layoutCursor()
{
    applyCursorHiding();
    UIKit::View& cursor = *cursorView();
    const CoreGraphics::Size size = cursorViewDefaultSize();
    // An earlier pass may have stretched the cursor over a whole cell, so it starts again from the
    // default size.
    setWidthHeight(cursor, size.width, size.height);
    const CoreGraphics::Size content = scrollView()->contentSize();
    cursor.setCenter({ cursor.center().x, content.height - Abacor::height(cursor) / 2 });
    if (auto* cell = selectedVisibleCell()) {
        UIKit::View& cellView = viewOf(*cell);
        cellView.layoutIfNeeded();
        if (cell->cursorShouldFillView()) {
            cursor.setFrame(cellView.frame());
        } else {
            // The origin is relative to the cell, while the cursor's frame is in the coordinates
            // of the cell's frame, so the two are added.
            const CoreGraphics::Point origin = cell->cursorOrigin(selectedIndex()->offset());
            cursor.setFrame({ cellView.frame().minX() + origin.x, cellView.frame().minY() + origin.y,
                size.width, size.height });
        }
        return;
    }
    setHorizontalCenter(cursor, content.width - Abacor::width(cursor) / 2);
}

void VerticalEquationView::layoutSubviews()
{
    // The constraints place the scroll view.
    UIKit::View::layoutSubviews();
    // Passes at an unchanged size keep the rows; new texts need reloadData. The base call above
    // goes first because sizeCells and placeRows read the scroll view's size.
    if (bounds().size != m_previousSize) {
        m_previousSize = bounds().size;
        resetRowLayout();
        sizeCells();
        positionCells();
    }
    scrollToBottomUnlessSelected();
    layoutCursor();
}

void VerticalEquationView::scrollViewDidScroll(UIKit::ScrollView& scrollView)
{
    // The setter accepts null, which stops the reports.
    if (m_scrollViewDidScroll)
        m_scrollViewDidScroll->send(scrollView.contentOffset().y);
}

} // namespace Abacor
