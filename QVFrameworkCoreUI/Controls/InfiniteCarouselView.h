#pragma once

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Swift/Diagnostics.h"
#include "Platform/UIKit/Controls/PageControl.h"
#include "Platform/UIKit/Scrolling/CollectionView.h"
#include "Platform/UIKit/Views/ViewCoding.h"
#include "QVFrameworkCoreLogic/Dispatch/GlobalFunctions.h"
#include "QVFrameworkCoreUI/Views/UIViewTools.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace QVFrameworkCoreUI {

namespace InfiniteCarouselViewFile {
inline constexpr std::string_view fileText = "QVFrameworkCoreUI/InfiniteCarouselView";
}

// A cell that shows one item: a collection-view cell class with an item (read and write), made by
// Cell::create() and registered under Cell::reuseIdentifier.
template<class Cell>
concept InfiniteCarouselViewCellType = std::derived_from<Cell, UIKit::CollectionViewCell> && requires(
    Cell& cell, const Cell& shown, std::optional<typename Cell::ItemType> item)
{
    {
        shown.item()
        } -> std::convertible_to<std::optional<typename Cell::ItemType>>;
    cell.setItem(item);
    {
        Cell::reuseIdentifier
        } -> std::convertible_to<std::string_view>;
    {
        Cell::create()
        } -> std::convertible_to<std::shared_ptr<UIKit::CollectionViewCell>>;
};

// Told of taps and of the page that became current (class instances; held weakly).
template<class Item> class InfiniteCarouselViewDelegate {
public:
    virtual ~InfiniteCarouselViewDelegate() = default;
    // infiniteCarouselView(didSelect:): the tapped cell's item.
    virtual void infiniteCarouselViewDidSelect(const std::optional<Item>& item) = 0;
    // infiniteCarouselView(didShow:): the item of the page that became current.
    virtual void infiniteCarouselViewDidShow(const Item& item) = 0;

protected:
    InfiniteCarouselViewDelegate() = default;
};

template<class Item, InfiniteCarouselViewCellType Cell> class InfiniteCarouselView;

// What a data source reports when it clamps an itemPadding past the most it takes.
struct InfiniteCarouselPaddingReport {
    std::int64_t requested = 0;
    std::int64_t used = 0;
};

// The carousel's cells: the items padded on both sides with `itemPadding` repeated copies, so cell r
// shows item positiveModulo(r - padding, count). Made only with its items. The collection view
// holds it weakly: the host keeps it.
template<class Item, class Cell>
class InfiniteCarouselViewDataSource : public UIKit::CollectionViewDataSource {
public:
    explicit InfiniteCarouselViewDataSource(std::vector<Item> items)
        : m_items(std::move(items))
    { }
    static std::shared_ptr<InfiniteCarouselViewDataSource> create(std::vector<Item> items)
    {
        return std::make_shared<InfiniteCarouselViewDataSource>(std::move(items));
    }

    const std::vector<Item>& items() const noexcept { return m_items; }
    void setItems(std::vector<Item> items) { m_items = std::move(items); }
    // The most copies on each side. The wrap-around jump keeps the offset within a page of the real
    // items, so only the copies next to them are ever on screen: those a view shows at once. A
    // million is far past any view's width in cells (170 million points at the default step) and
    // keeps every cell count and position exact.
    static constexpr std::int64_t maximumItemPadding = 1'000'000;

    std::int64_t itemPadding() const noexcept { return m_itemPadding; }
    // A padding below 0 is 0 (no copies), never a negative cell count; one past maximumItemPadding
    // is that, with a report (an InfiniteCarouselPaddingReport).
    void setItemPadding(std::int64_t padding)
    {
        m_itemPadding = std::clamp<std::int64_t>(padding, 0, maximumItemPadding);
        if (padding > maximumItemPadding) {
            InfiniteCarouselPaddingReport report { padding, maximumItemPadding };
            std::string text = "warning: " + std::string(InfiniteCarouselViewFile::fileText)
                + ": itemPadding " + std::to_string(padding) + " is more than a view shows; clamped to "
                + std::to_string(maximumItemPadding);
            Swift::report({ std::move(text), report });
        }
    }
    std::int64_t count() const noexcept { return static_cast<std::int64_t>(m_items.size()); }

