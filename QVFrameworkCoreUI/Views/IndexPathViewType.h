#pragma once

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/IndexPath.h"
#include "Platform/UIKit/Scrolling/CollectionView.h"
#include "Platform/UIKit/Scrolling/TableView.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QVFrameworkCoreUI {

using Foundation::IndexPath;

namespace IndexPathViewFile {
inline constexpr std::string_view contract = "QVFrameworkCoreUI/IndexPathViewType";
inline constexpr std::string_view collectionView = "QVFrameworkCoreUI/UICollectionView+IndexPathViewType";
inline constexpr std::string_view tableView = "QVFrameworkCoreUI/UITableView+IndexPathViewType";
} // namespace IndexPathViewFile

// The contract's requirements for the two views: counts the view shows and counts its data source
// reports (no data source: one section, no items), selectability through the delegate's own
// question (should-select for collections, should-highlight for tables; absent: not selectable).
std::int64_t numberOfSections(const UIKit::CollectionView& view);
std::int64_t dataSourceNumberOfSections(UIKit::CollectionView& view);
std::int64_t numberOfItems(const UIKit::CollectionView& view, std::int64_t section);
std::int64_t dataSourceNumberOfItems(UIKit::CollectionView& view, std::int64_t section);
bool isSelectable(UIKit::CollectionView& view, IndexPath indexPath);
void selectAllItems(UIKit::CollectionView& view, bool animated);
void deselectItem(UIKit::CollectionView& view, IndexPath indexPath, bool animated);
std::shared_ptr<UIKit::View> cell(const UIKit::CollectionView& view, IndexPath indexPath);

std::int64_t numberOfSections(const UIKit::TableView& view);
std::int64_t dataSourceNumberOfSections(UIKit::TableView& view);
std::int64_t numberOfItems(const UIKit::TableView& view, std::int64_t section);
std::int64_t dataSourceNumberOfItems(UIKit::TableView& view, std::int64_t section);
bool isSelectable(UIKit::TableView& view, IndexPath indexPath);
void selectAllItems(UIKit::TableView& view, bool animated);
void deselectItem(UIKit::TableView& view, IndexPath indexPath, bool animated);
std::shared_ptr<UIKit::View> cell(const UIKit::TableView& view, IndexPath indexPath);

// One contract over both views; another type fulfils it by providing the eight functions.
template<class V>
concept IndexPathViewType = requires(V& view, IndexPath indexPath, std::int64_t section, bool animated)
{
    {
        numberOfSections(view)
        } -> std::convertible_to<std::int64_t>;
    {
        dataSourceNumberOfSections(view)
        } -> std::convertible_to<std::int64_t>;
    {
        numberOfItems(view, section)
        } -> std::convertible_to<std::int64_t>;
    {
        dataSourceNumberOfItems(view, section)
        } -> std::convertible_to<std::int64_t>;
    {
        isSelectable(view, indexPath)
        } -> std::convertible_to<bool>;
    selectAllItems(view, animated);
    deselectItem(view, indexPath, animated);
    {
        cell(view, indexPath)
        } -> std::convertible_to<std::shared_ptr<UIKit::View>>;
};

// Whether the class declares its own `className`, rather than inheriting a platform cell's or
// reusable view's (two classes under one inherited name would register over each other).
template<class T, class Base>
inline constexpr bool inheritsClassNameOf
    = std::is_base_of_v<Base, T> && !std::is_same_v<Base, T> && &T::className == &Base::className;
template<class T>
concept DeclaresOwnClassName = requires
{
    {
        T::className
        } -> std::convertible_to<std::string_view>;
}
&&!inheritsClassNameOf<T,
    UIKit::
        CollectionReusableView> && !inheritsClassNameOf<T, UIKit::CollectionViewCell> && !inheritsClassNameOf<T, UIKit::TableViewCell> && !inheritsClassNameOf<T, UIKit::TableViewHeaderFooterView>;

// A class's reuse identifier: the plain name it declares as `className` (cells and views register
// and dequeue under it); a class without a name of its own does not compile. The name is spelled
// so.
template<DeclaresOwnClassName T> std::string reuseIndentifier()
{
    return std::string(T::className);
}

// Every index path the view shows: sections ascending, items ascending within each.
template<IndexPathViewType V> std::vector<IndexPath> allIndexPaths(V& view)
{
    std::vector<IndexPath> paths;
    for (std::int64_t section = 0; section < numberOfSections(view); ++section) {
        Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
        for (std::int64_t item = 0; item < numberOfItems(view, section); ++item)
            paths.push_back(IndexPath::forItem(item, section));
    }
    return paths;
}

template<IndexPathViewType V> std::vector<IndexPath> allSelectableIndexPaths(V& view)
{
    std::vector<IndexPath> selectable;
    for (auto indexPath : allIndexPaths(view)) {
        Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
        if (isSelectable(view, indexPath))
            selectable.push_back(indexPath);
    }
    return selectable;
}

// Whether the view's counts differ from its data source's; stops at the first differing section.
template<IndexPathViewType V> bool needsReload(V& view)
{
    auto sections = numberOfSections(view);
    if (sections != dataSourceNumberOfSections(view))
        return true;
    for (std::int64_t section = 0; section < sections; ++section) {
        Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
        if (numberOfItems(view, section) != dataSourceNumberOfItems(view, section))
            return true;
    }
    return false;
}

// Within the view's own counts (no check of the thread); negative sections or items never are.
template<class V> bool isWithinCounts(const V& view, IndexPath indexPath)
{
    return indexPath.section >= 0 && indexPath.item >= 0 && indexPath.section < numberOfSections(view)
        && indexPath.item < numberOfItems(view, indexPath.section);
}

template<IndexPathViewType V> bool isValid(V& view, IndexPath indexPath)
{
    Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
    return isWithinCounts(view, indexPath);
}

// Deselects every selectable index path, selected or not.
template<IndexPathViewType V> void deselectAllItems(V& view, bool animated)
{
    for (auto indexPath : allSelectableIndexPaths(view)) {
        Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
        deselectItem(view, indexPath, animated);
    }
}

// The visible cell at the index path when it is a T.
template<class T, IndexPathViewType V> std::shared_ptr<T> cell(V& view, IndexPath indexPath)
{
    Dispatch::MainActor::checkIsolated(IndexPathViewFile::contract);
    return std::dynamic_pointer_cast<T>(cell(view, indexPath));
}

} // namespace QVFrameworkCoreUI
