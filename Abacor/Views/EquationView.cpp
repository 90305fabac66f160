#include "Abacor/Views/EquationView.h"

#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Shared/FrameLayout.h"
#include "Abacor/Views/EquationViewCell.h"
#include "Abacor/Views/EquationViewCellPool.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/StringDrawing.h"
#include "Platform/UIKit/ViewCoding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace Abacor {

namespace {

using EquationViewCellPool::viewOf;

// Sizes the labels are measured in while the view has never been laid out narrower.
constexpr double unlimitedWidth = 10000;

} // namespace

std::shared_ptr<EquationView> EquationView::create(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded)
{
    auto view = std::shared_ptr<EquationView>(new EquationView(std::move(defaultCellClass), resizeLabelIfNeeded));
    setUp(view);
    return view;
}

std::shared_ptr<EquationView> EquationView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

EquationView::EquationView(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded)
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_defaultCellClass(std::move(defaultCellClass))
    , m_scrollView(UIKit::ScrollView::create())
    , m_resizeLabelIfNeeded(resizeLabelIfNeeded)
    , m_cursorView(EquationCursorView::create({ 0, 0, 2, 0 }))
{ }

void EquationView::setUp(const std::shared_ptr<EquationView>& view)
{
    view->m_scrollView->setInsetsLayoutMarginsFromSafeArea(false);
    view->addSubview(view->m_scrollView);
    EquationCursorView::startBlinking(view->m_cursorView);
    view->m_scrollView->addSubview(view->m_cursorView);
}

std::weak_ptr<EquationView> EquationView::weakSelf() const
{
    return std::static_pointer_cast<EquationView>(sharedView());
}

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
    return IdiomTools::device()->isPhone() || IdiomTools::splitScreen()->mode() != IdiomToolsSplitViewMode::full;
}

void EquationView::registerClass(EquationViewCellClass cellClass, QVCalculatorOperatorType type)
{
    m_registeredCellClasses.try_emplace(type, std::move(cellClass));
}

std::shared_ptr<EquationViewCellType> EquationView::dequeCell(QVCalculatorOperatorType type)
{
    if (auto cell = EquationViewCellPool::take(
            m_reusableCells, [type](const EquationViewCellType& pooled) { return pooled.operatorType() == type; }))
        return cell;

    auto registered = m_registeredCellClasses.find(type);
    const EquationViewCellClass& cellClass
        = registered != m_registeredCellClasses.end() ? registered->second : m_defaultCellClass;
    auto cell = cellClass(type, adaptiveFont());
    if (!cell)
        Swift::fatalError("The cell class made no cell for type " + std::to_string(static_cast<std::int64_t>(type)));
    UIKit::View& cellView = viewOf(*cell);
    auto tap = UIKit::TapGestureRecognizer::create();
    tap->addTarget(weakSelf().lock(), &EquationView::didSelectCell);
    cellView.addGestureRecognizer(tap);
    if (!m_longPressRecognizer) {
        m_longPressRecognizer = UIKit::LongPressGestureRecognizer::create();
        m_longPressRecognizer->addTarget(weakSelf().lock(), &EquationView::didLongPressEquationView);
        addGestureRecognizer(m_longPressRecognizer);
    }
    m_madeCells.insert(cell.get());
    return cell;
}

void EquationView::applyCursorHiding()
{
    m_cursorView->setHidden(!m_dataSource || m_dataSource->equationFinished() || !m_enableCursor);
}

void EquationView::setEnableCursor(bool enable)
{
    m_enableCursor = enable;
    applyCursorHiding();
}

void EquationView::setSelectedIndex(std::optional<AbacorIndex> index)
{
    m_selectedIndex = std::move(index);
    applyCursorHiding();
    setNeedsLayout();
}

void EquationView::setContentInset(const UIKit::EdgeInsets& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    m_scrollView->setScrollIndicatorInsets(inset);
    setNeedsLayout();
}

void EquationView::setDataSource(std::shared_ptr<EquationViewDataSourceType> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadData();
}

void EquationView::modifyDataSource(const std::function<void(std::shared_ptr<EquationViewDataSourceType>&)>& change)
{
    change(m_dataSource);
    reloadData();
}

void EquationView::reloadData()
{
    applyCursorHiding();
    EquationViewCellPool::detach(m_visibleCells, m_reusableCells);
    m_smallestFontSize = measureSmallestFontSize();
    attachCells();
    sizeCells();
    positionCells();
    layoutCursor();
}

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
        return UIKit::sizeWithAttributes(text, { { UIKit::AttributedStringKey::font(), font->withSize(size) } }).width;
    };
    double size = start;
    // Never below 1 point, whatever the scale factor allows.
    for (double measured = measure(size); measured > width && size > floor && size - 1 >= 1; measured = measure(size))
        size -= 1;
    return size;
}

double EquationView::measureSmallestFontSize() const
{
    if (!m_dataSource)
        return 0;
    double result = adaptiveFont()->pointSize();
    const double viewWidth = bounds().width();
    const double margin = 2 * frame().origin.x;
    // The last too-wide label in pool order decides, not the smallest size.
    for (const auto& cell : m_reusableCells) {
        const auto& label = cell->label();
        if (label && viewWidth < label->bounds().width() + margin)
            result = adjustedFontSize(*label);
    }
    return result;
}