    std::optional<std::int64_t> numberOfSectionsInCollectionView(UIKit::CollectionView&) override
    {
        return 1;
    }
    std::int64_t collectionViewNumberOfItemsInSection(UIKit::CollectionView&, std::int64_t) override
    {
        return m_items.empty() ? 0 : count() + 2 * m_itemPadding;
    }
    std::shared_ptr<UIKit::CollectionViewCell> collectionViewCellForItemAt(
        UIKit::CollectionView& collectionView, Foundation::IndexPath indexPath) override
    {
        auto dequeued = std::dynamic_pointer_cast<UIKit::CollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(
                std::string(Cell::reuseIdentifier), indexPath));
        auto cell = std::dynamic_pointer_cast<Cell>(dequeued);
        if (!cell || m_items.empty())
            return dequeued;
        cell->setItem(m_items[static_cast<std::size_t>(
            QVFrameworkCoreLogic::positiveModulo<std::int64_t>(indexPath.item - m_itemPadding, count()))]);
        return cell;
    }

private:
    std::vector<Item> m_items;
    std::int64_t m_itemPadding = 4;
};

// The collection view's delegate (and so its scroll view's), internal to the carousel: the
// wrap-around jump, the page dots following a drag, the snapping of a lifted drag to a page, taps,
// and the scroll events passed on to the carousel's scroll-view delegate. Holds the carousel and
// that delegate weakly.
template<class Item, class Cell>
class InfiniteCarouselViewCollectionViewDelegate : public UIKit::CollectionViewDelegate {
public:
    using Carousel = InfiniteCarouselView<Item, Cell>;

    explicit InfiniteCarouselViewCollectionViewDelegate(std::weak_ptr<Carousel> carouselView)
        : m_carouselView(std::move(carouselView))
    { }

    std::shared_ptr<Carousel> carouselView() const { return m_carouselView.lock(); }
    std::shared_ptr<UIKit::ScrollViewDelegate> scrollViewDelegate() const
    {
        return m_scrollViewDelegate.lock();
    }
    void setScrollViewDelegate(std::weak_ptr<UIKit::ScrollViewDelegate> delegate)
    {
        m_scrollViewDelegate = std::move(delegate);
    }

    std::int64_t pageIndex(const UIKit::ScrollView& scrollView) const
    {
        return pageIndex(scrollView.contentOffset().x);
    }
    // 0 without the carousel, its data source or items, or with a step of 0 or less.
    std::int64_t pageIndex(CoreGraphics::Float offset) const
    {
        auto carousel = carouselView();
        auto source = carousel ? carousel->dataSource() : nullptr;
        CoreGraphics::Float step = carousel ? carousel->pageWidth() : 0;
        if (!source || source->count() == 0 || !(step > 0))
            return 0;
        auto cell = static_cast<std::int64_t>(std::round(offset / step));
        return QVFrameworkCoreLogic::positiveModulo<std::int64_t>(
            cell - source->itemPadding(), source->count());
    }

    void collectionViewDidSelectItemAt(
        UIKit::CollectionView& collectionView, Foundation::IndexPath indexPath) override
    {
        auto cell = std::dynamic_pointer_cast<Cell>(collectionView.cellForItemAtIndexPath(indexPath));
        if (!cell)
            return;
        auto carousel = carouselView();
        auto delegate = carousel ? carousel->delegate() : nullptr;
        if (delegate)
            delegate->infiniteCarouselViewDidSelect(cell->item());
    }

    void scrollViewDidScroll(UIKit::ScrollView& scrollView) override
    {
        auto carousel = carouselView();
        auto source = carousel ? carousel->dataSource() : nullptr;
        if (!source)
            return;
        CoreGraphics::Float step = carousel->pageWidth();
        std::int64_t count = source->count();
        if (count > 0 && step > 0) {
            if (scrollView.panGestureRecognizer()->state() == UIKit::GestureRecognizerState::changed)
                carousel->pageIndicator()->setCurrentPage(pageIndex(scrollView));
            auto padding = static_cast<CoreGraphics::Float>(source->itemPadding());
            auto items = static_cast<CoreGraphics::Float>(count);
            CoreGraphics::Point offset = scrollView.contentOffset();
            // Both targets show the item of the position passed, so the jump is not seen.
            if (offset.x >= step * (items + padding))
                scrollView.setContentOffset({ step * padding, offset.y });
            else if (offset.x < step * (padding - 1))
                scrollView.setContentOffset({ step * (items + padding - 1), offset.y });
        }
        if (auto forward = scrollViewDelegate())
            forward->scrollViewDidScroll(scrollView);
    }

