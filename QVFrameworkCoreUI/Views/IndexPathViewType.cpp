/*
 * Gives collection views and table views the same set of functions, so that the templates in the
 * header work on either. Most functions forward to the view or question its data source or
 * delegate, with a fallback when there is none. Selecting everything goes through one shared
 * helper, which receives the view's own selectability test and select call as callables.
 */
#include "QVFrameworkCoreUI/Views/IndexPathViewType.h"

namespace QVFrameworkCoreUI {

using Dispatch::MainActor::checkIsolated;

namespace {

// Selecting every index path the delegate lets through, as both views do it.
template<class View, class Selectable, class Select>
void selectTaken(View& view, std::string_view file, Selectable&& selectable, Select&& select)
{
    // Candidates are collected before anything is selected, so the delegate answers for the whole
    // view before the first selection changes it. With two items in section 0 and one in section
    // 1, it is asked about (0,0), (0,1) and (1,0), written as section and item.
    std::vector<IndexPath> taken;
    for (std::int64_t section = 0; section < numberOfSections(view); ++section) {
        for (std::int64_t item = 0; item < numberOfItems(view, section); ++item) {
            // Checked once per item, so a view without items reports nothing.
            checkIsolated(file);
            if (selectable(IndexPath::forItem(item, section)))
                taken.push_back(IndexPath::forItem(item, section));
        }
    }
    for (auto indexPath : taken)
        select(indexPath);
}

} // namespace

std::int64_t numberOfSections(const UIKit::CollectionView& view)
{
    return view.numberOfSections();
}

std::int64_t dataSourceNumberOfSections(UIKit::CollectionView& view)
{
    auto source = view.dataSource();
    // The fallback of 1 covers both a missing data source and one that leaves the optional
    // question unanswered, matching UIKit's default of one section.
    return source ? source->numberOfSectionsInCollectionView(view).value_or(1) : 1;
}

std::int64_t numberOfItems(const UIKit::CollectionView& view, std::int64_t section)
{
    return view.numberOfItemsInSection(section);
}

std::int64_t dataSourceNumberOfItems(UIKit::CollectionView& view, std::int64_t section)
{
    auto source = view.dataSource();
    return source ? source->collectionViewNumberOfItemsInSection(view, section) : 0;
}

bool isSelectable(UIKit::CollectionView& view, IndexPath indexPath)
{
    auto delegate = view.delegate();
    // An unanswered question counts as no, which is stricter than UIKit's own default.
    // selectAllItems therefore selects nothing when the delegate is missing or leaves the question
    // out.
    return delegate && delegate->collectionViewShouldSelectItemAt(view, indexPath).value_or(false);
}

void selectAllItems(UIKit::CollectionView& view, bool animated)
{
    selectTaken(
        view, IndexPathViewFile::collectionView,
        [&](IndexPath indexPath) { return isSelectable(view, indexPath); },
        [&](IndexPath indexPath) {
            // No scroll position means the view stays where it is while items are selected.
            view.selectItemAtIndexPath(indexPath, animated, UIKit::ScrollPosition::none);
        });
}

void deselectItem(UIKit::CollectionView& view, IndexPath indexPath, bool animated)
{
    view.deselectItemAtIndexPath(indexPath, animated);
}

std::shared_ptr<UIKit::View> cell(const UIKit::CollectionView& view, IndexPath indexPath)
{
    return view.cellForItemAtIndexPath(indexPath);
}

std::int64_t numberOfSections(const UIKit::TableView& view)
{
    return view.numberOfSections();
}

std::int64_t dataSourceNumberOfSections(UIKit::TableView& view)
{
    auto source = view.dataSource();
    return source ? source->numberOfSectionsInTableView(view).value_or(1) : 1;
}

std::int64_t numberOfItems(const UIKit::TableView& view, std::int64_t section)
{
    return view.numberOfRowsInSection(section);
}

std::int64_t dataSourceNumberOfItems(UIKit::TableView& view, std::int64_t section)
{
    auto source = view.dataSource();
    return source ? source->tableViewNumberOfRowsInSection(view, section) : 0;
}

bool isSelectable(UIKit::TableView& view, IndexPath indexPath)
{
    auto delegate = view.delegate();
    // Tables are asked about highlighting, so a delegate that restricts selection by other means
    // is not consulted here.
    return delegate && delegate->tableViewShouldHighlightRowAt(view, indexPath).value_or(false);
}

void selectAllItems(UIKit::TableView& view, bool animated)
{
    selectTaken(
        view, IndexPathViewFile::tableView,
        [&](IndexPath indexPath) { return isSelectable(view, indexPath); },
        [&](IndexPath indexPath) {
            view.selectRowAtIndexPath(indexPath, animated, UIKit::ScrollPosition::none);
        });
}

void deselectItem(UIKit::TableView& view, IndexPath indexPath, bool animated)
{
    view.deselectRowAtIndexPath(indexPath, animated);
}

std::shared_ptr<UIKit::View> cell(const UIKit::TableView& view, IndexPath indexPath)
{
    // UIKit gives a cell only while its row is visible, so callers must expect null even for a
    // valid index path.
    return view.cellForRowAtIndexPath(indexPath);
}

} // namespace QVFrameworkCoreUI
