#pragma once

#include "Platform/Foundation/IndexPath.h"
#include "Platform/UIKit/CollectionView.h"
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

class TableView;

class TableViewCell : public View, public ReusableView {
public:
    static constexpr std::string_view className = "UITableViewCell";
    static std::shared_ptr<TableViewCell> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    bool isSelected() const noexcept { return m_isSelected; }
    virtual void setSelected(bool selected) { m_isSelected = selected; }
    const std::shared_ptr<View>& contentView() const noexcept { return m_contentView; }
    void layoutSubviews() override;
    void prepareForReuse() override { setSelected(false); }

protected:
    explicit TableViewCell(CoreGraphics::Rect frame);

private:
    std::shared_ptr<View> m_contentView;
    bool m_isSelected = false;
};

// A section's header or footer, reused as cells are.
class TableViewHeaderFooterView : public View, public ReusableView {
public:
    static constexpr std::string_view className = "UITableViewHeaderFooterView";
    static std::shared_ptr<TableViewHeaderFooterView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

protected:
    explicit TableViewHeaderFooterView(CoreGraphics::Rect frame);
};

// Optional questions answer nothing where the data source (delegate) does not implement them.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t tableViewNumberOfRowsInSection(TableView&, std::int64_t section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAt(TableView&, Foundation::IndexPath) = 0;
    // Not implemented: one section.
    virtual std::optional<std::int64_t> numberOfSectionsInTableView(TableView&) { return std::nullopt; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Not implemented: the row may be highlighted (and so selected by a tap).
    virtual std::optional<bool> tableViewShouldHighlightRowAt(TableView&, Foundation::IndexPath) { return std::nullopt; }
    virtual void tableViewDidSelectRowAt(TableView&, Foundation::IndexPath) { }
    virtual void tableViewDidDeselectRowAt(TableView&, Foundation::IndexPath) { }
    // None: the section has no header (footer) view.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, std::int64_t /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, std::int64_t /*section*/) { return nullptr; }
};

// Sections of rows, one under the other, each row `rowHeight` high and a section's header and footer
// `sectionHeaderHeight` and `sectionFooterHeight` high (zero: none). Counts are taken from the data
// source at a reload (the first layout reloads) and kept until the next; rows that scroll off screen
// are queued for reuse.
class TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Held weakly; the next layout reloads.
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly; it is the scroll view's delegate as well.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    CoreGraphics::Float rowHeight() const noexcept { return m_rowHeight; }
    void setRowHeight(CoreGraphics::Float height);
    CoreGraphics::Float sectionHeaderHeight() const noexcept { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(CoreGraphics::Float height);
    CoreGraphics::Float sectionFooterHeight() const noexcept { return m_sectionFooterHeight; }
    void setSectionFooterHeight(CoreGraphics::Float height);

    void reloadData();
    std::int64_t numberOfSections() const;
    // 0 for a section the view does not have.
    std::int64_t numberOfRowsInSection(std::int64_t section) const;

    void registerClassForCellReuseIdentifier(ReuseQueue::Factory factory, const std::string& identifier);
    template<class Cell> void registerClassForCellReuseIdentifier(const std::string& identifier)
    {
        registerClassForCellReuseIdentifier([] { return Cell::create(); }, identifier);
    }
    void registerClassForHeaderFooterViewReuseIdentifier(ReuseQueue::Factory factory, const std::string& identifier);
    template<class HeaderFooter> void registerClassForHeaderFooterViewReuseIdentifier(const std::string& identifier)
    {
        registerClassForHeaderFooterViewReuseIdentifier([] { return HeaderFooter::create(); }, identifier);
    }
    // A queued or new cell; an identifier nothing is registered for stops the program.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, Foundation::IndexPath indexPath);
    // A queued or new view; none for an identifier nothing is registered for.
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(const std::string& identifier);

    // Shown (visible) rows only.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<Foundation::IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerViewForSection(std::int64_t section) const;
    std::shared_ptr<View> footerViewForSection(std::int64_t section) const;
    CoreGraphics::Rect rectForRowAtIndexPath(Foundation::IndexPath indexPath) const;

    bool allowsSelection() const noexcept { return m_allowsSelection; }
    void setAllowsSelection(bool allows) noexcept { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const noexcept { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) noexcept { m_allowsMultipleSelection = allows; }
    std::optional<Foundation::IndexPath> indexPathForSelectedRow() const;
    std::vector<Foundation::IndexPath> indexPathsForSelectedRows() const;
    // As the program selects: the delegate is not asked or told.
    void selectRowAtIndexPath(Foundation::IndexPath indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(Foundation::IndexPath indexPath, bool animated);
    // As a tap selects: asks should-highlight (absent: yes) and tells did-select.
    void userSelectRowAtIndexPath(Foundation::IndexPath indexPath);

    void layoutSubviews() override;

protected:
    explicit TableView(CoreGraphics::Rect frame);

private:
    void reloadIfNeeded() const;
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> computeLayout(CoreGraphics::Float& height) const;

    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    CoreGraphics::Float m_rowHeight = 44;
    CoreGraphics::Float m_sectionHeaderHeight = 0;
    CoreGraphics::Float m_sectionFooterHeight = 0;
    mutable bool m_needsReload = true;
    mutable std::vector<std::int64_t> m_rowCounts;
    ReuseQueue m_reuseQueue;
    VisibleElements m_visible;
    std::set<Foundation::IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};

} // namespace UIKit
