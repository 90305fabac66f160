/*
 * Lays the cells of an equation out in one scrolling row and puts the cursor beside or over the
 * selected one. A reload empties the row into the pool, derives a common font size from the pooled
 * labels, attaches the data source's cells, then sizes and positions them and places the cursor
 * last. Each step reads what the one before it wrote: positions need sizes, the inset needs the
 * content width, the cursor needs both. A layout pass repeats only the tail of that path unless
 * the height changed.
 */
#include "Abacor/Views/EquationView.h"

#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Shared/FrameLayout.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Views/ViewCoding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Abacor {

namespace {

// Sizes the labels are measured in while the view has never been laid out narrower.
constexpr double unlimitedWidth = 10000;

} // namespace

std::shared_ptr<EquationView> EquationView::create(
    EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded)
{
    auto view
        = std::shared_ptr<EquationView>(new EquationView(std::move(defaultCellClass), resizeLabelIfNeeded));
    setUp(view);
    return view;
}

std::shared_ptr<EquationView> EquationView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

EquationView::EquationView(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded)
    : EquationViewBase(std::move(defaultCellClass))
    , m_resizeLabelIfNeeded(resizeLabelIfNeeded)
{ }

// A phone gets 44 in landscape and 58 in portrait. Other devices get 58 in either orientation
// while sharing the screen, and 78 in landscape or 68 in portrait when the app fills it.
std::shared_ptr<UIKit::Font> EquationView::adaptiveFont()
{
    double size;
    bool fullScreen = IdiomTools::splitScreen()->mode() == IdiomToolsSplitViewMode::full;
    if (IdiomTools::device()->isPhone())
        size = IdiomTools::window()->isLandscape() ? 44 : 58;
    else if (!fullScreen)
        size = 58;
    else
        size = IdiomTools::window()->isLandscape() ? 78 : 68;
    return UIKit::Font::systemFont(size, UIKit::Font::Weight::regular);
}

bool EquationView::shrinkingLabelsAllowed() const
{
    if (!m_resizeLabelIfNeeded)
        return false;
    return IdiomTools::device()->isPhone()
        || IdiomTools::splitScreen()->mode() != IdiomToolsSplitViewMode::full;
}

void EquationView::setContentInset(const UIKit::EdgeInsets& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    // The scroll view's own content inset is not touched here: its left value also depends on the
    // free width, so applyContentInset works it out in the layout pass requested below.
    scrollView()->setScrollIndicatorInsets(inset);
    setNeedsLayout();
}

void EquationView::reloadData()
{
    // The cells that come back into the scroll view have no traits or tint to compare.
    UIKit::View::SubviewReturnScope returning(*scrollView());
    applyCursorHiding();
    // Detaching comes before measuring because measureSmallestFontSize looks only at pooled cells;
    // the cells shown until now must be among them. The size therefore comes from the labels as
    // they were before this reload's items arrive.
    detachCells();
    m_smallestFontSize = measureSmallestFontSize();
    m_labelsShrink = shrinkingLabelsAllowed();
    // Without a data source the size is 0, but attachCells then attaches nothing that could take
    // this font. A null font makes willAttach leave each label's own font alone.
    m_labelFont = m_smallestFontSize && m_resizeLabelIfNeeded
        ? UIKit::Font::systemFont(*m_smallestFontSize, UIKit::Font::Weight::regular)
        : nullptr;
    attachCells();
    m_labelFont = nullptr;
    sizeCells();
    markChangedCellsForLayout();
    positionCells();
    layoutCursor();
}

// The floor is tested before each step, so the result can end less than a point below it: from 45
// with a scale factor of 0.5 the floor is 22.5, 23 is still above it, and the loop may stop at 22.
// Empty text measures 0 and keeps the starting size.
double adjustedFontSize(const UIKit::Label& label)
{
    auto font = label.font();
    const double start = font->pointSize();
    const double width = label.bounds().width();
    const double floor = start * label.minimumScaleFactor();
    const std::string text = label.text().value_or("");
    auto measure = [&](double size) {
        if (text.empty())
            return 0.0;
        return UIKit::sizeWithAttributes(
            text, { { UIKit::AttributedStringKey::font(), font->withSize(size) } })
            .width;
    };
    double size = start;
    // Never below 1 point, whatever the scale factor allows.
    for (double measured = measure(size); measured > width && size > floor && size - 1 >= 1;
         measured = measure(size))
        size -= 1;
    return size;
}