    void scrollViewWillEndDragging(UIKit::ScrollView& scrollView, CoreGraphics::Point velocity,
        CoreGraphics::Point& targetContentOffset) override
    {
        auto carousel = carouselView();
        auto source = carousel ? carousel->dataSource() : nullptr;
        CoreGraphics::Float step = carousel ? carousel->pageWidth() : 0;
        if (!carousel || !(step > 0) || (source && source->count() == 0))
            return;
        CoreGraphics::Float pages = scrollView.contentOffset().x / step;
        auto page = static_cast<std::int64_t>(std::trunc(pages));
        if (velocity.x > 0)
            page += 1;
        else if (velocity.x < 0)
            page = std::max<std::int64_t>(page, 0);
        else if (pages - std::trunc(pages) > 0.5)
            page += 1;
        targetContentOffset = { step * static_cast<CoreGraphics::Float>(page), 0 };
        if (source)
            carousel->set(QVFrameworkCoreLogic::positiveModulo<std::int64_t>(
                              page - source->itemPadding(), source->count()),
                false);
    }

    void scrollViewWillBeginDragging(UIKit::ScrollView& scrollView) override
    {
        if (auto forward = scrollViewDelegate())
            forward->scrollViewWillBeginDragging(scrollView);
    }
    void scrollViewDidEndDragging(UIKit::ScrollView& scrollView, bool willDecelerate) override
    {
        if (auto forward = scrollViewDelegate())
            forward->scrollViewDidEndDragging(scrollView, willDecelerate);
    }
    void scrollViewWillBeginDecelerating(UIKit::ScrollView& scrollView) override
    {
        if (auto forward = scrollViewDelegate())
            forward->scrollViewWillBeginDecelerating(scrollView);
    }
    void scrollViewDidEndDecelerating(UIKit::ScrollView& scrollView) override
    {
        if (auto forward = scrollViewDelegate())
            forward->scrollViewDidEndDecelerating(scrollView);
    }
    void scrollViewDidEndScrollingAnimation(UIKit::ScrollView& scrollView) override
    {
        if (auto forward = scrollViewDelegate())
            forward->scrollViewDidEndScrollingAnimation(scrollView);
    }

private:
    std::weak_ptr<Carousel> m_carouselView;
    std::weak_ptr<UIKit::ScrollViewDelegate> m_scrollViewDelegate;
};

