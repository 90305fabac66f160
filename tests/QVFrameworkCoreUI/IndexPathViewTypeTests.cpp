/*
 * Runs one set of index path checks against both a collection view and a table view, then checks
 * how cells, supplementary views and headers are registered and dequeued by class. One Source
 * object answers for both kinds of view, and its counts can be altered after layout so that the
 * view and its data disagree. One EvenItems delegate decides what may be selected. The typed tests
 * build their view in the fixture and load data through show; the plain tests set up their own
 * views, with registration before any layout or dequeue.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/MainActorReports.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreUI/Views/CellRegistration.h"
#include "QVFrameworkCoreUI/Views/IndexPathViewType.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using Foundation::IndexPath;
using namespace QVFrameworkCoreUI;

namespace {

// The cell that collection views in these tests register and show. Its className is what
// reuseIndentifier returns for it, so that string is also the key it is registered and dequeued
// under.
class ColourCell : public UIKit::CollectionViewCell {
public:
    static constexpr std::string_view className = "ColourCell";
    // Uses new directly because the constructor is protected and std::make_shared could not reach
    // it.
    static std::shared_ptr<ColourCell> create() { return std::shared_ptr<ColourCell>(new ColourCell()); }

protected:
    ColourCell()
        : UIKit::CollectionViewCell(CoreGraphics::Rect::zero())
    { }
};

// No test registers this class. It is the type asked for where the view holds or produces
// something else: a lookup then gives null, a dequeue stops the process.
class ShapeCell : public UIKit::CollectionViewCell {
public:
    static constexpr std::string_view className = "ShapeCell";
    static std::shared_ptr<ShapeCell> create() { return std::shared_ptr<ShapeCell>(new ShapeCell()); }

protected:
    ShapeCell()
        : UIKit::CollectionViewCell(CoreGraphics::Rect::zero())
    { }
};

// Derives from the reusable view rather than from a cell, so it goes through the supplementary
// view calls, which need a kind as well as an identifier.
class TitleView : public UIKit::CollectionReusableView {
public:
    static constexpr std::string_view className = "TitleView";
    static std::shared_ptr<TitleView> create() { return std::shared_ptr<TitleView>(new TitleView()); }

protected:
    TitleView()
        : UIKit::CollectionReusableView(CoreGraphics::Rect::zero())
    { }
};

class NoteRow : public UIKit::TableViewCell {
public:
    static constexpr std::string_view className = "NoteRow";
    static std::shared_ptr<NoteRow> create() { return std::shared_ptr<NoteRow>(new NoteRow()); }

protected:
    NoteRow()
        : UIKit::TableViewCell(CoreGraphics::Rect::zero())
    { }
};

// Dequeued by identifier alone, without an index path, unlike the rows and cells.
class NoteHeader : public UIKit::TableViewHeaderFooterView {
public:
    static constexpr std::string_view className = "NoteHeader";
    static std::shared_ptr<NoteHeader> create() { return std::shared_ptr<NoteHeader>(new NoteHeader()); }

protected:
    NoteHeader()
        : UIKit::TableViewHeaderFooterView(CoreGraphics::Rect::zero())
    { }
};

// Counts that can change after the view took them; optional questions answered only when set.
class Source final : public UIKit::CollectionViewDataSource, public UIKit::TableViewDataSource {
public:
    std::int64_t collectionViewNumberOfItemsInSection(UIKit::CollectionView&, std::int64_t section) override
    {
        return count(section);
    }
    std::shared_ptr<UIKit::CollectionViewCell> collectionViewCellForItemAt(
        UIKit::CollectionView& view, IndexPath indexPath) override
    {
        // Needs ColourCell registered on the view beforehand; without that the dequeue ends the
        // process instead of returning null.
        return dequeReusableCell<ColourCell>(view, indexPath);
    }
    std::optional<std::int64_t> numberOfSectionsInCollectionView(UIKit::CollectionView&) override
    {
        return sections;
    }
    std::int64_t tableViewNumberOfRowsInSection(UIKit::TableView&, std::int64_t section) override
    {
        return count(section);
    }
    std::shared_ptr<UIKit::TableViewCell> tableViewCellForRowAt(
        UIKit::TableView& view, IndexPath indexPath) override
    {
        return dequeueReusableCell<NoteRow>(view, indexPath);
    }
    std::optional<std::int64_t> numberOfSectionsInTableView(UIKit::TableView&) override { return sections; }

    // Notes the section before the lookup, so asked also holds a section that turns out not to
    // exist. A section past the end makes at throw, and so does a negative one, since the cast
    // turns -1 into a huge index.
    std::int64_t count(std::int64_t section)
    {
        asked.push_back(section);
        return counts.at(static_cast<std::size_t>(section));
    }
    std::vector<std::int64_t> counts;
    // Empty stands for a data source that does not answer the question; the tests expect that to
    // count as one section.
    std::optional<std::int64_t> sections;
    // Sections in the order they were asked for, by the view's layout as well as by the code under
    // test, so clear it before checking a single call.
    std::vector<std::int64_t> asked;
};

// Lets even items through; `answers` false: implements neither question.
class EvenItems final : public UIKit::CollectionViewDelegate, public UIKit::TableViewDelegate {
public:
    std::optional<bool> collectionViewShouldSelectItemAt(UIKit::CollectionView&, IndexPath indexPath) override
    {
        return answer(indexPath);
    }
    // The table is asked about highlighting where the collection is asked about selecting; the
    // same answer serves both, so the typed test can expect the same paths from each.
    std::optional<bool> tableViewShouldHighlightRowAt(UIKit::TableView&, IndexPath indexPath) override
    {
        return answer(indexPath);
    }
    // An empty result means the question is not implemented, which differs from a no. Otherwise
    // only the item counts, not the section: items 0 and 2 give true, item 1 gives false.
    std::optional<bool> answer(IndexPath indexPath) const
    {
        return answers ? std::optional<bool>(indexPath.item % 2 == 0) : std::nullopt;
    }
    bool answers = true;
};

template<class V> class IndexPathContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The branch for the other view type is discarded at compile time, so each view only meets
        // the registration call for its own kind of cell.
        if constexpr (std::is_same_v<V, UIKit::CollectionView>) {
            view = UIKit::CollectionView::create({ 0, 0, 100, 1000 });
            registerCell<ColourCell>(*view);
        } else {
            view = UIKit::TableView::create({ 0, 0, 100, 1000 });
            registerCell<NoteRow>(*view);
        }
    }
    // Runs before the fixture's members are destroyed, so work still queued on the main loop can
    // finish while the view, source and delegate exist.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Fills the source first, then attaches it and lays out, so the view takes these counts. The
    // reload test calls this repeatedly with the same source object and relies on the view taking
    // the new counts each time.
    void show(std::vector<std::int64_t> counts, std::optional<std::int64_t> sections)
    {
        source->counts = std::move(counts);
        source->sections = sections;
        view->setDataSource(source);
        view->layoutIfNeeded();
    }

    std::shared_ptr<V> view;
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<EvenItems> delegate = std::make_shared<EvenItems>();
};

using Views = ::testing::Types<UIKit::CollectionView, UIKit::TableView>;
// Gives the typed suites readable suffixes, Collection and Table, in place of the index that
// GoogleTest would use.
class ViewNames {
public:
    template<class T> static std::string GetName(int)
    {
        return std::is_same_v<T, UIKit::CollectionView> ? "Collection" : "Table";
    }
};
TYPED_TEST_SUITE(IndexPathContract, Views, ViewNames);

TYPED_TEST(IndexPathContract, WithoutADataSourceOneSectionAndNoItems)
{
    auto& view = *this->view;
    // The helper that asks the data source falls back to one section, while the view itself
    // reports none. Comparing 1 with 0 is enough to call for a reload, even though there are no
    // items.
    EXPECT_EQ(dataSourceNumberOfSections(view), 1);
    EXPECT_EQ(dataSourceNumberOfItems(view, 0), 0);
    EXPECT_EQ(numberOfSections(view), 0);
    EXPECT_TRUE(needsReload(view)) << "the view shows no section against the one it counts";
    EXPECT_TRUE(allIndexPaths(view).empty());
    EXPECT_FALSE(isValid(view, { 0, 0 }));
}

TYPED_TEST(IndexPathContract, IndexPathsInOrderAndValidity)
{
    // Section 1 is empty, so the expected list goes straight from { 0, 2 } to { 2, 0 }: 3 + 0 + 2
    // gives five paths.
    this->show({ 3, 0, 2 }, 3);
    auto& view = *this->view;
    EXPECT_EQ(
        allIndexPaths(view), (std::vector<IndexPath> { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 2, 0 }, { 2, 1 } }));
    struct Case {
        IndexPath indexPath;
        bool valid;
    };
    // Covers both edges of each range: item 2 is the last of three and item 3 is one too far, and
    // section 1 exists but has no item 0. Sections 3 and -1 must come back as invalid; looking
    // either up in Source::count would throw.
    const Case cases[] = {
        { { 0, 2 }, true },
        { { 0, 3 }, false },
        { { 1, 0 }, false },
        { { 2, 1 }, true },
        { { 3, 0 }, false },
        { { -1, 0 }, false },
        { { 0, -1 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.indexPath.section << " item " << c.indexPath.item);
        EXPECT_EQ(isValid(view, c.indexPath), c.valid);
        EXPECT_EQ(qvValidIndexPath(view, c.indexPath), c.valid);
    }
}

TYPED_TEST(IndexPathContract, NeedsReloadWhenTheDataSourceMovedOn)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> shown;
        std::optional<std::int64_t> shownSections;
        std::vector<std::int64_t> now;
        std::optional<std::int64_t> nowSections;
        bool needsReload;
        // Sections whose counts the test asks the data source for.
        std::vector<std::int64_t> asked;
    };
    // In the second row section 0 matches at 2, section 1 differs as 4 against 5, and section 2 is
    // not asked although 7 and 8 differ too. In the first row the section counts, 1 against 2,
    // already settle it, so no item count is asked for.
    const Case cases[] = {
        { "one more section", { 1 }, 1, { 1, 1 }, 2, true, {} },
        { "section 1 has a row more", { 2, 4, 7 }, 3, { 2, 5, 8 }, 3, true, { 0, 1 } },
        { "in step", { 2, 4 }, 2, { 2, 4 }, 2, false, { 0, 1 } },
        { "no sections on either side", {}, 0, {}, 0, false, {} },
        { "no number-of-sections question: one", { 3 }, std::nullopt, { 3 }, std::nullopt, false, { 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->show(c.shown, c.shownSections);
        // Changes the source without telling the view, which still shows the old counts. Clearing
        // asked last drops whatever the layout in show asked.
        this->source->counts = c.now;
        this->source->sections = c.nowSections;
        this->source->asked.clear();
        EXPECT_EQ(needsReload(*this->view), c.needsReload);
        EXPECT_EQ(this->source->asked, c.asked) << "it stops at the first difference";
    }
}

TYPED_TEST(IndexPathContract, SelectableOnlyWhereTheDelegateAnswersYes)
{
    this->show({ 3, 2 }, 2);
    auto& view = *this->view;
    EXPECT_TRUE(allSelectableIndexPaths(view).empty()) << "no delegate";
    // With nothing selectable, both calls only have to return normally.
    selectAllItems(view, false);
    deselectAllItems(view, false);

    this->delegate->answers = false;
    view.setDelegate(this->delegate);
    EXPECT_TRUE(allSelectableIndexPaths(view).empty()) << "a delegate without the question";
    selectAllItems(view, false);

    // Switched on the delegate that is already attached, so the next call has to ask it afresh
    // rather than rely on what it answered earlier.
    this->delegate->answers = true;
    // Without this each selection would replace the one before, and only { 1, 0 } would remain.
    view.setAllowsMultipleSelection(true);
    const std::vector<IndexPath> even { { 0, 0 }, { 0, 2 }, { 1, 0 } };
    EXPECT_EQ(allSelectableIndexPaths(view), even);
    selectAllItems(view, false);
    if constexpr (std::is_same_v<TypeParam, UIKit::CollectionView>)
        EXPECT_EQ(view.indexPathsForSelectedItems(), even);
    else
        EXPECT_EQ(view.indexPathsForSelectedRows(), even);
    // Asking for a base class finds the same object as the untyped lookup.
    EXPECT_EQ(cell<UIKit::View>(view, { 0, 0 }), cell(view, { 0, 0 }));

    deselectAllItems(view, false);
    if constexpr (std::is_same_v<TypeParam, UIKit::CollectionView>)
        EXPECT_TRUE(view.indexPathsForSelectedItems().empty());
    else
        EXPECT_TRUE(view.indexPathsForSelectedRows().empty());
}

// A plain test may share this name because the typed suites are registered with a suffix, as in
// IndexPathContract/Collection, and so stay separate from it.
TEST(IndexPathContract, TypedCellLookupGivesNothingForAnotherClassOrOffScreen)
{
    auto view = UIKit::CollectionView::create({ 0, 0, 100, 100 });
    auto source = std::make_shared<Source>();
    // Sections stay unset, so the ten items form a single section, too long for the small view to
    // show item 9.
    source->counts = { 10 };
    registerCell<ColourCell>(*view);
    view->setDataSource(source);
    view->layoutIfNeeded();
    EXPECT_NE(cell<ColourCell>(*view, { 0, 0 }), nullptr);
    EXPECT_EQ(cell<ShapeCell>(*view, { 0, 0 }), nullptr) << "another class";
    EXPECT_EQ(cell<ColourCell>(*view, { 0, 9 }), nullptr) << "off screen";
    EXPECT_EQ(reuseIndentifier<ColourCell>(), "ColourCell");
    EXPECT_EQ(reuseIndentifier<UIKit::TableViewCell>(), "UITableViewCell");
}

// Classes that inherit their base's name would all register under it; reuseIndentifier, and so
// every registration and dequeue, requires a name of the class's own, so they do not compile.
class UnnamedCollectionCell : public UIKit::CollectionViewCell { };
class UnnamedReusableView : public UIKit::CollectionReusableView { };
class UnnamedTableCell : public UIKit::TableViewCell { };
class UnnamedHeaderFooter : public UIKit::TableViewHeaderFooterView { };
// Each platform base has a className that a subclass inherits, so all four are tried. The positive
// assertions further down make sure the check does not simply reject everything.
static_assert(!DeclaresOwnClassName<UnnamedCollectionCell>);
static_assert(!DeclaresOwnClassName<UnnamedReusableView>);
static_assert(!DeclaresOwnClassName<UnnamedTableCell>);
static_assert(!DeclaresOwnClassName<UnnamedHeaderFooter>);
static_assert(DeclaresOwnClassName<ColourCell> && DeclaresOwnClassName<NoteHeader>);
static_assert(DeclaresOwnClassName<UIKit::CollectionViewCell> && DeclaresOwnClassName<UIKit::TableViewCell>,
    "the platform classes name themselves");

TEST(CellRegistration, SupplementaryKinds)
{
    using Kind = UICollectionViewSupplementaryViewKind;
    // The platform's own strings must map to header and footer, and any other text to custom, and
    // each kind must give back the string it came from.
    const std::string header(UIKit::CollectionElementKindSectionHeader);
    const std::string footer(UIKit::CollectionElementKindSectionFooter);
    EXPECT_EQ(Kind::withValue(header), Kind::header());
    EXPECT_EQ(Kind::withValue(header).supplementaryKind(), header);
    EXPECT_EQ(Kind::withValue(footer), Kind::footer());
    EXPECT_EQ(Kind::footer().supplementaryKind(), footer);
    EXPECT_EQ(Kind::withValue("badge"), Kind::custom("badge"));
    EXPECT_EQ(Kind::custom("badge").supplementaryKind(), "badge");
}

TEST(CellRegistration, RegisteredClassesComeBackAsThemselves)
{
    auto view = UIKit::CollectionView::create({ 0, 0, 100, 100 });
    registerCell<ColourCell>(*view);
    registerView<TitleView>(*view, UICollectionViewSupplementaryViewKind::header());
    EXPECT_NE(dequeReusableCell<ColourCell>(*view, { 0, 0 }), nullptr);
    EXPECT_NE(dequeueReusableSupplementaryView<TitleView>(
                  *view, UICollectionViewSupplementaryViewKind::header(), { 0, 0 }),
        nullptr);
    // An absent index path is simply invalid, not an error.
    EXPECT_FALSE(qvValidIndexPath(*view, std::nullopt));

    auto table = UIKit::TableView::create({ 0, 0, 100, 100 });
    registerCell<NoteRow>(*table);
    registerHeaderFooterView<NoteHeader>(*table);
    EXPECT_NE(dequeueReusableCell<NoteRow>(*table, { 0, 0 }), nullptr);
    EXPECT_NE(dequeueReusableHeaderFooterView<NoteHeader>(*table), nullptr);
    auto source = std::make_shared<Source>();
    source->counts = { 1 };
    auto delegate = std::make_shared<EvenItems>();
    // One call sets both the delegate and the data source, as the two getters confirm.
    setDelegate(*table, delegate, source);
    EXPECT_EQ(table->delegate(), delegate);
    EXPECT_EQ(table->dataSource(), source);
    EXPECT_FALSE(qvValidIndexPath(*table, { 1, 0 })) << "one section";
}

TEST(CellRegistrationDeathTest, AViewOfAnotherClassStopsWithItsOwnText)
{
    auto view = UIKit::CollectionView::create({ 0, 0, 100, 100 });
    // Registers the wrong class under ShapeCell's identifier. The dequeue itself succeeds and
    // yields a ColourCell, and it is the typed helper that then stops.
    view->registerClass<ColourCell>(reuseIndentifier<ShapeCell>());
    view->registerClassForSupplementaryView<ColourCell>("badge", reuseIndentifier<TitleView>());
    // EXPECT_DEATH runs its statement in a child process, so the view stays usable for the checks
    // that follow.
    EXPECT_DEATH(dequeReusableCell<ShapeCell>(*view, { 0, 0 }), "Fatal error: Failed to dequeue cell\\.");
    EXPECT_DEATH(dequeueReusableSupplementaryView<TitleView>(*view, "badge", { 0, 0 }),
        "Fatal error: Failed to dequeue view\\.");

    auto table = UIKit::TableView::create({ 0, 0, 100, 100 });
    table->registerClassForCellReuseIdentifier<UIKit::TableViewCell>(reuseIndentifier<NoteRow>());
    EXPECT_DEATH(dequeueReusableCell<NoteRow>(*table, { 0, 0 }), "Fatal error: Failed to dequeue cell\\.");
    // Must come before the registration below: here no header exists under the identifier, while
    // afterwards one exists but is of the base class. Both cases end with the same text.
    EXPECT_DEATH(
        dequeueReusableHeaderFooterView<NoteHeader>(*table), "Fatal error: Failed to dequeue footer view\\.")
        << "nothing to reuse";
    table->registerClassForHeaderFooterViewReuseIdentifier<UIKit::TableViewHeaderFooterView>(
        reuseIndentifier<NoteHeader>());
    EXPECT_DEATH(
        dequeueReusableHeaderFooterView<NoteHeader>(*table), "Fatal error: Failed to dequeue footer view\\.")
        << "a header of another class";
    // ColourCell was registered only under ShapeCell's identifier, so its own has no class and the
    // platform stops before the helper can check the type.
    EXPECT_DEATH(dequeReusableCell<ColourCell>(*view, { 0, 0 }), "no class is registered")
        << "the platform's own stop";
}

TEST(IndexPathContract, OffTheMainThreadEachVisitReportsAndGoesOn)
{
    auto view = UIKit::CollectionView::create({ 0, 0, 100, 100 });
    auto source = std::make_shared<Source>();
    source->counts = { 2, 1 };
    source->sections = 2;
    registerCell<ColourCell>(*view);
    view->setDataSource(source);
    auto delegate = std::make_shared<EvenItems>();
    view->setDelegate(delegate);
    Testing::MainActorReports reports;
    std::vector<IndexPath> paths;
    // Joining before the checks keeps the captured locals alive for the thread and makes its
    // writes to paths visible here.
    std::thread([&] {
        paths = allIndexPaths(*view);
        qvValidIndexPath(*view, IndexPath { 0, 0 });
        selectAllItems(*view, false);
    }).join();
    EXPECT_EQ(paths.size(), 3u) << "it goes on";
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/IndexPathViewType"), 2u) << "once per section";
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/UICollectionView+Tools"), 1u);
    // Counts of 2 and 1 make three paths, and { 0, 1 } is reported as well although the delegate
    // turns it down. Multiple selection is off, so { 1, 0 } then replaces { 0, 0 }.
    EXPECT_EQ(reports.count("QVFrameworkCoreUI/UICollectionView+IndexPathViewType"), 3u)
        << "once per index path";
    EXPECT_EQ(view->indexPathsForSelectedItems(), (std::vector<IndexPath> { { 1, 0 } }))
        << "one at a time: the last";
}

} // namespace
