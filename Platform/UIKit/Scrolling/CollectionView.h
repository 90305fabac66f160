#pragma once

#include "Platform/Foundation/Runtime/IndexPath.h"
#include "Platform/UIKit/Scrolling/IndexedScrollView.h"
#include "Platform/UIKit/Scrolling/ReusableView.h"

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
    static std::shared_ptr<CollectionReusableView> create(
        CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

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
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAt(
        CollectionView&, Foundation::IndexPath)
        = 0;
    // Not implemented: one section.
    virtual std::optional<std::int64_t> numberOfSectionsInCollectionView(CollectionView&)
    {
        return std::nullopt;
    }
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElement(
        CollectionView&, const std::string& /*kind*/, Foundation::IndexPath)
    {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Not implemented: the item may be selected (highlighted).
    virtual std::optional<bool> collectionViewShouldSelectItemAt(CollectionView&, Foundation::IndexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<bool> collectionViewShouldHighlightItemAt(CollectionView&, Foundation::IndexPath)
    {
        return std::nullopt;
    }
    virtual void collectionViewDidSelectItemAt(CollectionView&, Foundation::IndexPath) { }
    virtual void collectionViewDidDeselectItemAt(CollectionView&, Foundation::IndexPath) { }
};

// Raw values as the platform's.
enum class CollectionViewScrollDirection { vertical = 0, horizontal = 1 };

// Lays items out in lines: left to right, wrapping at the view's width (vertical scrolling), each
// section after the previous one with its header, insets and footer; scrolling horizontally, top to
// bottom, wrapping at the view's height, each section to the right of the previous one (headers and
// footers are not placed then). Items keep the minimum spacing between them (they are not spread
// over the line); lines keep the minimum line spacing.
class CollectionViewFlowLayout {
public:
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::vertical;
    CoreGraphics::Size itemSize { 50, 50 };
    CoreGraphics::Float minimumLineSpacing = 10;
    CoreGraphics::Float minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    // Zero height: no header (footer) view.
    CoreGraphics::Size headerReferenceSize;
    CoreGraphics::Size footerReferenceSize;
};

// Sections of items placed by a flow layout (see IndexedScrollView for counts, reuse and selection).
// Cells and supplementary views come from the data source, which takes them from the reuse queue.
class CollectionView : public IndexedScrollView {
public:
    static std::shared_ptr<CollectionView> create(
        CoreGraphics::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const noexcept
    {
        return m_layout;
    }
    // Re-lays the items out.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Held weakly; the next count or layout reloads.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly; it is the scroll view's delegate as well.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    // 0 for a section the view does not have.
    std::int64_t numberOfItemsInSection(std::int64_t section) const { return itemCount(section); }

    void registerClass(ReuseQueue::Factory factory, const std::string& identifier);
    template<class Cell> void registerClass(const std::string& identifier)
    {
        registerClass([] { return Cell::create(); }, identifier);
    }
    void registerClassForSupplementaryView(
        ReuseQueue::Factory factory, const std::string& kind, const std::string& identifier);
    template<class Supplementary>
    void registerClassForSupplementaryView(const std::string& kind, const std::string& identifier)
    {
        registerClassForSupplementaryView([] { return Supplementary::create(); }, kind, identifier);
    }
    // A queued or new view of the identifier, with the frame the layout gives it. An identifier
    // nothing is registered for stops the program.
    std::shared_ptr<CollectionReusableView> dequeueReusableCellWithReuseIdentifier(
        const std::string& identifier, Foundation::IndexPath indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(
        const std::string& kind, const std::string& identifier, Foundation::IndexPath indexPath);

    // Shown (visible) cells only.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    // Ascending.
    std::vector<Foundation::IndexPath> indexPathsForVisibleItems() const;
    std::optional<Foundation::IndexPath> indexPathForCell(const CollectionViewCell& cell) const
    {
        return indexPathOfVisibleCell(cell);
    }
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(
        const std::string& kind, Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<CollectionReusableView>> visibleSupplementaryViewsOfKind(
        const std::string& kind) const;
    // Where the layout puts the item (zero for one the view does not have).
    CoreGraphics::Rect frameForItemAtIndexPath(Foundation::IndexPath indexPath) const
    {
        return frameOfElement("", indexPath);
    }

    // Ascending.
    std::vector<Foundation::IndexPath> indexPathsForSelectedItems() const { return selectedIndexPaths(); }
    // As the program selects: the delegate is not asked or told.
    void selectItemAtIndexPath(Foundation::IndexPath indexPath, bool animated, ScrollPosition position)
    {
        select(indexPath, animated, position);
    }
    void deselectItemAtIndexPath(Foundation::IndexPath indexPath, bool /*animated*/) { deselect(indexPath); }
    // As a tap selects: asks should-select (absent: yes) and tells did-select (did-deselect).
    void userSelectItemAtIndexPath(Foundation::IndexPath indexPath);

protected:
    CollectionView(CoreGraphics::Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    std::vector<std::int64_t> countsFromDataSource() override;
    // Items are placed by arithmetic: with an area, only the lines that meet it (and one more on
    // each side), so a pass costs what is visible, whatever the counts.
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> computeLayout(
        CoreGraphics::Size& contentSize, std::optional<CoreGraphics::Rect> area) const override;
    CoreGraphics::Rect frameOfElement(
        const std::string& kind, Foundation::IndexPath indexPath) const override;
    std::shared_ptr<View> makeElement(const ElementKey& key) override;
    void showSelected(View& cell, bool selected) override;

private:
    // What of the layout to make: every element, those near an area, or one element.
    struct Wanted {
        std::optional<CoreGraphics::Rect> area;
        const ElementKey* only = nullptr;
    };
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> layOut(
        CoreGraphics::Size& contentSize, const Wanted& wanted) const;
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> layOutHorizontally(
        CoreGraphics::Size& contentSize, const Wanted& wanted) const;

    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
};

} // namespace UIKit