void EquationView::attachCells()
{
    if (!m_dataSource)
        return;
    const std::int64_t count = m_dataSource->numberOfItems();
    const bool shrinking = shrinkingLabelsAllowed();
    std::shared_ptr<UIKit::Font> font;
    if (m_smallestFontSize && m_resizeLabelIfNeeded)
        font = UIKit::Font::systemFont(*m_smallestFontSize, UIKit::Font::Weight::regular);
    auto delegate = this->delegate();
    for (std::int64_t index = 0; index < count; ++index) {
        auto cell = m_dataSource->cell(index, *this);
        if (!std::dynamic_pointer_cast<EquationViewCell>(cell)) {
            // The walk ends here. A cell of ours goes back to the pool, so none is ever lost.
            if (cell && m_madeCells.contains(cell.get()))
                m_reusableCells.push_back(std::move(cell));
            break;
        }
        cell->label()->setAdjustsFontSizeToFitWidth(shrinking);
        if (font)
            cell->label()->setFont(font);
        EquationViewCellPool::show(cell, index, m_visibleCells, *m_scrollView, [&](EquationViewCellType& shown) {
            if (delegate)
                delegate->equationWillDisplay(*this, shown, index);
        });
    }
}

void EquationView::sizeCells()
{
    CoreGraphics::Size limit { unlimitedWidth, bounds().height() };
    if (shrinkingLabelsAllowed())
        limit = m_scrollView->bounds().size;
    for (const auto& cell : m_visibleCells) {
        UIKit::View& view = viewOf(*cell);
        CoreGraphics::Size fitting = view.sizeThatFits(limit);
        setWidthHeight(view, std::ceil(std::min(limit.width, fitting.width)),
            std::ceil(std::min(limit.height, fitting.height)));
    }
}

void EquationView::positionCells()
{
    const double height = bounds().height();
    double x = 0;
    for (const auto& cell : m_visibleCells) {
        UIKit::View& view = viewOf(*cell);
        setLeftTop(view, x, std::ceil((height - Abacor::height(view)) * 0.5));
        x += Abacor::width(view);
    }
    m_scrollView->setContentSize({ x, height });
    applyContentInset();
}

void EquationView::applyContentInset()
{
    // Short content is pushed to the right edge.
    double free = m_scrollView->bounds().width() - m_scrollView->contentSize().width;
    m_scrollView->setContentInset({ 0, std::max(m_contentInset.left, free), 0, m_contentInset.right });
}

void EquationView::layoutCursor()
{
    UIKit::View& cursor = *m_cursorView;
    setWidthHeight(cursor, m_cursorViewDefaultSize.width, m_cursorViewDefaultSize.height);
    cursor.setCenter({ cursor.center().x, bounds().height() * 0.5 });
    const double halfWidth = Abacor::width(cursor) / 2;
    if (m_selectedIndex && m_selectedIndex->itemIndex() < static_cast<std::int64_t>(m_visibleCells.size())) {
        auto& cell = *m_visibleCells[static_cast<std::size_t>(m_selectedIndex->itemIndex())];
        UIKit::View& cellView = viewOf(cell);
        if (cell.cursorShouldFillView()) {
            cursor.setFrame(cellView.frame());
        } else {
            cellView.layoutIfNeeded();
            setHorizontalCenter(
                cursor, Abacor::left(cellView) + cell.cursorOrigin(m_selectedIndex->offset()).x + halfWidth);
        }
        return;
    }
    setHorizontalCenter(cursor, m_scrollView->contentSize().width - halfWidth);
}

void EquationView::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    m_scrollView->setFrame(bounds());
    if (bounds().height() != m_previousHeight) {
        m_previousHeight = bounds().height();
        sizeCells();
        positionCells();
    }
    applyContentInset();
    layoutCursor();
}

std::shared_ptr<EquationViewCellType> EquationView::cell(std::int64_t index) const
{
    return EquationViewCellPool::shownAt(m_visibleCells, index);
}

void EquationView::scrollToLastInput(bool animated)
{
    m_scrollView->setContentOffset({ m_scrollView->contentSize().width - m_scrollView->bounds().width(),
                                       m_scrollView->contentOffset().y },
        animated);
}

void EquationView::didSelectCell(UIKit::GestureRecognizer& recognizer)
{
    if (!m_dataSource)
        return;
    auto view = recognizer.view();
    auto* cell = dynamic_cast<EquationViewCellType*>(view.get());
    if (!cell || !cell->index())
        return;
    const std::int64_t cellIndex = *cell->index();
    std::int64_t item;
    std::int64_t offset;
    if (m_dataSource->isIndexOutsideEquation(cellIndex)) {
        // A tap on "=" or the result puts the cursor at the end of the last item.
        item = m_dataSource->numberOfItems() - m_dataSource->extraNonEquationCellsAddedAtTheEnd() - 1;
        if (item < 0 || item >= static_cast<std::int64_t>(m_visibleCells.size()))
            return;
        offset = std::max<std::int64_t>(m_visibleCells[static_cast<std::size_t>(item)]->selectableIndices() - 1, 0);
    } else {
        item = std::max<std::int64_t>(cellIndex, 0);
        offset = std::max<std::int64_t>(cell->cursorIndex(recognizer.location(view.get())), 0);
    }
    if (auto delegate = this->delegate())
        delegate->equationDidSelect(*this, AbacorIndex(item, offset));
}

void EquationView::didLongPressEquationView(UIKit::GestureRecognizer& recognizer)
{
    if (auto delegate = this->delegate())
        if (auto* longPress = dynamic_cast<UIKit::LongPressGestureRecognizer*>(&recognizer))
            delegate->equationDidLongPress(*longPress);
    Foundation::NotificationCenter::defaultCenter().post(std::string(equationViewLongPressNotificationName));
}

} // namespace Abacor
