#pragma once

#include "Platform/Foundation/Runtime/IndexPath.h"
#include "Platform/UIKit/Scrolling/ReusableView.h"
#include "Platform/UIKit/Scrolling/ScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace UIKit {

// Where a selection scrolls to; none leaves the offset alone.
enum class ScrollPosition : unsigned { none = 0, top = 1, centeredVertically = 2, bottom = 4 };

// What tables and collections share: counts taken from the data source at a reload (the first count
// or layout takes them) and kept until the next, the shown elements with their reuse, and the
// selection, kept by index path. Subclasses place the elements and make new ones.
class IndexedScrollView : public ScrollView {
public:
    // Takes the counts from the data source again, forgets the selection and queues every shown view.
    void reloadData();
    std::int64_t numberOfSections() const;

    bool allowsSelection() const noexcept { return m_allowsSelection; }
    void setAllowsSelection(bool allows) noexcept { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const noexcept { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) noexcept { m_allowsMultipleSelection = allows; }

    void layoutSubviews() override;

protected:
    explicit IndexedScrollView(CoreGraphics::Rect frame, VisibleElements visible = {});

    // Items (rows) the view shows in a section; 0 for a section it does not have.
    std::int64_t itemCount(std::int64_t section) const;
    // The data source's counts, one a section (none without a data source).
    virtual std::vector<std::int64_t> countsFromDataSource() = 0;
    // The content size, and every element's frame or (with an area) those of at least every element
    // that meets the area: a layout pass lays out what is visible, whatever the counts.
    virtual std::vector<std::pair<ElementKey, CoreGraphics::Rect>> computeLayout(
        CoreGraphics::Size& contentSize, std::optional<CoreGraphics::Rect> area) const = 0;
    // A newly shown element's view, from the data source or delegate (none: it stays empty).
    virtual std::shared_ptr<View> makeElement(const ElementKey& key) = 0;
    virtual void showSelected(View& cell, bool selected) = 0;

    // A queued or new view; none when nothing is registered and `required` is false, else a stop.
    std::shared_ptr<View> dequeue(const std::string& kind, const std::string& identifier, bool required);
    ReuseQueue& reuseQueue() noexcept { return m_reuseQueue; }
    const VisibleElements& visible() const noexcept { return m_visible; }
    // Where the layout puts the element (zero for one the view does not have); by default found in
    // the whole layout.
    virtual CoreGraphics::Rect frameOfElement(const std::string& kind, Foundation::IndexPath indexPath) const;
    // The shown cells ("" kind) and their index paths, ascending.
    std::vector<std::pair<Foundation::IndexPath, std::shared_ptr<View>>> visibleCellViews() const;
    std::optional<Foundation::IndexPath> indexPathOfVisibleCell(const View& cell) const;

    std::vector<Foundation::IndexPath> selectedIndexPaths() const
    {
        return { m_selected.begin(), m_selected.end() };
    }
    // As the program selects: one item replaces the selection unless several are allowed; an index
    // path the view does not have is ignored.
    void select(Foundation::IndexPath indexPath, bool animated, ScrollPosition position);
    void deselect(Foundation::IndexPath indexPath);
    enum class TapResult { none, selected, deselected };
    // As a tap on an item the delegate lets through: with several allowed a selected item deselects.
    TapResult tap(Foundation::IndexPath indexPath);

private:
    void reloadIfNeeded() const;

    mutable bool m_needsReload = true;
    mutable std::vector<std::int64_t> m_counts;
    ReuseQueue m_reuseQueue;
    VisibleElements m_visible;
    std::set<Foundation::IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};

} // namespace UIKit
