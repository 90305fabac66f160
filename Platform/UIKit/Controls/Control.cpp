/*
 * Turns a touch sequence into control events and hands them to the registered actions.
 * touchesBegan starts tracking, and the moved, ended and cancelled handlers do nothing without it.
 * Each handler updates the flags before it calls sendActions, so an action that reads the control
 * sees the new state. Subclasses can override the flag setters to refresh what they show, which is
 * why the handlers change the highlight through setHighlighted.
 */
#include "Platform/UIKit/Controls/Control.h"

#include "Platform/UIKit/Input/GestureRecognizer.h"

#include <algorithm>

namespace UIKit {

using CoreGraphics::Point;
using CoreGraphics::Rect;

namespace {
// How far outside its bounds a touch still counts as inside a tracking control, as the platform's.
constexpr CoreGraphics::Float trackingSlack = 70;
} // namespace

std::shared_ptr<Control> Control::create(Rect frame)
{
    return std::shared_ptr<Control>(new Control(frame));
}

Control::Control(Rect frame)
    : View(frame)
{ }

Control::Control(Foundation::KeyedUnarchiver& coder)
    : View(coder)
{ }

void Control::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
}

void Control::setHighlighted(bool highlighted)
{
    m_isHighlighted = highlighted;
}

void Control::setSelected(bool selected)
{
    m_isSelected = selected;
}

ControlState Control::state() const noexcept
{
    unsigned bits = 0;
    if (m_isHighlighted)
        bits |= ControlState::highlightedBit;
    if (!m_isEnabled)
        bits |= ControlState::disabledBit;
    if (m_isSelected)
        bits |= ControlState::selectedBit;
    return { bits };
}

Control::TargetID Control::addTarget(Action action, ControlEvents events)
{
    // Numbers only go up and aren't reused after a removal, so an old id can't come to name a
    // newer target.
    TargetID id = m_nextTarget++;
    m_targets.push_back({ id, static_cast<unsigned>(events), std::move(action) });
    return id;
}

void Control::removeTarget(TargetID target, ControlEvents events)
{
    for (auto& entry : m_targets) {
        if (entry.id == target)
            entry.events &= ~static_cast<unsigned>(events);
    }
    // An entry goes once its mask is empty. One registered for touchUpInside and touchCancel holds
    // 64 + 256 = 320; removing touchCancel leaves 64 and keeps it, removing touchUpInside as well
    // leaves 0.
    std::erase_if(m_targets, [](const Target& entry) { return entry.events == 0; });
}

ControlEvents Control::allControlEvents() const noexcept
{
    unsigned events = 0;
    for (const auto& entry : m_targets)
        events |= entry.events;
    return static_cast<ControlEvents>(events);
}

void Control::sendActions(ControlEvents events)
{
    // The loop runs over this copy, so an action removed by an earlier one still runs in this
    // send, and one added meanwhile waits for the next.
    auto snapshot = m_targets;
    auto self = sharedView(); // an action may drop the last other owner
    for (const auto& entry : snapshot) {
        // An action is called once per send with just the bits it asked for: touchDown and
        // touchDownRepeat sent together reach a listener to both as one call with 1 + 2 = 3.
        unsigned hit = entry.events & static_cast<unsigned>(events);
        if (hit != 0 && entry.action)
            entry.action(*this, static_cast<ControlEvents>(hit));
    }
}

std::shared_ptr<View> Control::hitTest(Point point)
{
    // Returning here skips the base search, so subviews of a disabled control aren't found through
    // it either.
    if (!m_isEnabled)
        return nullptr;
    return View::hitTest(point);
}

bool Control::touchIsNear(const Touch& touch) const
{
    Point local = touch.location(this);
    Rect area = bounds();
    return local.x >= area.minX() - trackingSlack && local.x <= area.maxX() + trackingSlack
        && local.y >= area.minY() - trackingSlack && local.y <= area.maxY() + trackingSlack;
}

void Control::touchesBegan(const std::vector<Touch>& touches)
{
    if (!m_isEnabled || touches.empty())
        return;
    m_isTracking = true;
    m_isTouchInside = true;
    setHighlighted(true);
    sendActions(touches.front().tapCount > 1 ? ControlEvents::touchDown | ControlEvents::touchDownRepeat
                                             : ControlEvents::touchDown);
}

void Control::touchesMoved(const std::vector<Touch>& touches)
{
    if (!m_isTracking || touches.empty())
        return;
    bool inside = touchIsNear(touches.front());
    bool wasInside = m_isTouchInside;
    m_isTouchInside = inside;
    // Compared with the highlight itself, not with wasInside, so a highlight changed by other code
    // during the touch is put right on the next move.
    if (inside != m_isHighlighted)
        setHighlighted(inside);
    if (inside != wasInside)
        sendActions(inside ? ControlEvents::touchDragEnter : ControlEvents::touchDragExit);
    sendActions(inside ? ControlEvents::touchDragInside : ControlEvents::touchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch>& touches)
{
    if (!m_isTracking || touches.empty())
        return;
    // Taken from the final position, as the touch may have moved since the last move event.
    bool inside = touchIsNear(touches.front());
    m_isTracking = false;
    m_isTouchInside = false;
    if (m_isHighlighted)
        setHighlighted(false);
    sendActions(inside ? ControlEvents::touchUpInside | ControlEvents::primaryActionTriggered
                       : ControlEvents::touchUpOutside);
}

void Control::touchesCancelled(const std::vector<Touch>& /*touches*/)
{
    if (!m_isTracking)
        return;
    m_isTracking = false;
    m_isTouchInside = false;
    if (m_isHighlighted)
        setHighlighted(false);
    sendActions(ControlEvents::touchCancel);
}

} // namespace UIKit
