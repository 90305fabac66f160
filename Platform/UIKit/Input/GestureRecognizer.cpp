/*
 * Turns one finger's touch on a window into gesture states and view touch calls. A touch sequence
 * hit-tests the start point, gathers recognizers from that view upward and gives them a shared
 * arena; each event then goes to the recognizers still listening and after them to the view. The
 * recognizers' hooks measure distance or time and request state changes, and setState settles
 * these with the delegates and the arena before sending actions. When the touch is over, the
 * sequence detaches the arena and resets its recognizers for the next one.
 */
#include "Platform/UIKit/Input/GestureRecognizer.h"

#include "Platform/UIKit/Views/Window.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

using CoreGraphics::Point;

namespace {

CoreGraphics::Float distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool isRunning(GestureRecognizerState state)
{
    return state == GestureRecognizerState::began || state == GestureRecognizerState::changed;
}

// Counts ended too, so a discrete gesture that has fired still blocks its rivals until it is
// reset.
bool hasRecognized(GestureRecognizerState state)
{
    return isRunning(state) || state == GestureRecognizerState::ended;
}

// From window space into the view's (null view: the window's own).
Point fromWindow(Point point, const std::shared_ptr<Window>& window, const View* view)
{
    if (!view || !window)
        return point;
    return view->convertPointFrom(point, window.get());
}

} // namespace

Point Touch::location(const View* inView) const
{
    return fromWindow(locationInWindow, window.lock(), inView);
}

GestureRecognizer::~GestureRecognizer() = default;

GestureRecognizer::TargetID GestureRecognizer::addTarget(Action action)
{
    // Ids start at 1, so 0 stands for "nothing added". This lets the create functions pass on an
    // empty default action.
    if (!action)
        return 0;
    TargetID id = m_nextTarget++;
    m_targets.push_back({ id, std::move(action) });
    return id;
}

void GestureRecognizer::removeTarget(TargetID target)
{
    std::erase_if(m_targets, [&](const Target& entry) { return entry.id == target; });
}

void GestureRecognizer::setEnabled(bool enabled)
{
    // Cleared before the state moves, so actions sent for the cancellation already see the
    // recognizer disabled. With no touch down it stays possible: a failed state would have no
    // sequence to reset it and would make it miss the next touch.
    m_isEnabled = enabled;
    if (enabled)
        return;
    if (isRunning(m_state))
        setState(GestureRecognizerState::cancelled);
    else if (m_state == GestureRecognizerState::possible && m_touching)
        setState(GestureRecognizerState::failed);
}

bool GestureRecognizer::mayRecognizeWith(GestureRecognizer& other)
{
    auto mine = delegate();
    auto theirs = other.delegate();
    // The other delegate is asked only when this one is absent or says no, so a delegate cannot
    // count on being called.
    return (mine && mine->gestureRecognizerShouldRecognizeSimultaneously(*this, other))
        || (theirs && theirs->gestureRecognizerShouldRecognizeSimultaneously(other, *this));
}

