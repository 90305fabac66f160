#pragma once

#include "Platform/Swift/OptionSet.h"
#include "Platform/UIKit/Views/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace UIKit {

struct Touch;

// The platform's control states, as bits (raw values as the platform's); normal is no bit.
struct ControlState : Swift::OptionSet<ControlState, unsigned> {
    static constexpr unsigned normalBits = 0;
    static constexpr unsigned highlightedBit = 1u << 0;
    static constexpr unsigned disabledBit = 1u << 1;
    static constexpr unsigned selectedBit = 1u << 2;

    static constexpr ControlState normal() { return { normalBits }; }
    static constexpr ControlState highlighted() { return { highlightedBit }; }
    static constexpr ControlState disabled() { return { disabledBit }; }
    static constexpr ControlState selected() { return { selectedBit }; }
};

// The platform's control events, as bits (raw values as the platform's).
enum class ControlEvents : unsigned {
    touchDown = 1u << 0,
    touchDownRepeat = 1u << 1,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    primaryActionTriggered = 1u << 13,
    allTouchEvents = 0x0FFFu,
    allEvents = 0xFFFFFFFFu,
};

} // namespace UIKit

template<> inline constexpr bool Swift::isOptionSet<UIKit::ControlEvents> = true;

namespace UIKit {

using Swift::intersects;
using Swift::operator|;

// A view that turns touches into events and keeps enabled, highlighted and selected flags, as the
// platform's control. Actions are registered per event mask and sent in the order they were added;
// sendActions works over a copy of the list, so an action may add or remove others. A touch that
// begins in an enabled control highlights it (touch down), follows it (drag inside and outside,
// the highlight only while inside, 70 points of slack around the bounds as the platform's) and ends
// with touch up inside or outside, or a cancel. Main thread only.
class Control : public View {
public:
    using Action = std::function<void(Control& sender, ControlEvents event)>;
    using TargetID = std::size_t;

    static std::shared_ptr<Control> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    bool isEnabled() const noexcept { return m_isEnabled; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const noexcept { return m_isHighlighted; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const noexcept { return m_isSelected; }
    virtual void setSelected(bool selected);
    // The flags as a state: highlighted, disabled and selected bits.
    ControlState state() const noexcept;
    bool isTracking() const noexcept { return m_isTracking; }
    bool isTouchInside() const noexcept { return m_isTouchInside; }

    TargetID addTarget(Action action, ControlEvents events);
    // The target is held weakly; its action is skipped once it is gone.
    template<class T>
    TargetID addTarget(const std::shared_ptr<T>& target, void (T::*action)(Control&), ControlEvents events)
    {
        std::weak_ptr<T> weak = target;
        return addTarget(
            [weak, action](Control& sender, ControlEvents) {
                if (auto alive = weak.lock())
                    (alive.get()->*action)(sender);
            },
            events);
    }
    // Removes the target from those events; once it listens to none, it is gone.
    void removeTarget(TargetID target, ControlEvents events = ControlEvents::allEvents);
    // The events some action listens to.
    ControlEvents allControlEvents() const noexcept;
    // Sends every action registered for any of the events, in the order added.
    void sendActions(ControlEvents events);

    // A disabled control takes no touches.
    std::shared_ptr<View> hitTest(CoreGraphics::Point point) override;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

protected:
    explicit Control(CoreGraphics::Rect frame);
    explicit Control(Foundation::KeyedUnarchiver& coder);

private:
    struct Target {
        TargetID id;
        unsigned events;
        Action action;
    };
    bool touchIsNear(const Touch& touch) const;

    std::vector<Target> m_targets;
    TargetID m_nextTarget = 1;
    bool m_isEnabled = true;
    bool m_isHighlighted = false;
    bool m_isSelected = false;
    bool m_isTracking = false;
    bool m_isTouchInside = false;
};

} // namespace UIKit
