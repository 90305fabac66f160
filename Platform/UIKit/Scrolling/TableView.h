#pragma once

#include "Platform/Foundation/Runtime/IndexPath.h"
#include "Platform/UIKit/Scrolling/IndexedScrollView.h"
#include "Platform/UIKit/Scrolling/ReusableView.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    static std::shared_ptr<TableViewHeaderFooterView> create(
        CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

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
    virtual std::optional<bool> tableViewShouldHighlightRowAt(TableView&, Foundation::IndexPath)
    {
        return std::nullopt;
    }
    virtual void tableViewDidSelectRowAt(TableView&, Foundation::IndexPath) { }
    virtual void tableViewDidDeselectRowAt(TableView&, Foundation::IndexPath) { }
    // None: the section has no header (footer) view.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, std::int64_t /*section*/)
    {
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, std::int64_t /*section*/)
    {
        return nullptr;
    }
};

// Sections of rows, one under the other, each row `rowHeight` high and a section's header and footer
// `sectionHeaderHeight` and `sectionFooterHeight` high (zero: none); see IndexedScrollView for counts,
// reuse and selection. Headers and footers come from the delegate.
class TableView : public IndexedScrollView {
public:
    static std::shared_ptr<TableView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Held weakly; the next count or layout reloads.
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

    // 0 for a section the view does not have.
    std::int64_t numberOfRowsInSection(std::int64_t section) const { return itemCount(section); }

    void registerClassForCellReuseIdentifier(ReuseQueue::Factory factory, const std::string& identifier);
    template<class Cell> void registerClassForCellReuseIdentifier(const std::string& identifier)
    {
        registerClassForCellReuseIdentifier([] { return Cell::create(); }, identifier);
    }
    void registerClassForHeaderFooterViewReuseIdentifier(
        ReuseQueue::Factory factory, const std::string& identifier);
    template<class HeaderFooter>
    void registerClassForHeaderFooterViewReuseIdentifier(const std::string& identifier)
    {
        registerClassForHeaderFooterViewReuseIdentifier([] { return HeaderFooter::create(); }, identifier);
    }
    // A queued or new cell with its row's frame; an identifier nothing is registered for stops the program.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(
        const std::string& identifier, Foundation::IndexPath indexPath);
    // A queued or new view; none for an identifier nothing is registered for.
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& identifier);

    // Shown (visible) rows only.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(Foundation::IndexPath indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<Foundation::IndexPath> indexPathsForVisibleRows() const;
    std::optional<Foundation::IndexPath> indexPathForCell(const TableViewCell& cell) const
    {
        return indexPathOfVisibleCell(cell);
    }
    std::shared_ptr<View> headerViewForSection(std::int64_t section) const;
    std::shared_ptr<View> footerViewForSection(std::int64_t section) const;
    CoreGraphics::Rect rectForRowAtIndexPath(Foundation::IndexPath indexPath) const
    {
        return frameOfElement("", indexPath);
    }

    std::optional<Foundation::IndexPath> indexPathForSelectedRow() const;
    std::vector<Foundation::IndexPath> indexPathsForSelectedRows() const { return selectedIndexPaths(); }
    // As the program selects: the delegate is not asked or told.
    void selectRowAtIndexPath(Foundation::IndexPath indexPath, bool animated, ScrollPosition position)
    {
        select(indexPath, animated, position);
    }
    void deselectRowAtIndexPath(Foundation::IndexPath indexPath, bool /*animated*/) { deselect(indexPath); }
    // As a tap selects: asks should-highlight (absent: yes) and tells did-select (did-deselect).
    void userSelectRowAtIndexPath(Foundation::IndexPath indexPath);

protected:
    explicit TableView(CoreGraphics::Rect frame);
    std::vector<std::int64_t> countsFromDataSource() override;
    // Every row's frame, whatever the area.
    std::vector<std::pair<ElementKey, CoreGraphics::Rect>> computeLayout(
        CoreGraphics::Size& contentSize, std::optional<CoreGraphics::Rect> area) const override;
    std::shared_ptr<View> makeElement(const ElementKey& key) override;
    void showSelected(View& cell, bool selected) override;

private:
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    CoreGraphics::Float m_rowHeight = 44;
    CoreGraphics::Float m_sectionHeaderHeight = 0;
    CoreGraphics::Float m_sectionFooterHeight = 0;
};

} // namespace UIKit
