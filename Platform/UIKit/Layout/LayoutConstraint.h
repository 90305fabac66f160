#pragma once

#include "Platform/UIKit/Layout/LayoutAnchor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UIKit {

class LayoutConstraint;
using LayoutConstraintList = std::vector<std::shared_ptr<LayoutConstraint>>;

// A rule of the layout: first relation second x multiplier + constant, or first relation constant
// when there is no second anchor. Reference type, main thread only.
//
// Active constraints are installed on the nearest common ancestor of their items (a guide counts as
// its owning view) and solved into the frames of the views that do not translate their autoresizing
// mask into constraints. A constraint whose items share no ancestor cannot be active: activating it
// is reported and leaves it inactive. Taking a view out of its superview (or moving it) deactivates
// the constraints between its tree and the rest.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    // `second` null: first relation constant. Inactive, required, no identifier.
    static std::shared_ptr<LayoutConstraint> create(std::shared_ptr<LayoutAnchor> first,
        LayoutRelation relation, std::shared_ptr<LayoutAnchor> second, double multiplier,
        CoreGraphics::Float constant);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    const std::shared_ptr<LayoutAnchor>& firstAnchor() const noexcept { return m_first; }
    const std::shared_ptr<LayoutAnchor>& secondAnchor() const noexcept { return m_second; }
    LayoutItem* firstItem() const noexcept { return m_first->item(); }
    LayoutItem* secondItem() const noexcept { return m_second ? m_second->item() : nullptr; }
    LayoutAttribute firstAttribute() const noexcept { return m_first->attribute(); }
    LayoutAttribute secondAttribute() const noexcept
    {
        return m_second ? m_second->attribute() : LayoutAttribute::notAnAttribute;
    }
    // As given, so a value outside -1...1 reads back as it was given (and is solved as equal).
    LayoutRelation relation() const noexcept { return m_relation; }
    double multiplier() const noexcept { return m_multiplier; }

    CoreGraphics::Float constant() const noexcept { return m_constant; }
    // An active constraint is re-solved from where the layout stands. A constant that is not finite
    // is reported and not taken (made with one, the constraint reports it and takes 0; a multiplier
    // that is not finite likewise takes 1).
    void setConstant(CoreGraphics::Float constant);
    LayoutPriority priority() const noexcept { return m_priority; }
    // A priority outside 1...1000 (or not a number) is reported and not taken.
    void setPriority(LayoutPriority priority);
    const std::string& identifier() const noexcept { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    bool isActive() const noexcept { return m_active; }
    void setActive(bool active);
    // The view it is installed on while active.
    std::shared_ptr<View> installedOn() const;

    // One by one, in order; an empty list does nothing.
    static void activate(const LayoutConstraintList& constraints);
    static void deactivate(const LayoutConstraintList& constraints);

    // "<identifier> UIView(0x...).width == 0.5 x UIView(0x...).width + 8 (priority 250)"
    std::string description() const;

private:
    friend class ConstraintLayoutEngine;
    friend class View;
    LayoutConstraint(std::shared_ptr<LayoutAnchor> first, LayoutRelation relation,
        std::shared_ptr<LayoutAnchor> second, double multiplier, CoreGraphics::Float constant);

    std::shared_ptr<LayoutAnchor> m_first;
    std::shared_ptr<LayoutAnchor> m_second;
    LayoutRelation m_relation;
    double m_multiplier;
    CoreGraphics::Float m_constant;
    LayoutPriority m_priority;
    std::string m_identifier;
    bool m_active = false;
    View* m_installedOn = nullptr;
    std::uint64_t m_order = 0; // of activation, while active
};

// What the layout tells the host about constraints it cannot honour. The layout goes on either way:
// an unsatisfiable constraint stays active but out of the solution (it is tried again whenever a
// constraint leaves the layout), and a constraint without a common ancestor stays inactive. Each
// goes to Swift::report (Platform/Swift/Diagnostics.h) with this as its detail and the message as
// its text.
struct LayoutConstraintReport {
    enum class Kind {
        // A required constraint conflicts with the required ones already in the layout.
        unsatisfiable,
        // Its items have no common ancestor (or a guide is in no view, or an item is gone).
        noCommonAncestor,
        // A priority outside 1...1000.
        invalidPriority,
        // A constant or multiplier that is not finite.
        invalidConstant,
        // The solver stopped a run that would not end; the layout may be off until the next change.
        internalFailure,
    };
    Kind kind;
    std::shared_ptr<LayoutConstraint> constraint;
    std::string message;
};

} // namespace UIKit
