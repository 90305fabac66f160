#pragma once

#include "Platform/Foundation/IndexPath.h"
#include "Platform/UIKit/ReusableView.h"
#include "Platform/UIKit/ScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace UIKit {

class CollectionView;

// A supplementary view (a section's header or footer) or, through CollectionViewCell, a cell.
class CollectionReusableView : public View, public ReusableView {
public:
    static constexpr std::string_view className = "UICollectionReusableView";
    static std::shared_ptr<CollectionReusableView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

protected:
    explicit CollectionReusableView(CoreGraphics::Rect frame);
};

class CollectionViewCell : public CollectionReusableView {
public:
    static constexpr std::string_view className = "UICollectionViewCell";
    static std::shared_ptr<CollectionViewCell> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    bool isSelected() const noexcept { return m_isSelected; }
    virtual void setSelected(bool selected) { m_isSelected = selected; }
    // Where subclasses put their content.
    const std::shared_ptr<View>& contentView() const noexcept { return m_contentView; }
    void layoutSubviews() override;
    // A reused cell starts unselected.
    void prepareForReuse() override { setSelected(false); }

protected:
    explicit CollectionViewCell(CoreGraphics::Rect frame);

private:
    std::shared_ptr<View> m_contentView;
    bool m_isSelected = false;
};

// The platform's kinds of section headers and footers.
inline constexpr std::string_view CollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr std::string_view CollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Its optional questions answer nothing (std::nullopt, nullptr) where the data source does not
// implement them; the view then does as the platform does without them.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual std::int64_t collectionViewNumberOfItemsInSection(CollectionView&, std::int64_t section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(CollectionView&, Foundation::IndexPath) = 0;
    // Not implemented: one section.
    virtual std::optional<std::int64_t> numberOfSectionsInCollectionView(CollectionView&) { return std::nullopt; }
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElement(
        CollectionView&, const std::string& /*kind*/, Foundation::IndexPath)
    {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Not implemented: the item may be selected (highlighted).
    virtual std::optional<bool> collectionViewShouldSelectItemAt(CollectionView&, Foundation::IndexPath) { return std::nullopt; }
    virtual std::optional<bool> collectionViewShouldHighlightItemAt(CollectionView&, Foundation::IndexPath)
    {
        return std::nullopt;
    }
    virtual void collectionViewDidSelectItemAt(CollectionView&, Foundation::IndexPath) { }
    virtual void collectionViewDidDeselectItemAt(CollectionView&, Foundation::IndexPath) { }
};

// Where a selection scrolls to; none leaves the offset alone.
enum class ScrollPosition : unsigned { none = 0, top = 1, centeredVertically = 2, bottom = 4 };

// Lays items out in lines: left to right, wrapping at the view's width (vertical scrolling), each
// section after the previous one with its header, insets and footer. Items keep the minimum spacing
// between them (they are not spread over the line).
class CollectionViewFlowLayout {
public:
    CoreGraphics::Size itemSize { 50, 50 };
    CoreGraphics::Float minimumLineSpacing = 10;
    CoreGraphics::Float minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    // Zero height: no header (footer) view.
    CoreGraphics::Size headerReferenceSize;
    CoreGraphics::Size footerReferenceSize;
};

// Sections of items placed by a flow layout. The view keeps the counts it took from its data source
// at the last reload (the first layout reloads), so a data source that changed without a reload
// reports other counts than the view shows. Cells and supplementary views come from the data source,
// which takes them from the reuse queue (dequeue...); those that scroll off screen are queued.
class CollectionView : public ScrollView {
public:
    static std::shared_ptr<CollectionView> create(
        CoreGraphics::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const noexcept { return m_layout; }
    // Re-lays the items out.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Held weakly; the next layout reloads.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly; it is the scroll view's delegate as well.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // Takes the counts from the data source again, forgets the selection and queues every shown view.
    void reloadData();
    std::int64_t numberOfSections() const;
    // 0 for a section the view does not have.
    std::int64_t numberOfItemsInSection(std::int64_t section) const;

    void registerClass(ReuseQueue::Factory factory, const std::string& identifier);
    template<class Cell> void registerClass(const std::string& identifier)
    {
        registerClass([] { return Cell::create(); }, identifier);
    }
    void registerClassForSupplementaryView(ReuseQueue::Factory factory, const std::string& kind, const std::string& identifier);
    template<class Supplementary> void registerClassForSupplementaryView(const std::string& kind, const std::string& identifier)
    {
        registerClassForSupplementaryView([] { return Supplementary::create(); }, kind, identifier);
    }
    // A queued or new view of the identifier. One nothing is registered for stops the program.
    std::shared_ptr<CollectionReusableView> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, Foundation::IndexPath indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(
        const std::string& kind, const std::string& identifier, Foundation::IndexPath indexPath);

    // Shown (visible) cells only.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    // Ascending.
    std::vector<Foundation::IndexPath> indexPathsForVisibleItems() const;
    std::optional<Foundation::IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(
        const std::string& kind, Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionReusableView>> visibleSupplementaryViewsOfKind(const std::string& kind) const;
    // Where the layout puts the item (zero for one the view does not have).
    CoreGraphics::Rect frameForItemAtIndexPath(Foundation::IndexPath indexPath) const;

    bool allowsSelection() const noexcept { return m_allowsSelection; }
    void setAllowsSelection(bool allows) noexcept { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const noexcept { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) noexcept { m_allowsMultipleSelection = allows; }
    // Ascending.
    std::vector<Foundation::IndexPath> indexPathsForSelectedItems() const;
    // As the program selects: the delegate is not asked or told. One item replaces the selection unless
    // several are allowed; an index path the view does not have is ignored.
    void selectItemAtIndexPath(Foundation::IndexPath indexPath, bool animated, ScrollPosition position);
    void deselectItemAtIndexPath(Foundation::IndexPath indexPath, bool animated);
    // As a tap selects: asks should-select (absent: yes) and tells did-select; with single selection a
    // selected item stays selected.
    void userSelectItemAtIndexPath(Foundation::IndexPath indexPath);

    void layoutSubviews() override;

protected:
    CollectionView(CoreGraphics::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);

private:
    void reloadIfNeeded() const;
    // Every element's frame, cells first within a section's header and footer, and the content height.
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> computeLayout(CoreGraphics::Float& height) const;
    void scrollToItem(Foundation::IndexPath indexPath, ScrollPosition position, bool animated);

    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    // Counts and frames, taken lazily (asking for counts before the first layout reloads, as the platform).
    mutable bool m_needsReload = true;
    mutable std::vector<std::int64_t> m_itemCounts;
    ReuseQueue m_reuseQueue;
    VisibleElements m_visible;
    std::set<Foundation::IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};

} // namespace UIKit
