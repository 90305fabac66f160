/*
 * Turns the items of a data source into cells and accessory views inside a scroll view and lays
 * them out on one line or in two rows. A reload hands the shown views to the pools, then asks the
 * data source for each item again; the data source can draw on those pools through the view passed
 * to it. Cells keep their item index, which later ties an accessory to its cell even where a
 * placeholder was left out. A layout pass first sizes the cells, then places them and sets the
 * content size; the scroll offset, accessory frames and insets are worked out from that result, so
 * the order matters.
 */
#include "Abacor/Views/FractionEquationView.h"

#include "Abacor/Shared/FrameLayout.h"
#include "Abacor/Views/EquationViewCellPool.h"
#include "Abacor/Views/FractionItemView.h"
#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Views/ViewCoding.h"

#include <algorithm>
#include <cmath>

namespace Abacor {

namespace {

using EquationViewCellPool::viewOf;
using Kind = FractionEquationCellKind;

// Decides the row in the two-row layout. The result symbol does not count as part of the result
// here, so it stands with the operators and operands on the upper row.
bool isOnResultRow(const FractionEquationCellType& cell)
{
    return cell.kind().is<Kind::ResultValueCase>() || cell.kind().is<Kind::ResultErrorCase>();
}

} // namespace

// The highlight recognizer.

std::shared_ptr<FractionEquationView::HighlightRecognizer> FractionEquationView::HighlightRecognizer::create(
    Action action)
{
    auto recognizer = std::shared_ptr<HighlightRecognizer>(new HighlightRecognizer());
    // The recognizer is its own delegate, which puts its answer on simultaneous recognition into
    // effect. This needs the shared pointer, so it cannot move into the constructor.
    recognizer->setDelegate(recognizer);
    if (action)
        recognizer->addTarget(std::move(action));
    return recognizer;
}

void FractionEquationView::HighlightRecognizer::touchesBegan(const std::vector<UIKit::Touch>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    setState(UIKit::GestureRecognizerState::began);
}

void FractionEquationView::HighlightRecognizer::touchesMoved(const std::vector<UIKit::Touch>& touches)
{
    GestureRecognizer::touchesMoved(touches);
    auto attached = view();
    // The touch is converted to the attached view's own coordinates, the same space as its bounds.
    if (attached && attached->bounds().contains(lastTouch().location(attached.get())))
        setState(UIKit::GestureRecognizerState::changed);
    else
        setState(UIKit::GestureRecognizerState::cancelled);
}

void FractionEquationView::HighlightRecognizer::touchesEnded(const std::vector<UIKit::Touch>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    setState(UIKit::GestureRecognizerState::ended);
}

void FractionEquationView::HighlightRecognizer::touchesCancelled(const std::vector<UIKit::Touch>& touches)
{
    GestureRecognizer::touchesCancelled(touches);
    setState(UIKit::GestureRecognizerState::cancelled);
}

void FractionEquationView::HighlightRecognizer::reset()
{
    GestureRecognizer::reset();
}

// The view.

std::shared_ptr<FractionEquationView> FractionEquationView::create(Configuration configuration)
{
    auto view = std::shared_ptr<FractionEquationView>(new FractionEquationView(std::move(configuration)));
    setUp(view);
    return view;
}

std::shared_ptr<FractionEquationView> FractionEquationView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

FractionEquationView::FractionEquationView(Configuration configuration)
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_scrollView(UIKit::ScrollView::create())
    , m_configuration(std::move(configuration))
    , m_cursorView(EquationCursorView::create(CoreGraphics::Rect::zero()))
{ }

// Runs after construction and takes the shared pointer, so that the view is already owned when the
// scroll view is added to it.
void FractionEquationView::setUp(const std::shared_ptr<FractionEquationView>& view)
{
    auto& scrollView = *view->m_scrollView;
    scrollView.setInsetsLayoutMarginsFromSafeArea(false);
    scrollView.setBounces(false);
    scrollView.setShowsVerticalScrollIndicator(true);
    scrollView.setShowsHorizontalScrollIndicator(true);
    view->addSubview(view->m_scrollView);
}

void FractionEquationView::registerClass(
    FractionEquationCellClass cellClass, const FractionEquationCellKind& kind)
{
    m_registeredCellClasses.try_emplace(kind, std::move(cellClass));
}

void FractionEquationView::registerClass(
    FractionEquationAccessoryClass accessoryClass, FractionEquationAccessoryKind kind)
{
    m_registeredAccessoryClasses.try_emplace(kind, std::move(accessoryClass));
}

// Tries the pool first, then the class registered for this kind, then the configuration's default
// class. Reuse needs an equal kind, so a pooled plus cell never serves a request for a minus cell.
std::shared_ptr<FractionEquationCellType> FractionEquationView::dequeCell(
    const FractionEquationCellKind& kind)
{
    if (auto cell = EquationViewCellPool::take(m_reusableCells,
            [&kind](const FractionEquationCellType& pooled) { return pooled.kind() == kind; }))
        return cell;
    auto registered = m_registeredCellClasses.find(kind);
    // A registered entry takes precedence even when its function is empty; the default is used
    // only when the kind has no entry.
    const FractionEquationCellClass& cellClass
        = registered != m_registeredCellClasses.end() ? registered->second : m_configuration.defaultCellClass;
    auto cell = cellClass ? cellClass(kind) : nullptr;
    if (!cell)
        Swift::fatalError("The fraction cell class made no cell");
    viewOf(*cell);
    return cell;
}

std::shared_ptr<FractionEquationAccessoryType> FractionEquationView::dequeAccessoryView(
    FractionEquationAccessoryKind kind)
{
    if (auto accessory = EquationViewCellPool::take(m_reusableAccessoryViews,
            [kind](const FractionEquationAccessoryType& pooled) { return pooled.kind() == kind; }))
        return accessory;
    // Unlike cells, accessories have no default class, so a missing or empty registration stops
    // the program.
    auto registered = m_registeredAccessoryClasses.find(kind);
    if (registered == m_registeredAccessoryClasses.end() || !registered->second)
        Swift::fatalError("No accessory views registered");
    auto accessory = registered->second(kind);
    if (!accessory)
        Swift::fatalError("The accessory class made no accessory view");
    viewOf(*accessory);
    return accessory;
}

// Reloads even when the same source is set again. A null source leaves the view without cells and
// accessories.
void FractionEquationView::setDataSource(std::shared_ptr<FractionEquationViewDataSourceType> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void FractionEquationView::modifyDataSource(
    const std::function<void(std::shared_ptr<FractionEquationViewDataSourceType>&)>& change)
{
    // The callback gets the stored pointer by reference, so it may alter the source or replace it;
    // the reload follows in both cases.
    change(m_dataSource);
    reloadData();
}

void FractionEquationView::reloadData()
{
    // Detaching comes before attaching so that the old cells are in the pool when the data source
    // asks for new ones. The accessories follow the same order below.
    EquationViewCellPool::detach(m_visibleCells, m_reusableCells);
    attachCells();
    EquationViewCellPool::detach(m_visibleAccessoryViews, m_reusableAccessoryViews);
    attachAccessoryViews();
    setNeedsLayout();
}

void FractionEquationView::reloadAccessoryViews()
{
    EquationViewCellPool::detach(m_visibleAccessoryViews, m_reusableAccessoryViews);
    attachAccessoryViews();
    // The cells still have their frames, so the accessories can be placed right away. No layout
    // pass is requested, as that would scroll the content back to the bottom right.
    layoutAccessoryViews();
}

void FractionEquationView::attachCells()
{
    if (!m_dataSource)
        return;
    const std::int64_t count = m_dataSource->numberOfItems();
    // Locked once for the whole loop, so the delegate stays alive until the last cell has been
    // announced.
    auto delegate = this->delegate();
    for (std::int64_t index = 0; index < count; ++index) {
        auto cell = m_dataSource->cell(index, *this);
        if (!cell)
            Swift::fatalError("The fraction data source gave no cell for " + std::to_string(index));
        // Two rows show no empty slots; such a cell is not kept.
        if (!m_configuration.singleLine && cell->kind().is<Kind::PlaceholderCase>())
            continue;
        // The index passed on is the item position, not the place in the shown cells. With a
        // placeholder at item 1 left out, items 0 and 2 become shown cells 0 and 1 but keep the
        // indices 0 and 2.
        EquationViewCellPool::show(
            cell, index, m_visibleCells, *m_scrollView, [&](FractionEquationCellType& shown) {
                if (delegate)
                    delegate->fractionEquationViewWillDisplay(*this, shown, index);
            });
    }
}

void FractionEquationView::attachAccessoryViews()
{
    if (!m_dataSource)
        return;
    const std::int64_t count = m_dataSource->numberOfItems();
    auto delegate = this->delegate();
    for (std::int64_t index = 0; index < count; ++index) {
        auto accessory = m_dataSource->accessoryView(index, *this);
        // An item without an accessory is normal, whereas an item without a cell stops the
        // program.
        if (!accessory)
            continue;
        EquationViewCellPool::show(accessory, index, m_visibleAccessoryViews, *m_scrollView,
            [&](FractionEquationAccessoryType& shown) {
                if (delegate)
                    delegate->fractionEquationViewWillDisplayAccessoryView(*this, shown, index);
            });
    }
}

std::shared_ptr<FractionEquationCellType> FractionEquationView::cell(std::int64_t index) const
{
    // Looks up by place, not by item: if only items 0 and 2 are shown, position 1 gives the cell
    // of item 2. Use shownCell to search by item index.
    return EquationViewCellPool::shownAt(m_visibleCells, index);
}

std::shared_ptr<FractionEquationAccessoryType> FractionEquationView::accessoryView(std::int64_t index) const
{
    for (const auto& accessory : m_visibleAccessoryViews)
        if (accessory->index() == index)
            return accessory;
    return nullptr;
}

void FractionEquationView::updateCursorUI(std::shared_ptr<UIKit::Color> color)
{
    m_cursorView->setBackgroundColor(std::move(color));
}

void FractionEquationView::setSelectedIndex(std::optional<FractionEquationComposerIndex> index)
{
    // There is no check for an equal value, so each call asks for a layout pass, which also resets
    // the scroll offset.
    m_selectedIndex = index;
    setNeedsLayout();
}

void FractionEquationView::setContentInset(const UIKit::EdgeInsets& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    setNeedsLayout();
}

void FractionEquationView::setContentPadding(const UIKit::EdgeInsets& padding)
{
    if (padding == m_contentPadding)
        return;
    m_contentPadding = padding;
    setNeedsLayout();
}

// Although const, this changes the frames of the shown cells. Sizes are rounded up to whole
// points, and both layouts read these widths and heights afterwards.
void FractionEquationView::sizeCells(CoreGraphics::Size offered) const
{
    for (const auto& cell : m_visibleCells) {
        UIKit::View& view = viewOf(*cell);
        setFrameSize(view, Abacor::ceil(view.sizeThatFits(offered)));
    }
}

// Relies on sizeCells having run for the current size; gives 0 when no cells are shown.
double FractionEquationView::tallestCellHeight() const
{
    double tallest = 0;
    for (const auto& cell : m_visibleCells)
        tallest = std::max(tallest, frameHeight(viewOf(*cell)));
    return tallest;
}

FractionEquationCellType* FractionEquationView::shownCell(std::int64_t itemIndex) const
{
    for (const auto& cell : m_visibleCells)
        if (cell->index() == itemIndex)
            return cell.get();
    return nullptr;
}

void FractionEquationView::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    m_scrollView->setFrame(bounds());
    // The cells are offered 20 points less than the view's width, never below zero: 320 gives 300,
    // and 10 gives 0.
    sizeCells({ std::max(bounds().width() - 20, 0.0), bounds().height() });
    if (m_configuration.singleLine)
        layoutSingleLine();
    else
        layoutTwoRows();
    const CoreGraphics::Size content = m_scrollView->contentSize();
    const CoreGraphics::Size shown = m_scrollView->bounds().size;
    // Scrolls to the bottom right end. Content 500 wide in a view 320 wide with a right inset of
    // 10 gives x = 190. Content 200 wide without insets gives -120, which matches the left inset
    // of 120 that applyContentInset sets below.
    m_scrollView->setContentOffset({ content.width - shown.width + m_contentInset.right,
                                       content.height - shown.height + m_contentInset.bottom },
        false);
    layoutAccessoryViews();
    applyContentInset();
}

void FractionEquationView::applyContentInset()
{
    // Short content sits at the bottom right.
    const CoreGraphics::Size content = m_scrollView->contentSize();
    const CoreGraphics::Size shown = m_scrollView->bounds().size;
    // The top and left insets grow to fill the space that short content leaves, but never drop
    // below the requested ones. Content 68 high in a view 100 high without insets gets a top inset
    // of 32.
    m_scrollView->setContentInset(
        { std::max(m_contentInset.top, shown.height - content.height - m_contentInset.bottom),
            std::max(m_contentInset.left, shown.width - content.width - m_contentInset.right),
            m_contentInset.bottom, m_contentInset.right });
}

void FractionEquationView::layoutSingleLine()
{
    const UIKit::EdgeInsets& padding = m_contentPadding;
    const double lineHeight = tallestCellHeight();
    // The content is 32 points lower than the view; the top inset then moves it to the bottom.
    const double usable = bounds().height() - 32 - padding.top - padding.bottom;
    const double top = std::ceil(usable - lineHeight) + padding.top;
    double x = padding.left;
    for (const auto& cell : m_visibleCells) {
        UIKit::View& view = viewOf(*cell);
        const double cellWidth = width(view);
        // Each cell is stretched to the tallest height, so all of them share one top and one
        // bottom edge.
        setLeftTopWidthHeight(view, x, top, cellWidth, lineHeight);
        x += cellWidth;
    }
    m_scrollView->setContentSize({ x + padding.right, usable + padding.top + padding.bottom });
    // The last cell exists only in a non-empty list; without cells the cursor is left as it is.
    if (!m_visibleCells.empty())
        placeCursor(*m_visibleCells.back());
}

void FractionEquationView::layoutTwoRows()
{
    auto result = std::find_if(m_visibleCells.begin(), m_visibleCells.end(),
        [](const auto& cell) { return cell->kind().template is<Kind::ResultValueCase>(); });
    // An error in place of the result stands where the result would.
    if (result == m_visibleCells.end())
        result = std::find_if(m_visibleCells.begin(), m_visibleCells.end(),
            [](const auto& cell) { return cell->kind().template is<Kind::ResultErrorCase>(); });
    if (result == m_visibleCells.end()) {
        // Also covers an empty cell list, since no result can be found in it.
        layoutSingleLine();
        return;
    }
    const UIKit::EdgeInsets& padding = m_contentPadding;
    const double lineHeight = tallestCellHeight();
    double equationWidth = 0;
    double resultWidth = 0;
    for (const auto& cell : m_visibleCells)
        (isOnResultRow(*cell) ? resultWidth : equationWidth) += width(viewOf(*cell));
    // At least as wide as the view, so short rows still reach its right edge. With padding 8 on
    // each side in a view 320 wide, rows of 200 and 120 give 320, while a row of 400 gives 416.
    const double contentWidth
        = std::max(padding.left + std::max(equationWidth, resultWidth) + padding.right, bounds().width());
    // Room for one full line and a half-height line above it. A line height of 40 without padding
    // needs 60; in a view 50 high the result then starts at 20 and the items at 0.
    const double contentHeight = std::max(bounds().height(), lineHeight * 1.5 + padding.top + padding.bottom);
    const double resultTop = contentHeight - lineHeight - padding.bottom;

    // Both rows right to left from the right edge: the result (and an error beside it) full height,
    // the items half height directly above.
    double resultRight = contentWidth - padding.right;
    double equationRight = contentWidth - padding.right;
    // Going backwards puts the last cell of each row at the right edge and so keeps the reading
    // order. Each row has its own right edge that moves left by the width of every cell placed.
    for (auto cell = m_visibleCells.rbegin(); cell != m_visibleCells.rend(); ++cell) {
        UIKit::View& view = viewOf(**cell);
        const double cellWidth = width(view);
        if (isOnResultRow(**cell)) {
            setLeftTopWidthHeight(view, resultRight - cellWidth, resultTop, cellWidth, lineHeight);
            resultRight -= cellWidth;
        } else {
            setLeftTopWidthHeight(
                view, equationRight - cellWidth, resultTop - lineHeight * 0.5, cellWidth, lineHeight * 0.5);
            equationRight -= cellWidth;
        }
    }
    m_scrollView->setContentSize({ contentWidth, contentHeight });
    // The cursor follows the cell found above, even when an error cell stands to its right.
    placeCursor(**result);
}

void FractionEquationView::placeCursor(FractionEquationCellType& after)
{
    // Added on first use and then kept; later passes only move it.
    if (m_cursorView->superview() != m_scrollView)
        m_scrollView->addSubview(m_cursorView);
    EquationCursorView::startBlinking(m_cursorView);
    const UIKit::View& cell = viewOf(after);
    // Starts at the cell's right edge with the cell's height, so the cell must already have its
    // final frame.
    m_cursorView->setFrame({ right(cell), top(cell), 1, frameHeight(cell) });
}

void FractionEquationView::layoutAccessoryViews()
{
    for (const auto& accessory : m_visibleAccessoryViews) {
        // Accessories belong to items: found by the cell's item position, which is its place in the
        // shown cells unless empty slots were left out.
        auto* cell = accessory->index() ? shownCell(*accessory->index()) : nullptr;
        // The accessory's item has no shown cell, for example a placeholder left out of two rows;
        // its frame stays untouched.
        if (!cell)
            continue;
        UIKit::View& view = viewOf(*accessory);
        const UIKit::View& cellView = viewOf(*cell);
        // The size must be set before the position, because both alignments depend on it. For a
        // cell corner at (80, 20), a 10 by 10 accessory starts at (75, 15) when centred there and
        // at (70, 20) when its corner is aligned.
        setFrameSize(view, view.sizeThatFits(cellView.frame().size));
        if (accessory->alignment() == FractionEquationAccessoryAllignment::topRightCenter)
            view.setCenter({ right(cellView), top(cellView) });
        else
            setRightTop(view, right(cellView), top(cellView));
    }
}

CoreGraphics::Size FractionEquationView::sizeThatFits(CoreGraphics::Size size) const
{
    if (m_configuration.singleLine)
        return size;
    sizeCells({ size.width, 100 });
    const double limit = bounds().width();
    double top = 0;
    std::vector<UIKit::View*> line;
    double lineWidth = 0;
    // The line's cells left to right from 0, each centred in the line's height; gives that height.
    auto layOut = [](const std::vector<UIKit::View*>& cells, double lineTop) {
        double tallest = 0;
        for (auto* view : cells)
            tallest = std::max(tallest, height(*view));
        const double lineHeight = std::ceil(tallest);
        double x = 0;
        for (auto* view : cells) {
            // To the nearest whole point, halves away from zero.
            setLeftTop(*view, x, std::round(lineTop + (lineHeight - height(*view)) * 0.5));
            x += width(*view);
        }
        return lineHeight;
    };
    for (const auto& cell : m_visibleCells) {
        UIKit::View& view = viewOf(*cell);
        // A cell joins the line only while the line stays narrower than the view.
        if (lineWidth + width(view) < limit) {
            line.push_back(&view);
            lineWidth += width(view);
            continue;
        }
        // If the very first cell is already too wide, the line is still empty; it then adds no
        // height.
        top += layOut(line, top);
        line = { &view };
        lineWidth = width(view);
    }
    // The loop places a line only when the next one begins, so the last line is placed and counted
    // here. Without cells the height is 0.
    return { size.width, std::ceil(top + layOut(line, top)) };
}

} // namespace Abacor