void GestureRecognizer::setState(GestureRecognizerState state)
{
    // A repeated changed goes through because every move of a running gesture sends the actions
    // again. Other repeats stop here, so targets do not hear of the same end twice.
    if (state == m_state && state != GestureRecognizerState::changed)
        return;
    if (m_state == GestureRecognizerState::possible
        && (state == GestureRecognizerState::began || state == GestureRecognizerState::ended)) {
        // Delegates and actions may drop the last outside reference; this one keeps the object
        // alive until the branch returns.
        auto keep = shared_from_this();
        auto own = delegate();
        bool allowed = !own || own->gestureRecognizerShouldBegin(*this);
        // Strong references taken up front, because the calls below run outside code that may end
        // the sequence and release the arena. Expired entries drop out here.
        std::vector<std::shared_ptr<GestureRecognizer>> others;
        if (m_arena) {
            for (const auto& weak : *m_arena) {
                auto other = weak.lock();
                if (other && other.get() != this)
                    others.push_back(std::move(other));
            }
        }
        // One that already recognises keeps the gesture, unless the two may share it.
        for (const auto& other : others) {
            if (allowed && hasRecognized(other->m_state) && !mayRecognizeWith(*other))
                allowed = false;
        }
        // A refused gesture fails without sending actions and leaves its rivals alone, so another
        // one can still win the touch.
        if (!allowed) {
            m_state = GestureRecognizerState::failed;
            return;
        }
        // Set before rivals fail and actions run, so that targets reading the state see the new
        // one.
        m_state = state;
        for (const auto& other : others) {
            // Rivals that already recognise need no check here: the loop above let this gesture
            // through only because it may share with them. Failing a possible rival sends no
            // actions.
            if (other->m_state == GestureRecognizerState::possible && !mayRecognizeWith(*other))
                other->setState(GestureRecognizerState::failed);
        }
        sendActions();
        return;
    }
    if (state == GestureRecognizerState::possible) {
        m_state = state;
        return;
    }
    // Otherwise only a possible gesture may fail, and only a running one may change or finish.
    if (m_state == GestureRecognizerState::possible) {
        if (state == GestureRecognizerState::failed)
            m_state = state;
        return;
    }
    // Ended, cancelled and failed hold until the state returns to possible, so late requests from
    // a hook or from finish change nothing.
    if (!isRunning(m_state) || state == GestureRecognizerState::began)
        return;
    m_state = state;
    // A running gesture that fails does so silently; cancelled is the state that tells targets it
    // was broken off.
    if (state != GestureRecognizerState::failed)
        sendActions();
}

void GestureRecognizer::sendActions()
{
    // An action may release the recognizer, so it is held until the loop is done. shared_from_this
    // throws unless a shared_ptr owns the object.
    auto keep = shared_from_this();
    // A target may add or remove targets: the actions of the moment run.
    std::vector<Action> actions;
    for (const auto& target : m_targets)
        actions.push_back(target.action);
    for (auto& action : actions)
        action(*this);
}

Point GestureRecognizer::location(const View* inView) const
{
    return m_lastTouch.location(inView);
}

void GestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    m_touching = true;
    // Only the first touch is tracked. An empty list keeps the earlier one, so the location stays
    // readable.
    if (!touches.empty())
        m_lastTouch = touches.front();
}

void GestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    if (!touches.empty())
        m_lastTouch = touches.front();
}

void GestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    // Subclasses call this before they move to a final state, so actions for that state see zero
    // touches.
    m_touching = false;
    if (!touches.empty())
        m_lastTouch = touches.front();
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    m_touching = false;
    if (!touches.empty())
        m_lastTouch = touches.front();
}

void GestureRecognizer::reset()
{
    // Written directly, so no actions are sent. The last touch is kept, and location still answers
    // after a reset.
    m_state = GestureRecognizerState::possible;
    m_touching = false;
}

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(Action action)
{
    // The constructor is protected, which puts it out of reach of make_shared.
    auto recognizer = std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
    recognizer->addTarget(std::move(action));
    return recognizer;
}

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    // Read after the base call, which is what stores the new touch.
    m_start = lastTouch().locationInWindow;
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesMoved(touches);
    // The straight distance from the start counts, not the path. A move of (6, 8) is exactly 10
    // and still a tap; (6, 9) is about 10.8 and fails, even if the finger comes back.
    if (state() == GestureRecognizerState::possible && distance(lastTouch().locationInWindow, m_start) > 10)
        setState(GestureRecognizerState::failed);
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    // Too few taps leave the state possible, not failed. With two required, a touch with tapCount
    // 1 does nothing and one with tapCount 2 ends the gesture.
    if (state() == GestureRecognizerState::possible && lastTouch().tapCount >= m_numberOfTapsRequired)
        setState(GestureRecognizerState::ended);
}

void TapGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesCancelled(touches);
    setState(GestureRecognizerState::failed);
}

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(Action action)
{
    auto recognizer = std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer());
    recognizer->addTarget(std::move(action));
    return recognizer;
}

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    m_start = lastTouch().locationInWindow;
    if (m_timer)
        m_timer->cancel();
    // The recognizer owns the work item, so a strong capture would form a cycle and keep both
    // alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    m_timer = Dispatch::WorkItem::create([weak] {
        auto recognizer = weak.lock();
        // By the time the timer fires the touch may have moved too far, lifted or lost to a rival;
        // only an undecided press with the finger still down begins.
        if (recognizer && recognizer->state() == GestureRecognizerState::possible
            && recognizer->numberOfTouches() > 0)
            recognizer->setState(GestureRecognizerState::began);
    });
    // Recognizers belong to the main thread, so the timer fires on the main queue. The delay runs
    // from this call.
    Dispatch::Queue::main()->asyncAfter(
        Dispatch::Clock::now() + Dispatch::Clock::fromSeconds(m_minimumPressDuration), m_timer);
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesMoved(touches);
    if (state() == GestureRecognizerState::possible) {
        // The movement limit applies only before the press begins; afterwards a move of whatever
        // length reports changed.
        if (distance(lastTouch().locationInWindow, m_start) > m_allowableMovement)
            setState(GestureRecognizerState::failed);
        return;
    }
    setState(GestureRecognizerState::changed);
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    // Lifting before the timer has fired means the press was too short, so it fails.
    setState(isRunning(state()) ? GestureRecognizerState::ended : GestureRecognizerState::failed);
}

void LongPressGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesCancelled(touches);
    // From possible, setState ignores cancelled, so a press that has not begun must be failed
    // instead.
    setState(isRunning(state()) ? GestureRecognizerState::cancelled : GestureRecognizerState::failed);
}

void LongPressGestureRecognizer::reset()
{
    // A timer left over from this touch could fire during the next one, when the state is possible
    // and a finger is down again, and begin that press too early.
    if (m_timer)
        m_timer->cancel();
    m_timer.reset();
    GestureRecognizer::reset();
}

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(Action action)
{
    auto recognizer = std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer());
    recognizer->addTarget(std::move(action));
    return recognizer;
}

Point PanGestureRecognizer::translation(const View* inView) const
{
    auto window = lastTouch().window.lock();
    // Both points are converted before subtracting, so the view's offset cancels out while its
    // scale or rotation still counts. In window space, from (100, 100) to (130, 90) gives (30,
    // -10).
    Point now = fromWindow(lastTouch().locationInWindow, window, inView);
    Point start = fromWindow(m_start, window, inView);
    return { now.x - start.x, now.y - start.y };
}

void PanGestureRecognizer::setTranslation(Point translation, const View* inView)
{
    auto window = lastTouch().window.lock();
    Point now = fromWindow(lastTouch().locationInWindow, window, inView);
    // Moves the stored start so that translation yields the requested value. With the finger at x
    // 130, setting 0 puts the start at 130, and a move to 135 then reads 5. Before the pan begins,
    // this also shifts the point its 10-point threshold is measured from.
    Point start { now.x - translation.x, now.y - translation.y };
    // Back into window space.
    m_start = inView && window ? inView->convertPointTo(start, window.get()) : start;
}

