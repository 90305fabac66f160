/*
 * Checks views that ask a data source for content by index path, collections and tables, and then
 * the map view with its projection. Scrolling is simulated by setting a content offset and calling
 * layoutIfNeeded, the pass that fetches the cells in view and frees those that left for reuse.
 * Expected frames follow from item sizes and spacings by plain arithmetic. The data sources count
 * requests or record selections, so the tests see not only what is shown but also how much was
 * asked for. The map tests compare coordinates with points on a square world and check how a
 * region is fitted to a view's shape.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/MapKit/MapView.h"
#include "Platform/UIKit/Scrolling/CollectionView.h"
#include "Platform/UIKit/Scrolling/TableView.h"
#include "Platform/UIKit/Views/Window.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

using CoreGraphics::Rect;
using Foundation::IndexPath;

namespace {

class NumberCell : public UIKit::CollectionViewCell {
public:
    // The constructor is protected, which std::make_shared could not reach, so the cell is made
    // with new inside the class.
    static std::shared_ptr<NumberCell> create() { return std::shared_ptr<NumberCell>(new NumberCell()); }
    void prepareForReuse() override
    {
        // The base class has its own work to do before a cell is shown again, so the override
        // calls it first.
        UIKit::CollectionViewCell::prepareForReuse();
        ++reuses;
    }
    int reuses = 0;
    // The path the data source last gave this cell, to compare with the view's own idea of where
    // the cell is.
    IndexPath shows;

protected:
    NumberCell()
        : UIKit::CollectionViewCell(Rect::zero())
    { }
};

// Sections of items, counts changeable behind the view's back.
class Numbers final : public UIKit::CollectionViewDataSource {
public:
    std::int64_t collectionViewNumberOfItemsInSection(UIKit::CollectionView&, std::int64_t section) override
    {
        // Throws for a section outside counts, so the view must not ask for one.
        return counts.at(static_cast<std::size_t>(section));
    }
    std::shared_ptr<UIKit::CollectionViewCell> collectionViewCellForItemAt(
        UIKit::CollectionView& view, IndexPath indexPath) override
    {
        ++cellsAsked;
        // The cast succeeds only if NumberCell is what was registered for "Number", as SetUp does;
        // otherwise the next line would use a null pointer.
        auto cell = std::dynamic_pointer_cast<NumberCell>(
            view.dequeueReusableCellWithReuseIdentifier("Number", indexPath));
        cell->shows = indexPath;
        return cell;
    }
    std::optional<std::int64_t> numberOfSectionsInCollectionView(UIKit::CollectionView&) override
    {
        return static_cast<std::int64_t>(counts.size());
    }
    std::shared_ptr<UIKit::CollectionReusableView> collectionViewViewForSupplementaryElement(
        UIKit::CollectionView& view, const std::string& kind, IndexPath indexPath) override
    {
        return view.dequeueReusableSupplementaryViewOfKind(kind, "Title", indexPath);
    }
    std::vector<std::int64_t> counts { 20 };
    // Counts requests for cells, which shows how many cells the layout passes really needed.
    int cellsAsked = 0;
};

// A 100 × 100 collection in a window, items 100 × 40 ten points apart: two lines show at a time.
class Collection : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout->itemSize = { 100, 40 };
        layout->minimumLineSpacing = 10;
        // The class must be registered before the first layout, in which the data source dequeues
        // by this identifier.
        view->registerClass<NumberCell>("Number");
        view->setDataSource(numbers);
        window->addSubview(view);
        window->makeKeyAndVisible();
        view->layoutIfNeeded();
    }
    // Runs what the views left on the main loop while the fixture's objects still exist.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    std::set<UIKit::View*> shown() const
    {
        std::set<UIKit::View*> cells;
        // Cells are compared by address and without order, as reuse may give any freed cell to any
        // item. The pointers own nothing and serve only for comparing.
        for (const auto& cell : view->visibleCells())
            cells.insert(cell.get());
        return cells;
    }

    std::shared_ptr<UIKit::Window> window = UIKit::Window::create({ 0, 0, 400, 400 });
    std::shared_ptr<UIKit::CollectionViewFlowLayout> layout
        = std::make_shared<UIKit::CollectionViewFlowLayout>();
    std::shared_ptr<UIKit::CollectionView> view = UIKit::CollectionView::create({ 0, 0, 100, 100 }, layout);
    std::shared_ptr<Numbers> numbers = std::make_shared<Numbers>();
};

TEST_F(Collection, ScrolledOffCellsAreTheOnesReused)
{
    // The lines take up 0-40 and 50-90; the third starts at 100, exactly at the lower edge, and
    // does not count as visible.
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath> { { 0, 0 }, { 0, 1 } }));
    // 20 items with 19 gaps between them: 800 + 190 = 990.
    EXPECT_EQ(view->contentSize(), (CoreGraphics::Size { 100, 20 * 40 + 19 * 10 }));
    EXPECT_EQ(view->cellForItemAtIndexPath({ 0, 1 })->frame(), (Rect { 0, 50, 100, 40 }));
    auto before = shown();

    view->setContentOffset({ 0, 100 });
    view->layoutIfNeeded();
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath> { { 0, 2 }, { 0, 3 } }));
    EXPECT_EQ(shown(), before) << "the two cells that left are the two that came in";
    for (const auto& cell : view->visibleCells()) {
        auto number = std::static_pointer_cast<NumberCell>(cell);
        // Each cell was made ready for reuse once, for its single change of item.
        EXPECT_EQ(number->reuses, 1);
        EXPECT_EQ(view->indexPathForCell(*number), number->shows);
        EXPECT_EQ(number->superview(), view);
    }
    EXPECT_EQ(view->cellForItemAtIndexPath({ 0, 0 }), nullptr) << "off screen";

    // Most of a line further: the cell of item 3 stays and only item 4 comes in.
    auto kept = view->cellForItemAtIndexPath({ 0, 3 });
    // The view now shows 145 to 245: item 2 ended at 140, item 3 takes 150-190, item 4 takes
    // 200-240 and item 5 starts at 250.
    view->setContentOffset({ 0, 145 });
    view->layoutIfNeeded();
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath> { { 0, 3 }, { 0, 4 } }));
    EXPECT_EQ(view->cellForItemAtIndexPath({ 0, 3 }), kept);
    // Two cells at first, two after the first scroll and one after the second; the cell that
    // stayed was not asked for again.
    EXPECT_EQ(numbers->cellsAsked, 5);
}

TEST_F(Collection, CountsAreTheLastReloadsAndSupplementaryViewsComeWithTheirSections)
{
    numbers->counts = { 1, 2 };
    EXPECT_EQ(view->numberOfSections(), 1);
    EXPECT_EQ(view->numberOfItemsInSection(0), 20) << "until it reloads";
    view->reloadData();
    EXPECT_EQ(view->numberOfSections(), 2);
    EXPECT_EQ(view->numberOfItemsInSection(1), 2);
    // A section that does not exist has no items. The data source would throw if it were asked for
    // this one.
    EXPECT_EQ(view->numberOfItemsInSection(2), 0);

    layout->headerReferenceSize = { 0, 20 };
    layout->sectionInset = { 5, 0, 5, 0 };
    view->registerClassForSupplementaryView<UIKit::CollectionReusableView>(
        std::string(UIKit::CollectionElementKindSectionHeader), "Title");
    // The same layout object is set again after its fields were changed, so that the next pass
    // works with the new sizes.
    view->setCollectionViewLayout(layout);
    view->layoutIfNeeded();
    // Header 0 (0–20), item (0, 0) at 25, header 1 at 70, item (1, 0) at 95.
    EXPECT_EQ(view->frameForItemAtIndexPath({ 1, 0 }), (Rect { 0, 95, 100, 40 }));
    // Item (1, 1) would start at 145, below the visible 100 points.
    EXPECT_EQ(view->indexPathsForVisibleItems(), (std::vector<IndexPath> { { 0, 0 }, { 1, 0 } }));
    auto headers
        = view->visibleSupplementaryViewsOfKind(std::string(UIKit::CollectionElementKindSectionHeader));
    ASSERT_EQ(headers.size(), 2u);
    // Section 0 ends at 70: a header of 20, an inset of 5, one item of 40 and another inset of 5.
    EXPECT_EQ(headers[1]->frame(), (Rect { 0, 70, 100, 20 }));
    EXPECT_EQ(view->supplementaryViewForElementKind(
                  std::string(UIKit::CollectionElementKindSectionHeader), { 1, 0 }),
        headers[1]);
}

// A pass places what is in view whatever the counts: sections of millions of items, in lines of
// one or of several items, show the cells in view at the frames the arithmetic gives.
TEST_F(Collection, HugeCountsLayOutOnlyWhatIsInView)
{
    struct Case {
        const char* name;
        CoreGraphics::Size item;
        CoreGraphics::Point offset;
        std::vector<IndexPath> visible;
        IndexPath far;
        Rect farFrame;
    };
    // Lines 50 points apart (none after a section's last); items 30 wide and 5 apart hold three a
    // line in 100 points.
    const Case cases[] = {
        { "a line an item", { 100, 40 }, { 0, 50.0 * 4'000'000 }, { { 0, 4'000'000 }, { 0, 4'000'001 } },
            { 1, 9'999'999 }, { 0, 50.0 * 20'000'000 - 10 + 50.0 * 9'999'999, 100, 40 } },
        { "three a line", { 30, 40 }, { 0, 50.0 * 1'000'000 + 60 },
            { { 0, 3'000'003 }, { 0, 3'000'004 }, { 0, 3'000'005 }, { 0, 3'000'006 }, { 0, 3'000'007 },
                { 0, 3'000'008 }, { 0, 3'000'009 }, { 0, 3'000'010 }, { 0, 3'000'011 } },
            { 1, 9'999'999 }, { 0, 50.0 * 6'666'667 - 10 + 50.0 * 3'333'333, 30, 40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout->itemSize = c.item;
        layout->minimumInteritemSpacing = 5;
        numbers->counts = { 20'000'000, 10'000'000 };
        // Set back before the reload, so that each case counts only its own requests.
        numbers->cellsAsked = 0;
        view->reloadData();
        view->setCollectionViewLayout(layout);
        view->setContentOffset(c.offset);
        view->layoutIfNeeded();
        EXPECT_EQ(view->indexPathsForVisibleItems(), c.visible);
        // One request for each visible item shows that the pass did not go through the items
        // before them.
        EXPECT_EQ(numbers->cellsAsked, static_cast<int>(c.visible.size()));
        EXPECT_EQ(view->frameForItemAtIndexPath(c.far), c.farFrame);
        // Indexes start at 0, so 10,000,000 is the first one after the last item.
        EXPECT_EQ(view->frameForItemAtIndexPath({ 1, 10'000'000 }), Rect::zero()) << "past the items";
        EXPECT_EQ(view->frameForItemAtIndexPath({ 2, 0 }), Rect::zero()) << "past the sections";
    }
}

TEST_F(Collection, SelectionIsKeptByIndexPathAndAReusedCellStartsUnselected)
{
    view->selectItemAtIndexPath({ 0, 1 }, false, UIKit::ScrollPosition::none);
    view->selectItemAtIndexPath({ 0, 0 }, false, UIKit::ScrollPosition::none);
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath> { { 0, 0 } })) << "one at a time";
    EXPECT_TRUE(view->cellForItemAtIndexPath({ 0, 0 })->isSelected());
    EXPECT_FALSE(view->cellForItemAtIndexPath({ 0, 1 })->isSelected());
    // With 20 items the last index is 19. A path outside the data is ignored and leaves the
    // selection alone.
    view->selectItemAtIndexPath({ 0, 20 }, false, UIKit::ScrollPosition::none);
    view->selectItemAtIndexPath({ -1, 0 }, false, UIKit::ScrollPosition::none);
    EXPECT_EQ(view->indexPathsForSelectedItems().size(), 1u) << "not the view's";

    view->selectItemAtIndexPath({ 0, 4 }, false, UIKit::ScrollPosition::top);
    // Item 4 starts at 4 x 50, and the position top brings it to the upper edge.
    EXPECT_EQ(view->contentOffset().y, 200);
    // The scroll only moved the offset; the cells for items 4 and 5 come in with this pass.
    view->layoutIfNeeded();
    EXPECT_TRUE(view->cellForItemAtIndexPath({ 0, 4 })->isSelected());
    // Item 5 is in view too and shown by a reused cell, which must not carry over a selection from
    // its earlier item.
    EXPECT_FALSE(view->cellForItemAtIndexPath({ 0, 5 })->isSelected());
}

TEST_F(Collection, AnUnregisteredIdentifierStops)
{
    // The call runs in a child process, so the stop does not end the test itself.
    EXPECT_DEATH(
        view->dequeueReusableCellWithReuseIdentifier("Nobody", { 0, 0 }), "with identifier \"Nobody\"");
}

class Rows final : public UIKit::TableViewDataSource, public UIKit::TableViewDelegate {
public:
    std::int64_t tableViewNumberOfRowsInSection(UIKit::TableView&, std::int64_t) override { return 10; }
    std::shared_ptr<UIKit::TableViewCell> tableViewCellForRowAt(
        UIKit::TableView& view, IndexPath indexPath) override
    {
        return view.dequeueReusableCellWithIdentifier("Row", indexPath);
    }
    std::optional<std::int64_t> numberOfSectionsInTableView(UIKit::TableView&) override { return 2; }
    std::shared_ptr<UIKit::View> tableViewViewForHeaderInSection(
        UIKit::TableView& view, std::int64_t) override
    {
        return view.dequeueReusableHeaderFooterViewWithIdentifier("Header");
    }
    std::optional<bool> tableViewShouldHighlightRowAt(UIKit::TableView&, IndexPath indexPath) override
    {
        // Refusing the highlight for row 1 also keeps a tap on it from selecting the row.
        return indexPath.row() != 1;
    }
    void tableViewDidSelectRowAt(UIKit::TableView&, IndexPath indexPath) override
    {
        selected.push_back(indexPath);
    }
    std::vector<IndexPath> selected;
};

TEST(Table, RowsAndHeadersAreReusedAndTapsAskTheDelegate)
{
    auto window = UIKit::Window::create({ 0, 0, 400, 400 });
    auto table = UIKit::TableView::create({ 0, 0, 200, 100 });
    auto rows = std::make_shared<Rows>();
    // Rows of 50 under a header of 20 make each section 520 high and the whole table 1040.
    table->setRowHeight(50);
    table->setSectionHeaderHeight(20);
    table->registerClassForCellReuseIdentifier<UIKit::TableViewCell>("Row");
    table->registerClassForHeaderFooterViewReuseIdentifier<UIKit::TableViewHeaderFooterView>("Header");
    table->setDelegate(rows);
    table->setDataSource(rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height, 2 * (20 + 10 * 50));
    // Row 0 takes 20-70 and row 1 takes 70-120, so the second is only partly in view and still
    // counts.
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath> { { 0, 0 }, { 0, 1 } }));
    auto firstHeader = table->headerViewForSection(0);
    ASSERT_NE(firstHeader, nullptr);
    EXPECT_EQ(firstHeader->frame(), (Rect { 0, 0, 200, 20 }));

    auto leaving = table->cellForRowAtIndexPath({ 0, 0 });
    // The view shows 500 to 600: row 9 of section 0 ends at 520, the next header ends at 540, and
    // the rows after it start at 540 and 590.
    table->setContentOffset({ 0, 500 }); // the end of section 0 and the top of section 1
    table->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath> { { 0, 9 }, { 1, 0 }, { 1, 1 } }));
    EXPECT_EQ(table->headerViewForSection(1), firstHeader) << "the header that left is reused";
    // Three rows are now in view and two cells were free, so it is enough that the cell which left
    // turns up under one of them.
    bool reused = false;
    for (const auto& cell : table->visibleCells())
        reused = reused || cell == leaving;
    EXPECT_TRUE(reused);
    // An unknown header or footer identifier gives null, whereas an unknown cell identifier stops
    // the program, as checked further down.
    EXPECT_EQ(table->dequeueReusableHeaderFooterViewWithIdentifier("Footer"), nullptr)
        << "none for nothing registered";

    table->userSelectRowAtIndexPath({ 1, 1 });
    table->userSelectRowAtIndexPath({ 1, 0 });
    EXPECT_EQ(rows->selected, (std::vector<IndexPath> { { 1, 0 } })) << "row 1 does not highlight";
    // The refused tap on row 1 left nothing behind; the selection is the row tapped after it.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 1, 0 }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 1, 0 })->isSelected());
    EXPECT_DEATH(table->dequeueReusableCellWithIdentifier("Nobody", { 0, 0 }), "with identifier \"Nobody\"");
    Dispatch::MainLoop::runUntilIdle();
}

TEST(MapPoints, TheWorldIsASquareOfMercatorMapPoints)
{
    struct Case {
        CoreLocation::LocationCoordinate2D coordinate;
        MapKit::MapPoint point;
    };
    constexpr double world = MapKit::MapSizeWorld;
    // x grows evenly with longitude from 0 at -180, so 90 degrees gives (90 + 180) / 360, or three
    // quarters of the world. y is 0 at the northern edge and grows southwards.
    const Case cases[] = {
        { { 0, 0 }, { world / 2, world / 2 } },
        { { 0, -180 }, { 0, world / 2 } },
        { { 0, 90 }, { world * 3 / 4, world / 2 } },
        { { MapKit::MaximumLatitude, 0 }, { world / 2, 0 } },
        { { 89.9, 0 }, { world / 2, 0 } }, // clamped to the edge
        { { -90, 180 }, { world, world } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate.latitude << ", " << c.coordinate.longitude);
        auto point = MapKit::mapPointForCoordinate(c.coordinate);
        EXPECT_NEAR(point.x, c.point.x, 1e-3);
        EXPECT_NEAR(point.y, c.point.y, 1e-3);
    }
    // Going to a map point and back must give the coordinate again for a place within the latitude
    // limit.
    auto back = MapKit::coordinateForMapPoint(MapKit::mapPointForCoordinate({ 52.5, 13.4 }));
    EXPECT_NEAR(back.latitude, 52.5, 1e-9);
    EXPECT_NEAR(back.longitude, 13.4, 1e-9);
    // 2^28 points round an equator of 2π × 6,378,137 m; at 60° a metre is twice as long on the map.
    EXPECT_NEAR(MapKit::mapPointsPerMeterAtLatitude(0), world / 40075016.68557849, 1e-9);
    EXPECT_NEAR(MapKit::mapPointsPerMeterAtLatitude(60), 2 * MapKit::mapPointsPerMeterAtLatitude(0), 1e-9);
}

TEST(MapView, KeepsTheLongitudeSpanAndFitsTheLatitudeSpanToItsShape)
{
    auto map = MapKit::MapView::create({ 0, 0, 256, 512 });
    // The latitude span of 0 is only a request: the view keeps the longitude span and works out
    // the other from its own shape.
    map->setRegion({ { 0, 10 }, { 0, 90 } });
    EXPECT_EQ(map->region().center, (CoreLocation::LocationCoordinate2D { 0, 10 }));
    EXPECT_EQ(map->region().span.longitudeDelta, 90);
    // Twice as high as wide: a quarter of the world's width is half of its height, about the equator.
    auto quarter = MapKit::coordinateForMapPoint({ 0, MapKit::MapSizeWorld / 4 }).latitude;
    // 90 degrees of longitude are a quarter of the world's width. The height shown is twice that,
    // from a quarter to three quarters of the way down, and so reaches the same latitude north and
    // south of the equator.
    EXPECT_NEAR(map->region().span.latitudeDelta, 2 * quarter, 1e-9);

    map->setCenterCoordinate({ 40, 0 });
    EXPECT_EQ(map->region().span.longitudeDelta, 90);
    EXPECT_LT(map->region().span.latitudeDelta, 2 * quarter)
        << "away from the equator the same height covers fewer degrees";

    // Without a size there is no shape to fit the region to, so both spans come back as they were
    // set.
    auto unsized = MapKit::MapView::create();
    unsized->setRegion({ { 1, 2 }, { 3, 4 } });
    EXPECT_EQ(unsized->region(), (MapKit::CoordinateRegion { { 1, 2 }, { 3, 4 } })) << "nothing to fit to";
    unsized->setRegion({ { std::nan(""), 2 }, { 3, 4 } });
    EXPECT_TRUE(std::isnan(unsized->centerCoordinate().latitude)) << "taken as given";
}

} // namespace
