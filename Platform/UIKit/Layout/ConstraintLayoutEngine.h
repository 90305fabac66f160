#pragma once

#include "Platform/UIKit/Layout/Solver.h"
#include "Platform/UIKit/Layout/LayoutConstraint.h"
#include "Platform/UIKit/Layout/LayoutEngine.h"

#include <cstdint>
#include <map>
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
// Work follows what changed: a layout pass re-reads the frames that were set since the last one and
// the solved values that moved, never every item; taking a constraint out, rebuilding an item and
// destroying one look only at the constraints that name it (and retry only the refused ones, in the
// order they were activated). See the module README for how each kind of tree grows.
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
    void frameDidChange(View& view); // a view that translates its autoresizing mask: bounds, centre, anchor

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
    Layout::Expression expression(
        LayoutItem& item, LayoutAttribute attribute, const View* space, std::vector<Record*>& touched);
    bool solve(LayoutConstraint& constraint, Entry& entry, bool report);
    void unsolve(LayoutConstraint& constraint, Entry& entry);
    void retryRefused();
    void use(Entry& entry, LayoutConstraint& constraint);
    LayoutConstraintList users(const Record& record) const;
    void syncFrames();
    void noteMoved(const View& view);
    void install(LayoutConstraint& constraint, View& view);
    void uninstall(LayoutConstraint& constraint);
    void changed(LayoutConstraint& constraint);
    void markChanged();
    void report(LayoutConstraintReport::Kind kind, LayoutConstraint* constraint, std::string message);

    Layout::Solver m_solver;
    std::unordered_map<const LayoutItem*, std::unique_ptr<Record>> m_records;
    std::unordered_map<const LayoutConstraint*, std::unique_ptr<Entry>> m_entries;
    std::unordered_map<const void*, Record*> m_byVariable; // by Variable::identity
    std::map<std::uint64_t, LayoutConstraint*> m_refused; // active, out of the solver; by activation
    std::uint64_t m_activations = 0;
    std::vector<const LayoutItem*> m_framesSet; // translating views whose frames changed since synced
    std::vector<const LayoutItem*> m_fresh; // items whose records are new since the last pass
    std::vector<const LayoutItem*> m_displaced; // placed views whose frames were set from outside
    std::unordered_map<const LayoutItem*, std::vector<const LayoutItem*>> m_toPlace; // by container
    std::vector<const void*> m_changedBuffer;
    std::uint64_t m_passes = 0;
    double m_scale = 0; // the pixel scale of the last pass
    bool m_placing = false;
};

} // namespace UIKit
