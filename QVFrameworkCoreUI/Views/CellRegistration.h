#pragma once

#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Scrolling/CollectionView.h"
#include "Platform/UIKit/Scrolling/TableView.h"
#include "QVFrameworkCoreUI/Views/IndexPathViewType.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace QVFrameworkCoreUI {

namespace CellRegistrationFile {
inline constexpr std::string_view collectionView = "QVFrameworkCoreUI/UICollectionView+Tools";
inline constexpr std::string_view tableView = "QVFrameworkCoreUI/UITableView+Tools";
} // namespace CellRegistrationFile

// A collection view's kind of supplementary view: a section header, a footer, or any other kind.
class UICollectionViewSupplementaryViewKind {
public:
    struct Custom {
        std::string value;
        bool operator==(const Custom&) const = default;
    };
    struct Header {
        bool operator==(const Header&) const = default;
    };
    struct Footer {
        bool operator==(const Footer&) const = default;
    };
    using Value = std::variant<Custom, Header, Footer>;

    static UICollectionViewSupplementaryViewKind custom(std::string value)
    {
        return { Custom { std::move(value) } };
    }
    static UICollectionViewSupplementaryViewKind header() { return { Header {} }; }
    static UICollectionViewSupplementaryViewKind footer() { return { Footer {} }; }
    // The platform's header and footer kinds are header and footer; every other text is custom.
    static UICollectionViewSupplementaryViewKind withValue(std::string value);

    const Value& value() const noexcept { return m_value; }
    // The platform's kind text (the carried text for a custom kind).
    std::string supplementaryKind() const;
    bool operator==(const UICollectionViewSupplementaryViewKind&) const = default;

private:
    // NOLINTNEXTLINE(google-explicit-constructor): private; the factories above return braces
    UICollectionViewSupplementaryViewKind(Value value)
        : m_value(std::move(value))
    { }
    Value m_value;
};

// Run-time entries qvValidIndexPath: against the view's own counts; no index path, or a negative
// section or item, is invalid.
bool qvValidIndexPath(const UIKit::CollectionView& view, std::optional<IndexPath> indexPath);
bool qvValidIndexPath(const UIKit::TableView& view, IndexPath indexPath);

// Cells and views register and dequeue under their class's reuse identifier.
template<class Cell> void registerCell(UIKit::CollectionView& view)
{
    view.registerClass<Cell>(reuseIndentifier<Cell>());
}

template<class Supplementary>
void registerView(UIKit::CollectionView& view, const UICollectionViewSupplementaryViewKind& kind)
{
    view.registerClassForSupplementaryView<Supplementary>(
        kind.supplementaryKind(), reuseIndentifier<Supplementary>());
}

// A dequeued cell that is not a Cell stops the program.
template<class Cell> std::shared_ptr<Cell> dequeReusableCell(UIKit::CollectionView& view, IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<Cell>(
        view.dequeueReusableCellWithReuseIdentifier(reuseIndentifier<Cell>(), indexPath));
    if (!cell)
        Swift::fatalError("Failed to dequeue cell.");
    return cell;
}

template<class Supplementary>
std::shared_ptr<Supplementary> dequeueReusableSupplementaryView(
    UIKit::CollectionView& view, const std::string& kind, IndexPath indexPath)
{
    auto supplementary = std::dynamic_pointer_cast<Supplementary>(
        view.dequeueReusableSupplementaryViewOfKind(kind, reuseIndentifier<Supplementary>(), indexPath));
    if (!supplementary)
        Swift::fatalError("Failed to dequeue view.");
    return supplementary;
}

template<class Supplementary>
std::shared_ptr<Supplementary> dequeueReusableSupplementaryView(
    UIKit::CollectionView& view, const UICollectionViewSupplementaryViewKind& kind, IndexPath indexPath)
{
    return dequeueReusableSupplementaryView<Supplementary>(view, kind.supplementaryKind(), indexPath);
}

// Sets the delegate, then the data source.
void setDelegate(UIKit::TableView& view, std::weak_ptr<UIKit::TableViewDelegate> delegate,
    std::weak_ptr<UIKit::TableViewDataSource> dataSource);

template<class Cell> void registerCell(UIKit::TableView& view)
{
    view.registerClassForCellReuseIdentifier<Cell>(reuseIndentifier<Cell>());
}

template<class HeaderFooter> void registerHeaderFooterView(UIKit::TableView& view)
{
    view.registerClassForHeaderFooterViewReuseIdentifier<HeaderFooter>(reuseIndentifier<HeaderFooter>());
}

template<class Cell> std::shared_ptr<Cell> dequeueReusableCell(UIKit::TableView& view, IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<Cell>(
        view.dequeueReusableCellWithIdentifier(reuseIndentifier<Cell>(), indexPath));
    if (!cell)
        Swift::fatalError("Failed to dequeue cell.");
    return cell;
}

// Also for a header: the one text covers both.
template<class HeaderFooter>
std::shared_ptr<HeaderFooter> dequeueReusableHeaderFooterView(UIKit::TableView& view)
{
    auto headerFooter = std::dynamic_pointer_cast<HeaderFooter>(
        view.dequeueReusableHeaderFooterViewWithIdentifier(reuseIndentifier<HeaderFooter>()));
    if (!headerFooter)
        Swift::fatalError("Failed to dequeue footer view.");
    return headerFooter;
}

} // namespace QVFrameworkCoreUI
