/*
 * Maps supplementary-view kinds to and from the platform's kind texts, checks index paths against
 * a view's counts after a main-thread check, and connects a table view to its delegate and data
 * source.
 */
#include "QVFrameworkCoreUI/Views/CellRegistration.h"

#include "Platform/Dispatch/MainActorCheck.h"

namespace QVFrameworkCoreUI {

using Dispatch::MainActor::checkIsolated;

UICollectionViewSupplementaryViewKind UICollectionViewSupplementaryViewKind::withValue(std::string value)
{
    // Recognising the platform texts here matters for equality: a custom kind carrying the
    // header's text does not compare equal to header().
    if (value == UIKit::CollectionElementKindSectionHeader)
        return header();
    if (value == UIKit::CollectionElementKindSectionFooter)
        return footer();
    return custom(std::move(value));
}

std::string UICollectionViewSupplementaryViewKind::supplementaryKind() const
{
    if (std::holds_alternative<Header>(m_value))
        return std::string(UIKit::CollectionElementKindSectionHeader);
    if (std::holds_alternative<Footer>(m_value))
        return std::string(UIKit::CollectionElementKindSectionFooter);
    // Header and Footer are ruled out above, so the variant must hold Custom.
    return std::get<Custom>(m_value).value;
}

bool qvValidIndexPath(const UIKit::CollectionView& view, std::optional<IndexPath> indexPath)
{
    checkIsolated(CellRegistrationFile::collectionView);
    // The presence test must come first, since an empty optional may not be dereferenced.
    return indexPath && isWithinCounts(view, *indexPath);
}

bool qvValidIndexPath(const UIKit::TableView& view, IndexPath indexPath)
{
    checkIsolated(CellRegistrationFile::tableView);
    return isWithinCounts(view, indexPath);
}

void setDelegate(UIKit::TableView& view, std::weak_ptr<UIKit::TableViewDelegate> delegate,
    std::weak_ptr<UIKit::TableViewDataSource> dataSource)
{
    view.setDelegate(std::move(delegate));
    view.setDataSource(std::move(dataSource));
}

} // namespace QVFrameworkCoreUI