// A horizontal, paging carousel of equal items that scrolls endlessly both ways, with page dots
// below the items. Page p is cell p + padding, centred when the offset is step x (p + padding),
// step being itemSize.width + itemOffset. An empty item list or a step of 0 or less makes scrolling,
// dragging and goToNextPage do nothing. Main thread only; every entry reports a call from elsewhere
// ("QVFrameworkCoreUI/InfiniteCarouselView").
template<class Item, InfiniteCarouselViewCellType Cell> class InfiniteCarouselView : public UIKit::View {
public:
    using DataSource = InfiniteCarouselViewDataSource<Item, Cell>;
    using CollectionViewDelegate = InfiniteCarouselViewCollectionViewDelegate<Item, Cell>;
    using Delegate = InfiniteCarouselViewDelegate<Item>;

    static std::shared_ptr<InfiniteCarouselView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero())
    {
        check();
        auto carousel = std::shared_ptr<InfiniteCarouselView>(new InfiniteCarouselView(frame));
        carousel->setUp();
        return carousel;
    }
    // Not offered: stops with "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<InfiniteCarouselView> initWithCoder(Foundation::KeyedUnarchiver&)
    {
        UIKit::initWithCoderNotImplemented();
    }

    const std::shared_ptr<UIKit::CollectionView>& collectionView() const noexcept { return m_collectionView; }
    const std::shared_ptr<UIKit::PageControl>& pageIndicator() const noexcept { return m_pageIndicator; }

    std::shared_ptr<Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate)
    {
        check();
        m_delegate = std::move(delegate);
    }
    // Forwarded to the collection-view delegate; nothing without one.
    std::shared_ptr<UIKit::ScrollViewDelegate> scrollViewDelegate() const
    {
        check();
        return m_collectionViewDelegate ? m_collectionViewDelegate->scrollViewDelegate() : nullptr;
    }
    void setScrollViewDelegate(std::weak_ptr<UIKit::ScrollViewDelegate> delegate)
    {
        check();
        if (m_collectionViewDelegate)
            m_collectionViewDelegate->setScrollViewDelegate(std::move(delegate));
    }
    CoreGraphics::Float pageIndicatorScale() const noexcept { return m_pageIndicatorScale; }
    void setPageIndicatorScale(CoreGraphics::Float scale) noexcept { m_pageIndicatorScale = scale; }
    CoreGraphics::Float pageIndicatorBottomOffset() const noexcept { return m_pageIndicatorBottomOffset; }
    void setPageIndicatorBottomOffset(CoreGraphics::Float offset) noexcept
    {
        m_pageIndicatorBottomOffset = offset;
    }

    // The collection view's data source when it is one of this carousel's kind.
    std::shared_ptr<DataSource> dataSource() const
    {
        return std::dynamic_pointer_cast<DataSource>(m_collectionView->dataSource());
    }
    // Held weakly (the host keeps it). Reloads, sets the page count, then shows page 0.
    void setDataSource(const std::shared_ptr<DataSource>& source)
    {
        check();
        m_collectionView->setDataSource(source);
        m_collectionView->reloadData();
        if (source)
            m_pageIndicator->setNumberOfPages(source->count());
        m_currentPageIndex.reset();
        set(0, true);
        setNeedsLayout();
    }
    // Reloads the cells and scrolls back to the current page; the page count is not updated.
    void reloadData()
    {
        check();
        m_collectionView->reloadData();
        if (m_currentPageIndex)
            scroll(*m_currentPageIndex);
    }

    CoreGraphics::Size itemSize() const noexcept { return m_itemSize; }
    void setItemSize(CoreGraphics::Size size)
    {
        check();
        if (size == m_itemSize)
            return;
        m_itemSize = size;
        setNeedsLayout();
    }
    CoreGraphics::Float itemOffset() const noexcept { return m_itemOffset; }
    void setItemOffset(CoreGraphics::Float offset)
    {
        check();
        if (offset == m_itemOffset)
            return;
        m_itemOffset = offset;
        setNeedsLayout();
    }
    // The page dots' current page.
    std::int64_t pageIndex() const { return m_pageIndicator->currentPage(); }
    std::optional<std::int64_t> currentPageIndex() const noexcept { return m_currentPageIndex; }

    // One step on from the current offset; the dots follow, the current page and the delegate do not.
    void goToNextPage(bool animated)
    {
        check();
        auto source = dataSource();
        if (!(pageWidth() > 0) || !source || source->count() == 0)
            return;
        CoreGraphics::Point offset = m_collectionView->contentOffset();
        CoreGraphics::Float next = offset.x + pageWidth();
        m_collectionView->setContentOffset({ next, offset.y }, animated);
        if (m_collectionViewDelegate)
            m_pageIndicator->setCurrentPage(m_collectionViewDelegate->pageIndex(next));
    }
    // set(pageIndex:scroll:): the index is clamped to the pages (0 to the page count - 1, 0 without
    // pages); nothing when that page is current already; else it becomes current, the dots follow,
    // the offset moves there when asked, and the delegate is told of that page's item.
    void set(std::int64_t pageIndex, bool scroll)
    {
        check();
        std::int64_t page = std::clamp<std::int64_t>(
            pageIndex, 0, std::max<std::int64_t>(m_pageIndicator->numberOfPages() - 1, 0));
        if (m_currentPageIndex && *m_currentPageIndex == page)
            return;
        m_currentPageIndex = page;
        m_pageIndicator->setCurrentPage(page);
        if (scroll)
            this->scroll(page);
        if (auto item = this->item(page)) {
            if (auto current = delegate())
                current->infiniteCarouselViewDidShow(*item);
        }
    }

    std::shared_ptr<UIKit::Color> pageIndicatorDefaultColor() const
    {
        return m_pageIndicator->pageIndicatorTintColor();
    }
    void setPageIndicatorDefaultColor(std::shared_ptr<UIKit::Color> color)
    {
        check();
        m_pageIndicator->setPageIndicatorTintColor(std::move(color));
    }
    std::shared_ptr<UIKit::Color> pageIndicatorCurrentColor() const
    {
        return m_pageIndicator->currentPageIndicatorTintColor();
    }
    void setPageIndicatorCurrentColor(std::shared_ptr<UIKit::Color> color)
    {
        check();
        m_pageIndicator->setCurrentPageIndicatorTintColor(std::move(color));
    }
    // The collection view's content offset x (y kept).
    void setOffset(CoreGraphics::Float x)
    {
        check();
        m_collectionView->setContentOffset({ x, m_collectionView->contentOffset().y });
    }

    // The distance between the starts of two cells, and one page's scroll.
    CoreGraphics::Float pageWidth() const noexcept { return m_itemSize.width + m_itemOffset; }

    void layoutSubviews() override
    {
        UIKit::View::layoutSubviews();
        std::int64_t remembered = m_pageIndicator->currentPage();
        updateCollectionViewLayout();
        auto frame = m_collectionView->frame();
        m_collectionView->setFrame({ frame.origin, { bounds().width(), m_itemSize.height } });
        m_pageIndicator->sizeToFit();
        m_pageIndicator->setTransform(
            CoreGraphics::AffineTransform::makeScale(m_pageIndicatorScale, m_pageIndicatorScale));
        CoreGraphics::Float height = bounds().height();
        CoreGraphics::Float indicatorHeight = m_pageIndicator->frame().height();
        m_pageIndicator->setCenter({ m_pageIndicator->center().x,
            m_itemSize.height + (height - m_itemSize.height) * 0.5 - indicatorHeight
                - m_pageIndicatorBottomOffset + indicatorHeight * 0.5 });
        setFrameToScreenScaledPoints(*m_pageIndicator);
        m_pageIndicator->setCenter({ m_collectionView->bounds().width() * 0.5, m_pageIndicator->center().y });
        scroll(remembered);
    }

