#pragma once

#include "Platform/UIKit/Layout/Solver.h"
#include "Platform/UIKit/LayoutConstraint.h"
#include "Platform/UIKit/LayoutEngine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace UIKit {

class LayoutGuide;

// The layout engine of constraints: active constraints go into one incremental solver, and a view's
// layout pass reads from it the frames of its subviews that do not translate their autoresizing mask
// (and the rectangles of its custom guides).
//
// Every item a constraint names, or whose space lies between an item and the constraint's common
// ancestor, has four unknowns: its rectangle in its container's bounds space (x, y, width, height).
// An edge in the ancestor's space is the sum of the x (or y) of the item and of each container
// between; the ancestor's own edges are 0 and its width and height, whatever its bounds' origin (so a
// scrolled view's content keeps its place in the content). Views that translate their autoresizing
// mask hold their current frame with required constraints; a view's own guides hold its bounds less
// its insets; a view that does not translate keeps its intrinsic content size with its hugging and
// compression-resistance priorities. Frames are rounded to the main screen's pixels.
//
// One per process (`shared()`), installed as the layout engine when the first constraint is
// activated and no other engine is. Main thread only.
class ConstraintLayoutEngine final : public LayoutEngine {
public:
    static const std::shared_ptr<ConstraintLayoutEngine>& shared();
    // The shared engine if it was made already, else null (what items ask as they go).
    static ConstraintLayoutEngine* existing() noexcept;
    ~ConstraintLayoutEngine() override;

    void layoutSubviews(View& view) override;
    void intrinsicContentSizeDidChange(View& view) override;

    // What the solver holds, for checks that the layout does not grow.
    Layout::Solver::Size solverSize() const { return m_solver.size(); }
    std::size_t itemCount() const noexcept { return m_records.size(); }

    // From the constraints and views.
    void activate(LayoutConstraint& constraint);
    void deactivate(LayoutConstraint& constraint);
    void constantDidChange(LayoutConstraint& constraint);
    void priorityDidChange(LayoutConstraint& constraint);
    void constraintWillBeDestroyed(LayoutConstraint& constraint);
    void itemWillBeDestroyed(LayoutItem& item);
    void viewWillLeaveSuperview(View& view);
    void guideWillLeaveView(LayoutGuide& guide);
    void itemDidChange(LayoutItem& item); // its translation flag, insets, margins or content priorities

    ConstraintLayoutEngine();

private:
    struct Record;
    struct Entry;

    Record& acquire(LayoutItem& item);
    void release(Record& record);
    std::vector<Layout::Constraint> fixedFor(const Record& record, bool& follows) const;
    void addFixed(Record& record);
    void removeFixed(Record& record);
    bool syncFixed(Record& record);
    void rebuild(Record& record);
    Layout::Expression expression(LayoutItem& item, LayoutAttribute attribute, const View* space,
        std::vector<Record*>& touched);
    bool solve(LayoutConstraint& constraint, Entry& entry, bool report);
    void unsolve(Entry& entry);
    void retryRefused();
    void changed(LayoutConstraint& constraint);
    void markChanged();
    void report(LayoutConstraintReport::Kind kind, LayoutConstraint* constraint, std::string message);

    Layout::Solver m_solver;
    std::unordered_map<const LayoutItem*, std::unique_ptr<Record>> m_records;
    std::unordered_map<const LayoutConstraint*, std::unique_ptr<Entry>> m_entries;
    std::vector<Record*> m_fixedRecords; // records whose fixed constraints follow frames and insets
    bool m_valuesChanged = false;
};

} // namespace UIKit
