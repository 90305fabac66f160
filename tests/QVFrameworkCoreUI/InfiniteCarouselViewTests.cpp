/*
 * Puts a carousel in a window and checks how cells, offsets and pages map onto one another. The
 * data source repeats its items on both sides as padding, so page p sits at cell p + padding and
 * at offset step * (p + padding). Two page numbers are kept apart: pageIndex() follows the scroll
 * position and feeds the dots, while currentPageIndex() is the page that has been settled on or
 * set, and the one reported to the carousel's delegate. Tests move the carousel by offset, touch
 * or call, or question its collection view delegate directly, and start with page 0 already
 * reported.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/DiagnosticsCapture.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Controls/InfiniteCarouselView.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using CoreGraphics::Point;

namespace {

// A cell that only remembers its item, so a test can read back what the data source put in it. The
// item is empty until setItem is called.
class NumberCell : public UIKit::CollectionViewCell {
public:
    using ItemType = int;
    static constexpr std::string_view reuseIdentifier = "NumberCell";
    // The constructor is private, which std::make_shared could not reach, so the pointer is built
    // from a plain new.
    static std::shared_ptr<NumberCell> create() { return std::shared_ptr<NumberCell>(new NumberCell()); }
    std::optional<int> item() const { return m_item; }
    void setItem(std::optional<int> item) { m_item = item; }

private:
    NumberCell()
        : UIKit::CollectionViewCell(CoreGraphics::Rect::zero())
    { }
    std::optional<int> m_item;
};

using Carousel = QVFrameworkCoreUI::InfiniteCarouselView<int, NumberCell>;
using CarouselSource = QVFrameworkCoreUI::InfiniteCarouselViewDataSource<int, NumberCell>;
using CollectionDelegate = QVFrameworkCoreUI::InfiniteCarouselViewCollectionViewDelegate<int, NumberCell>;

// A 400 x 200 carousel of the items 10, 11, 12 (step 170, padding 4), in a window, recording what its
// delegate hears.
class Carousels : public ::testing::Test, public QVFrameworkCoreUI::InfiniteCarouselViewDelegate<int> {
protected:
    void SetUp() override
    {
        window->addSubview(carousel);
        window->makeKeyAndVisible();
        // The aliasing constructor makes a shared pointer to the fixture that shares ownership of
        // self only. GoogleTest owns the fixture, and dropping the last reference frees the int
        // and never deletes the fixture. The delegate is set before the data source because
        // setting the source already reports page 0, which a later delegate would miss.
        carousel->setDelegate(std::shared_ptr<InfiniteCarouselViewDelegate<int>>(self, this));
        carousel->setDataSource(source);
        carousel->layoutIfNeeded();
    }
    // Work still queued on the main loop runs here, while the window, the carousel and the
    // recording vectors exist.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    void infiniteCarouselViewDidSelect(const std::optional<int>& item) override { selected.push_back(item); }
    void infiniteCarouselViewDidShow(const int& item) override { shown.push_back(item); }
    CollectionDelegate& collectionDelegate()
    {
        // The reference cast throws std::bad_cast if the collection view has some other delegate,
        // so a test cannot go on with the wrong object.
        return dynamic_cast<CollectionDelegate&>(*carousel->collectionView()->delegate());
    }
    CoreGraphics::Float offset() const { return carousel->collectionView()->contentOffset().x; }

    // Declared first, so the clock exists before the views are made and is destroyed after them.
    Testing::FakeClock clock;
    std::shared_ptr<int> self = std::make_shared<int>();
    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 200 });
    std::shared_ptr<Carousel> carousel = Carousel::create({ 0, 0, 400, 200 });
    std::shared_ptr<CarouselSource> source = CarouselSource::create({ 10, 11, 12 });
    std::vector<std::optional<int>> selected;
    std::vector<int> shown;
};

TEST_F(Carousels, CellsShowTheItemsPaddedOnBothSidesAndPagesAreCentred)
{
    auto& collection = *carousel->collectionView();
    // Three items and four padding cells on each side: 3 + 2 * 4 = 11. The assertion stops the
    // test before the loop asks for rows that might not exist.
    ASSERT_EQ(collection.numberOfItemsInSection(0), 11);
    std::vector<std::optional<int>> items;
    // The data source is asked directly, so rows outside the window are covered too. Row r shows
    // item (r - 4) modulo 3: row 0 gives -4, which wraps to 2 and so to item 12, and row 4 is the
    // first real cell, item 10.
    for (std::int64_t r = 0; r < 11; ++r)
        items.push_back(
            std::dynamic_pointer_cast<NumberCell>(source->collectionViewCellForItemAt(collection, { 0, r }))
                ->item());
    EXPECT_EQ(items, (std::vector<std::optional<int>> { 12, 10, 11, 12, 10, 11, 12, 10, 11, 12, 10 }));

    // The inset that centres the first cell: (400 - 150) / 2 = 125.
    EXPECT_EQ(collection.collectionViewLayout()->sectionInset.left, 125);
    for (std::int64_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Cell r has its middle at 125 + 170 * r + 75, so at offset 170 * r it is 200 points into
        // the view, half of 400.
        carousel->setOffset(170.0 * static_cast<double>(page + 4));
        EXPECT_EQ(collection.frameForItemAtIndexPath({ 0, page + 4 }).midX() - offset(), 200) << "centred";
    }
    EXPECT_EQ(shown, (std::vector<int> { 10 })) << "a new data source shows page 0";
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    EXPECT_EQ(carousel->pageIndicator()->numberOfPages(), 3);
    // Its bottom edge half-way down the 50 points below the items.
    EXPECT_EQ(carousel->pageIndicator()->center(), (Point { 200, 162 }));
    // Neither setter is followed by a check until a layout pass has been forced, since the
    // indicator is placed during layout. Doubling the scale takes its height from 26 to 52.
    carousel->setPageIndicatorScale(2);
    carousel->setPageIndicatorBottomOffset(5);
    carousel->setNeedsLayout();
    carousel->layoutIfNeeded();
    EXPECT_EQ(carousel->pageIndicator()->frame().height(), 52);
    EXPECT_EQ(carousel->pageIndicator()->center(), (Point { 200, 144 })) << "150 + 25 - 52 - 5 + 26";
}

TEST_F(Carousels, ScrollingIntoThePaddingJumpsBackByWholeItems)
{
    struct Case {
        CoreGraphics::Float to;
        CoreGraphics::Float landed;
    };
    // Pages 0 to 2 rest at 680, 850 and 1020. From 1190 on, where the copy of page 0 after the
    // last page rests, the carousel lands on page 0. Below 510, where the copy of page 2 before
    // page 0 rests, it lands on page 2. The bounds differ: 1190 itself jumps but 510 itself stays.
    // The landing is the page's resting offset, so the extra 60 points of 1250 are dropped.
    const Case cases[]
        = { { 1190, 680 }, { 1250, 680 }, { 1189, 1189 }, { 505, 1020 }, { 510, 510 }, { 0, 1020 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        carousel->setOffset(c.to);
        EXPECT_EQ(offset(), c.landed);
    }
}

TEST_F(Carousels, ALiftedDragSnapsToAPageByItsVelocity)
{
    struct Case {
        CoreGraphics::Float at;
        CoreGraphics::Float velocity;
        CoreGraphics::Float target;
        std::int64_t page;
    };
    // The offset divided by the step gives a fractional cell: 760 / 170 is about 4.47 and 790 /
    // 170 about 4.65. Without velocity it rounds to the nearest cell, 4 or 5. A positive velocity
    // takes the next cell up and a negative one the next down, however near the other is.
    const Case cases[] = {
        { 760, 0, 680, 0 }, { 760, 0.5, 850, 1 }, { 790, 0, 850, 1 }, { 790, -0.5, 680, 0 },
        { 1100, 0.5, 1190, 0 }, // c = 6, one on: the padding copy of page 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        carousel->setOffset(c.at);
        // Passed by reference: the delegate overwrites the proposed resting point with the snapped
        // one.
        Point target { c.at, 0 };
        collectionDelegate().scrollViewWillEndDragging(
            *carousel->collectionView(), { c.velocity, 0 }, target);
        EXPECT_EQ(target, (Point { c.target, 0 }));
        EXPECT_EQ(carousel->currentPageIndex(), c.page);
        EXPECT_EQ(carousel->pageIndex(), c.page);
    }

    // A finger dragging 100 points left from page 0: the dots follow, and on lifting it settles on page 1.
    carousel->setOffset(680);
    // The touches go through the window, so this part covers real gesture handling where the cases
    // above called the delegate directly. After the moves the offset is 680 + 100 = 780, and 780 /
    // 170 is about 4.59, which rounds to cell 5, page 1.
    UIKit::TouchSequence touch { window };
    touch.began({ 300, 75 });
    touch.moved({ 250, 75 });
    touch.moved({ 200, 75 });
    EXPECT_EQ(offset(), 780);
    EXPECT_EQ(carousel->pageIndex(), 1) << "the dots follow the drag";
    shown.clear();
    touch.ended();
    // Settling from 780 to 850 is animated, so the fake clock has to move on before the final
    // offset can be read.
    clock.advanceSeconds(0.31);
    EXPECT_EQ(offset(), 850);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_EQ(shown, (std::vector<int> { 11 }));
}

TEST_F(Carousels, NextPageMovesTheDotsOnlyAndSettingAPageTellsOnce)
{
    shown.clear();
    // Going to the next page scrolls one step, 680 to 850, and leaves the current page alone, so
    // nothing is reported.
    carousel->goToNextPage(false);
    EXPECT_EQ(offset(), 850);
    EXPECT_EQ(carousel->pageIndex(), 1);
    EXPECT_EQ(carousel->currentPageIndex(), 0);
    EXPECT_TRUE(shown.empty());

    // The second argument says whether to scroll to the page. The repeated call finds page 2
    // already current and reports nothing.
    carousel->set(2, false);
    carousel->set(2, false);
    EXPECT_EQ(shown, (std::vector<int> { 12 }));
    EXPECT_EQ(offset(), 850) << "not scrolled";
    carousel->set(1, true);
    EXPECT_EQ(offset(), 850);

    // The collection view is laid out at its present offset before a cell in it is selected. Cell
    // 5 is item (5 - 4) = 1, which is 11: a selection is reported as an item and not as a cell
    // index.
    carousel->collectionView()->layoutIfNeeded();
    carousel->collectionView()->userSelectItemAtIndexPath({ 0, 5 });
    EXPECT_EQ(selected, (std::vector<std::optional<int>> { 11 }));

    // Clears any pending layout first; otherwise needsLayout() could be true for a reason other
    // than the size.
    carousel->setNeedsLayout();
    carousel->layoutIfNeeded();
    carousel->setItemSize({ 150, 150 });
    EXPECT_FALSE(carousel->needsLayout()) << "the same size asks for no layout";
    carousel->setItemSize({ 100, 150 });
    EXPECT_TRUE(carousel->needsLayout());
}

TEST_F(Carousels, AnEmptyListOrANullStepDoesNothing)
{
    auto empty = CarouselSource::create({});
    shown.clear();
    // With no items there is no page 0 to report and no padding is added, as there is nothing to
    // copy. The page arithmetic must not take a remainder by the item count, which is zero here.
    carousel->setDataSource(empty);
    EXPECT_EQ(carousel->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(shown.empty());
    CoreGraphics::Float before = offset();
    carousel->goToNextPage(false);
    EXPECT_EQ(offset(), before);
    Point target { 760, 0 };
    collectionDelegate().scrollViewWillEndDragging(*carousel->collectionView(), { 1, 0 }, target);
    EXPECT_EQ(target, (Point { 760, 0 }));
    EXPECT_EQ(collectionDelegate().pageIndex(760.0), 0);

    carousel->setDataSource(source);
    // Zero width and zero spacing make the step zero. An offset cannot be divided by it, so
    // jumping and paging are skipped and the page is 0.
    carousel->setItemSize({ 0, 150 });
    carousel->setItemOffset(0);
    carousel->layoutIfNeeded();
    carousel->setOffset(5000);
    EXPECT_EQ(offset(), 5000) << "no jump";
    carousel->goToNextPage(false);
    EXPECT_EQ(offset(), 5000);
    EXPECT_EQ(collectionDelegate().pageIndex(5000.0), 0);
}

TEST_F(Carousels, APageOutsideThePagesIsClampedAndTheDelegateHearsThePageShown)
{
    struct Case {
        std::int64_t asked;
        std::int64_t page;
        int item;
    };
    // Pages are clamped and not wrapped, although scrolling wraps: 7 gives page 2, where 7 modulo
    // 3 would be 1, and -1 gives page 0 and not the last page.
    const Case cases[] = { { 7, 2, 12 }, { 3, 2, 12 }, { -1, 0, 10 }, { -5, 0, 10 }, { 1, 1, 11 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        carousel->set(c.page == 1 ? 0 : 1, false); // another page first, so that this one is new
        shown.clear();
        carousel->set(c.asked, true);
        EXPECT_EQ(carousel->currentPageIndex(), c.page);
        EXPECT_EQ(carousel->pageIndex(), c.page);
        EXPECT_EQ(offset(), 170.0 * static_cast<double>(c.page + 4)) << "the page shown";
        EXPECT_EQ(shown, (std::vector<int> { c.item }));
    }
    // Page 9 is clamped to 2 before it is compared with the current page, so it counts as no
    // change.
    carousel->set(2, false);
    shown.clear();
    carousel->set(9, false);
    EXPECT_TRUE(shown.empty()) << "the same page shown: nothing new";
}

TEST_F(Carousels, APaddingBelowZeroIsZero)
{
    // The smallest value is included because negating it would overflow.
    for (std::int64_t padding :
        { std::int64_t { -1 }, std::int64_t { -4 }, std::numeric_limits<std::int64_t>::min() }) {
        SCOPED_TRACE(padding);
        auto padded = CarouselSource::create({ 10, 11, 12 });
        padded->setItemPadding(padding);
        EXPECT_EQ(padded->itemPadding(), 0);
        carousel->setDataSource(padded);
        carousel->layoutIfNeeded();
        auto& collection = *carousel->collectionView();
        EXPECT_EQ(collection.numberOfItemsInSection(0), 3);
        EXPECT_EQ(offset(), 0) << "page 0 is cell 0";
        // Without padding the page is the cell itself: 340 / 170 = 2.
        EXPECT_EQ(collectionDelegate().pageIndex(340.0), 2);
    }
}

// However large the padding, a layout pass makes the cells in view and no others; a padding past
// the most a data source takes is clamped with a report, and the pages still show their items.
TEST_F(Carousels, AHugePaddingLaysOutOnlyTheCellsInViewAndIsClampedPastTheMost)
{
    constexpr std::int64_t most = CarouselSource::maximumItemPadding;
    struct Case {
        std::int64_t requested;
        std::int64_t padding;
        std::size_t reports;
    };
    // The cases straddle the limit by one. For the largest requests, 3 + 2 * padding would
    // overflow 64 bits if the clamp came after the cell count: 2 * 2^62 is already 2^63.
    const Case cases[] = {
        { 100'000, 100'000, 0 },
        { most, most, 0 },
        { most + 1, most, 1 },
        { 10'000'000, most, 1 },
        { std::int64_t { 1 } << 62, most, 1 },
        { std::numeric_limits<std::int64_t>::max(), most, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // Capturing has to start before the padding is set, since the setter is what reports.
        Testing::DiagnosticsCapture<QVFrameworkCoreUI::InfiniteCarouselPaddingReport> reports;
        auto padded = CarouselSource::create({ 10, 11, 12 });
        padded->setItemPadding(c.requested);
        EXPECT_EQ(padded->itemPadding(), c.padding);
        ASSERT_EQ(reports.count(), c.reports);
        if (c.reports > 0) {
            EXPECT_EQ(reports.reports().front().requested, c.requested);
            EXPECT_EQ(reports.reports().front().used, most);
        }
        carousel->setDataSource(padded);
        carousel->layoutIfNeeded();
        auto& collection = *carousel->collectionView();
        EXPECT_EQ(collection.numberOfItemsInSection(0), 3 + 2 * c.padding);
        auto step = static_cast<CoreGraphics::Float>(170);
        EXPECT_EQ(offset(), step * static_cast<CoreGraphics::Float>(c.padding)) << "page 0 is centred";
        // 400 points show three cells, parts of the outer two included.
        auto cells = collection.indexPathsForVisibleItems();
        // Relative to the offset, the centred cell spans 125 to 275 and its neighbours -45 to 105
        // and 295 to 445, so both are cut by the edges. The next cell out ends at -65.
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[1].item, c.padding);
        auto centred
            = std::dynamic_pointer_cast<NumberCell>(collection.cellForItemAtIndexPath({ 0, c.padding }));
        ASSERT_TRUE(centred);
        EXPECT_EQ(centred->item(), 10);
        EXPECT_EQ(collection.frameForItemAtIndexPath({ 0, c.padding }).midX() - offset(), 200);
        // The last cell is where the arithmetic puts it.
        std::int64_t last = 3 + 2 * c.padding - 1;
        EXPECT_EQ(collection.frameForItemAtIndexPath({ 0, last }).minX(),
            125 + step * static_cast<CoreGraphics::Float>(last));
        EXPECT_EQ(collectionDelegate().pageIndex(step * static_cast<CoreGraphics::Float>(c.padding + 2)), 2);
        // Scrolled into the padding past the last page, it jumps back to page 0.
        carousel->setOffset(step * static_cast<CoreGraphics::Float>(c.padding + 3));
        EXPECT_EQ(offset(), step * static_cast<CoreGraphics::Float>(c.padding));
    }
}

} // namespace