Point PanGestureRecognizer::velocity(const View* inView) const
{
    auto window = lastTouch().window.lock();
    // A velocity has direction and length but no position. Converting the origin as well and
    // subtracting it removes the view's offset.
    Point origin = fromWindow({ 0, 0 }, window, inView);
    Point tip = fromWindow(m_velocityInWindow, window, inView);
    return { tip.x - origin.x, tip.y - origin.y };
}

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    m_start = m_previous = lastTouch().locationInWindow;
    m_previousTime = lastTouch().timestamp;
    m_velocityInWindow = {};
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesMoved(touches);
    Point now = lastTouch().locationInWindow;
    double seconds = Dispatch::Clock::toSeconds(lastTouch().timestamp - m_previousTime);
    // Covers the latest move only: 5 points in 0.01 s is 500 points per second. Two moves with the
    // same timestamp give zero instead of a division by zero.
    if (seconds > 0)
        m_velocityInWindow = { (now.x - m_previous.x) / seconds, (now.y - m_previous.y) / seconds };
    else
        m_velocityInWindow = {};
    m_previous = now;
    m_previousTime = lastTouch().timestamp;
    if (state() == GestureRecognizerState::possible) {
        // Exactly 10 points is enough, so a move of (6, 8) begins the pan while a tap would still
        // tolerate it. Beginning then fails a possible tap in the same arena, unless the two may
        // share.
        if (distance(now, m_start) >= 10)
            setState(GestureRecognizerState::began);
        // The move that crosses the threshold reports began alone; changed starts with the next
        // move.
        return;
    }
    setState(GestureRecognizerState::changed);
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    // Lifting does not recompute the velocity, so actions for ended can read that of the last
    // move.
    setState(isRunning(state()) ? GestureRecognizerState::ended : GestureRecognizerState::failed);
}

void PanGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches)
{
    GestureRecognizer::touchesCancelled(touches);
    setState(isRunning(state()) ? GestureRecognizerState::cancelled : GestureRecognizerState::failed);
}

void PanGestureRecognizer::reset()
{
    m_velocityInWindow = {};
    GestureRecognizer::reset();
}

TouchSequence::TouchSequence(std::shared_ptr<Window> window)
    : m_window(std::move(window))
{ }

TouchSequence::~TouchSequence()
{
    // Without this, a recognizer could stay in began or changed with no touch left to finish it.
    if (m_active)
        cancelled();
}

void TouchSequence::began(Point inWindow, int tapCount)
{
    // The old touch is closed first, so its recognizers are reset before they can be gathered
    // again below.
    if (m_active)
        cancelled();
    m_touch = Touch {};
    m_touch.locationInWindow = m_touch.previousLocationInWindow = inWindow;
    m_touch.tapCount = tapCount;
    m_touch.window = m_window;
    // A touch that hits nothing is still active, but has no recognizers and no view to deliver to.
    auto hit = m_window ? m_window->hitTest(inWindow) : nullptr;
    m_touch.view = hit;
    m_recognizers.clear();
    m_arena = std::make_shared<std::vector<std::weak_ptr<GestureRecognizer>>>();
    m_active = true;
    m_viewTouchesEnded = false;
    // The order settles ties: nearer recognizers get each event first, and one that begins fails
    // those further up before they see it.
    for (auto view = hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            // A recognizer skipped here, or refused by its delegate below, stays out of the arena
            // for the whole touch: it gets no events and blocks no rivals, even if enabled later.
            if (!recognizer->isEnabled())
                continue;
            if (auto delegate = recognizer->delegate();
                delegate && !delegate->gestureRecognizerShouldReceiveTouch(*recognizer, m_touch))
                continue;
            m_recognizers.push_back(recognizer);
            m_arena->push_back(recognizer);
            // All of them share one vector, so entries added later in the walk are visible to the
            // earlier ones. Its entries are weak because the recognizers hold the arena strongly.
            recognizer->m_arena = m_arena;
        }
    }
    deliver(TouchPhase::began);
}

void TouchSequence::moved(Point inWindow)
{
    if (!m_active)
        return;
    m_touch.previousLocationInWindow = m_touch.locationInWindow;
    m_touch.locationInWindow = inWindow;
    deliver(TouchPhase::moved);
}

void TouchSequence::ended()
{
    if (!m_active)
        return;
    deliver(TouchPhase::ended);
    finish();
}

void TouchSequence::cancelled()
{
    if (!m_active)
        return;
    deliver(TouchPhase::cancelled);
    finish();
}