double EquationView::measureSmallestFontSize()
{
    if (!dataSource())
        return 0;
    const double adaptive = adaptiveFont()->pointSize();
    // The last too-wide label in pool order decides, not the smallest size; the pooled widths are
    // those the labels had when their cells entered the pool.
    auto last = pooledLabelWidths().lastTooWide({ bounds().width(), 2 * frame().origin.x });
    if (!last)
        return adaptive;
    // The position found among the widths is used directly in the pool, which is right only while
    // both sequences change together.
    const auto& label = reusableCells()[*last]->label();
    return label ? adjustedFontSize(*label) : adaptive;
}

void EquationView::willAttach(EquationViewCellType& cell)
{
    cell.label()->setAdjustsFontSizeToFitWidth(m_labelsShrink);
    if (m_labelFont)
        cell.label()->setFont(m_labelFont);
}

// Sizes are rounded up to whole points after being capped: a cell that wants 41.2 by 69.3 in a row
// 60 high becomes 42 by 60. Where labels may shrink, the scroll view's width caps each cell too;
// otherwise the width is practically unbounded and long content scrolls.
void EquationView::sizeCells()
{
    CoreGraphics::Size limit { unlimitedWidth, bounds().height() };
    if (shrinkingLabelsAllowed())
        limit = scrollView()->bounds().size;
    for (std::size_t index = 0; index < visibleCells().size(); ++index) {
        UIKit::View& view = visibleView(index);
        CoreGraphics::Size fitting = view.sizeThatFits(limit);
        sizeCell(view, std::ceil(std::min(limit.width, fitting.width)),
            std::ceil(std::min(limit.height, fitting.height)));
    }
}

// Cells touch, each starting where the last one ended: widths 42 and 30 give lefts 0 and 42 and a
// content width of 72. A cell 69 high in a row of 100 gets top 16, from 15.5 rounded up.
void EquationView::positionCells()
{
    const double height = bounds().height();
    double x = 0;
    for (std::size_t index = 0; index < visibleCells().size(); ++index) {
        UIKit::View& view = visibleView(index);
        placeCell(view, x, std::ceil((height - Abacor::height(view)) * 0.5));
        x += Abacor::width(view);
    }
    scrollView()->setContentSize({ x, height });
    applyContentInset();
}

void EquationView::applyContentInset()
{
    // Short content is pushed to the right edge.
    double free = scrollView()->bounds().width() - scrollView()->contentSize().width;
    // In a view 320 wide, content of 72 leaves 248 free, which becomes the left inset. Content of
    // 500 gives -180, so the host's left inset applies instead.
    scrollView()->setContentInset({ 0, std::max(m_contentInset.left, free), 0, m_contentInset.right });
}

void EquationView::layoutCursor()
{
    UIKit::View& cursor = *cursorView();
    // The size is set again on each call because the filling branch below may have stretched the
    // cursor to a whole cell last time.
    setWidthHeight(cursor, cursorViewDefaultSize().width, cursorViewDefaultSize().height);
    cursor.setCenter({ cursor.center().x, bounds().height() * 0.5 });
    const double halfWidth = Abacor::width(cursor) / 2;
    if (auto* selected = selectedVisibleCell()) {
        auto& cell = *selected;
        UIKit::View& cellView = viewOf(cell);
        if (cell.cursorShouldFillView()) {
            cursor.setFrame(cellView.frame());
        } else {
            // The cell lays out its label first, so cursorOrigin is asked about the current text.
            // With a cell at 42, an origin of 10 and a cursor 2 wide, the centre is 53 and the
            // cursor's left edge stands at 52.
            cellView.layoutIfNeeded();
            setHorizontalCenter(
                cursor, Abacor::left(cellView) + cell.cursorOrigin(selectedIndex()->offset()).x + halfWidth);
        }
        return;
    }
    // With no visible selected cell the cursor ends flush with the end of the content.
    setHorizontalCenter(cursor, scrollView()->contentSize().width - halfWidth);
}

void EquationView::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    // The frame comes first, since the size limit and the free width below are read from the
    // scroll view's bounds. A change of width alone skips measuring but still moves the inset and
    // the cursor.
    scrollView()->setFrame(bounds());
    if (bounds().height() != m_previousHeight) {
        m_previousHeight = bounds().height();
        sizeCells();
        positionCells();
    }
    applyContentInset();
    layoutCursor();
}

void EquationView::scrollToLastInput(bool animated)
{
    // Content of 500 in 320 scrolls to 180. Content of 72 gives -248, the negative of the left
    // inset that pushes short content right.
    scrollView()->setContentOffset({ scrollView()->contentSize().width - scrollView()->bounds().width(),
                                       scrollView()->contentOffset().y },
        animated);
}

} // namespace Abacor