protected:
    explicit InfiniteCarouselView(CoreGraphics::Rect frame)
        : UIKit::View(frame)
        , m_collectionView(UIKit::CollectionView::create(CoreGraphics::Rect::zero()))
        , m_pageIndicator(UIKit::PageControl::create())
    { }

private:
    static void check() { Dispatch::MainActor::checkIsolated(InfiniteCarouselViewFile::fileText); }

    void setUp()
    {
        m_collectionViewDelegate = std::make_shared<CollectionViewDelegate>(
            std::static_pointer_cast<InfiniteCarouselView>(sharedView()));
        m_collectionView->setFrame(bounds());
        m_collectionView->setAutoresizingMask(
            UIKit::AutoresizingMask::flexibleWidth | UIKit::AutoresizingMask::flexibleHeight);
        m_collectionView->setDecelerationRate(UIKit::ScrollView::decelerationRateFast);
        m_collectionView->setDelegate(m_collectionViewDelegate);
        m_collectionView->setDataSource(dataSource());
        m_collectionView->setBackgroundColor(UIKit::Color::create(0, 0, 0, 0));
        m_collectionView->setShowsHorizontalScrollIndicator(false);
        m_collectionView->setShowsVerticalScrollIndicator(false);
        m_collectionView->template registerClass<Cell>(std::string(Cell::reuseIdentifier));
        addSubview(m_collectionView);
        addSubview(m_pageIndicator);
    }

    void scroll(std::int64_t page)
    {
        auto source = dataSource();
        std::int64_t padding = source ? source->itemPadding() : 0;
        auto area = m_collectionView->bounds();
        m_collectionView->setBounds(
            { { pageWidth() * static_cast<CoreGraphics::Float>(page + padding), 0 }, area.size });
    }

    std::int64_t itemIndex(std::int64_t page) const
    {
        return QVFrameworkCoreLogic::positiveModulo<std::int64_t>(page, dataSource()->count());
    }

    std::optional<Item> item(std::int64_t page) const
    {
        auto source = dataSource();
        if (!source || source->items().empty())
            return std::nullopt;
        return source->items()[static_cast<std::size_t>(itemIndex(page))];
    }

    void updateCollectionViewLayout()
    {
        auto layout = std::make_shared<UIKit::CollectionViewFlowLayout>();
        layout->scrollDirection = UIKit::CollectionViewScrollDirection::horizontal;
        layout->itemSize = m_itemSize;
        layout->minimumInteritemSpacing = m_itemOffset;
        layout->minimumLineSpacing = m_itemOffset;
        CoreGraphics::Float width = m_collectionView->bounds().width();
        layout->sectionInset
            = { 0, (width - m_itemSize.width - m_itemOffset) * 0.5 + m_itemOffset * 0.5, 0, 0 };
        m_collectionView->setCollectionViewLayout(std::move(layout));
    }

    std::shared_ptr<UIKit::CollectionView> m_collectionView;
    std::shared_ptr<UIKit::PageControl> m_pageIndicator;
    std::shared_ptr<CollectionViewDelegate> m_collectionViewDelegate;
    std::weak_ptr<Delegate> m_delegate;
    CoreGraphics::Float m_pageIndicatorScale = 1;
    CoreGraphics::Float m_pageIndicatorBottomOffset = 0;
    CoreGraphics::Size m_itemSize { 150, 150 };
    CoreGraphics::Float m_itemOffset = 20;
    std::optional<std::int64_t> m_currentPageIndex;
};

} // namespace QVFrameworkCoreUI