void TouchSequence::deliver(TouchPhase phase)
{
    m_touch.phase = phase;
    // Stamped at delivery; the pan's velocity is computed from the differences between these
    // times.
    m_touch.timestamp = Dispatch::Clock::now();
    std::vector<Touch> touches { m_touch };
    for (const auto& recognizer : m_recognizers) {
        // Read afresh for each recognizer, since one earlier in this loop may just have failed the
        // later ones.
        auto state = recognizer->state();
        bool listening = state == GestureRecognizerState::possible || isRunning(state);
        if (!listening || !recognizer->isEnabled())
            continue;
        switch (phase) {
        case TouchPhase::began:
            recognizer->touchesBegan(touches);
            break;
        case TouchPhase::moved:
        case TouchPhase::stationary:
            recognizer->touchesMoved(touches);
            break;
        case TouchPhase::ended:
            recognizer->touchesEnded(touches);
            break;
        case TouchPhase::cancelled:
            recognizer->touchesCancelled(touches);
            break;
        }
    }
    // Comes last so that the view learns of a recognised gesture within the same event.
    deliverToView(phase, touches);
}

void TouchSequence::deliverToView(TouchPhase phase, const std::vector<Touch>& touches)
{
    auto view = m_touch.view.lock();
    // Once the view has had its ended or cancelled call, it hears no more of this touch.
    if (!view || m_viewTouchesEnded)
        return;
    bool claimed = std::any_of(m_recognizers.begin(), m_recognizers.end(), [](const auto& recognizer) {
        auto state = recognizer->state();
        return recognizer->cancelsTouchesInView()
            && (isRunning(state) || state == GestureRecognizerState::ended);
    });
    // The view gets touchesBegan even if a gesture is recognised at once, so a cancellation does
    // not arrive without a beginning. A tap recognised on lifting gives the view touchesCancelled
    // in place of touchesEnded.
    if (claimed && phase != TouchPhase::began) {
        m_viewTouchesEnded = true;
        view->touchesCancelled(touches);
        return;
    }
    switch (phase) {
    case TouchPhase::began:
        view->touchesBegan(touches);
        break;
    case TouchPhase::moved:
    case TouchPhase::stationary:
        view->touchesMoved(touches);
        break;
    case TouchPhase::ended:
        m_viewTouchesEnded = true;
        view->touchesEnded(touches);
        break;
    case TouchPhase::cancelled:
        m_viewTouchesEnded = true;
        view->touchesCancelled(touches);
        break;
    }
}

void TouchSequence::finish()
{
    // Cleared first, so an action below that ends or cancels this sequence returns at once.
    m_active = false;
    // Taken out of the member, so the loop keeps its own list and references while actions run.
    auto recognizers = std::move(m_recognizers);
    m_recognizers.clear();
    for (const auto& recognizer : recognizers) {
        // A continuous gesture whose subclass left it running ends with its touches.
        if (isRunning(recognizer->state()))
            recognizer->setState(GestureRecognizerState::cancelled);
        // Detached before the reset, so a later state change outside a touch meets no rivals from
        // this one.
        recognizer->m_arena.reset();
        recognizer->reset();
    }
    m_arena.reset();
}

} // namespace UIKit

namespace UIKit {

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time, so adding it here takes it from its former
    // owner.
    if (auto owner = recognizer->view(); owner && owner.get() != this)
        owner->removeGestureRecognizer(recognizer.get());
    // Adding it twice keeps the single entry and its place in the order.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer)
        != m_gestureRecognizers.end())
        return;
    m_gestureRecognizers.push_back(recognizer);
    // The link back is weak, since the view already owns the recognizer.
    recognizer->m_view = std::static_pointer_cast<View>(sharedView());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto found = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
        [&](const std::shared_ptr<GestureRecognizer>& entry) { return entry.get() == recognizer; });
    // Null or another view's recognizer matches nothing. Otherwise the link back is cleared before
    // the erase, which may drop the last reference.
    if (found == m_gestureRecognizers.end())
        return;
    (*found)->m_view.reset();
    m_gestureRecognizers.erase(found);
}

} // namespace UIKit
