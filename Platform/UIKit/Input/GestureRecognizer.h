#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace UIKit {

class GestureRecognizer;
class View;
class Window;

// Raw values as the platform's (recognized is ended).
enum class GestureRecognizerState {
    possible = 0,
    began = 1,
    changed = 2,
    ended = 3,
    cancelled = 4,
    failed = 5
};
enum class TouchPhase { began = 0, moved = 1, stationary = 2, ended = 3, cancelled = 4 };

// One finger's state at one moment, in window coordinates.
struct Touch {
    CoreGraphics::Point locationInWindow;
    CoreGraphics::Point previousLocationInWindow;
    TouchPhase phase = TouchPhase::began;
    int tapCount = 1;
    Dispatch::TimePoint timestamp;
    std::weak_ptr<Window> window;
    // The view the touch began in.
    std::weak_ptr<View> view;

    // In `view`'s bounds space; null: the window's.
    CoreGraphics::Point location(const View* inView) const;
};

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked as the recognizer leaves the possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Whether the two may recognise at the same time; asked of both recognizers' delegates, one yes
    // is enough.
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(
        GestureRecognizer&, GestureRecognizer& /*other*/)
    {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }

protected:
    GestureRecognizerDelegate() = default;
};

// Turns the touches of a view (and of the views below it) into a gesture, as the platform's
// recognizers: a state machine that subclasses drive from the touch hooks. Each change to began,
// changed, ended or cancelled sends every target's action, in the order they were added. While one
// recognizer of a touch sequence recognises, the others of that sequence fail, unless a delegate lets
// the two recognise together. After the sequence ends (and a recognizer reached ended, cancelled or
// failed) the recognizer is reset to possible. Touches come from a TouchSequence. Main thread only.
class GestureRecognizer : public Foundation::Object, public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    using TargetID = std::size_t;

    ~GestureRecognizer() override;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureRecognizerState state() const noexcept { return m_state; }
    // For subclasses and tests: moves the state machine. From possible: to began or ended (once the
    // delegate and the sequence's other recognizers let it) or to failed; from began or changed: to
    // changed, ended, cancelled or failed; to possible from anywhere. Other moves are ignored.
    void setState(GestureRecognizerState state);

    TargetID addTarget(Action action);
    // The target is held weakly; its action is skipped once it is gone.
    template<class T>
    TargetID addTarget(const std::shared_ptr<T>& target, void (T::*action)(GestureRecognizer&))
    {
        std::weak_ptr<T> weak = target;
        return addTarget([weak, action](GestureRecognizer& recognizer) {
            if (auto alive = weak.lock())
                (alive.get()->*action)(recognizer);
        });
    }
    void removeTarget(TargetID target);

    std::shared_ptr<View> view() const { return m_view.lock(); }
    bool isEnabled() const noexcept { return m_isEnabled; }
    // Disabling cancels a running gesture (or fails a possible one).
    void setEnabled(bool enabled);
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    bool cancelsTouchesInView() const noexcept { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) noexcept { m_cancelsTouchesInView = cancels; }

    // Where the gesture is (its latest touch), in `view`'s space (null: the window's).
    CoreGraphics::Point location(const View* inView) const;
    std::size_t numberOfTouches() const noexcept { return m_touching ? 1 : 0; }

    // The touch hooks, in the order the sequence delivers them; the base records the touch.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);
    // Back to the start; subclasses clear their own state and call the base.
    virtual void reset();

protected:
    GestureRecognizer() = default;
    const Touch& lastTouch() const noexcept { return m_lastTouch; }

private:
    friend class View;
    friend class TouchSequence;
    struct Target {
        TargetID id;
        Action action;
    };
    bool mayRecognizeWith(GestureRecognizer& other);
    void sendActions();

    GestureRecognizerState m_state = GestureRecognizerState::possible;
    std::vector<Target> m_targets;
    TargetID m_nextTarget = 1;
    std::weak_ptr<View> m_view;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    bool m_isEnabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_touching = false;
    Touch m_lastTouch;
    // The other recognizers of the current touch sequence (this one included).
    std::shared_ptr<std::vector<std::weak_ptr<GestureRecognizer>>> m_arena;
};

// A discrete tap: recognised (ended) when the touch lifts with the required tap count, having moved
// no more than 10 points.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create(Action action = nullptr);
    int numberOfTapsRequired() const noexcept { return m_numberOfTapsRequired; }
    void setNumberOfTapsRequired(int taps) noexcept { m_numberOfTapsRequired = taps; }

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

protected:
    TapGestureRecognizer() = default;

private:
    CoreGraphics::Point m_start;
    int m_numberOfTapsRequired = 1;
};

// A continuous press: began once the touch stayed down for minimumPressDuration (on the main loop's
// clock) without moving more than allowableMovement, then changed with every move, ended when it
// lifts. Lifting or moving away before it began fails it.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = nullptr);
    double minimumPressDuration() const noexcept { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds) noexcept { m_minimumPressDuration = seconds; }
    CoreGraphics::Float allowableMovement() const noexcept { return m_allowableMovement; }
    void setAllowableMovement(CoreGraphics::Float points) noexcept { m_allowableMovement = points; }

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    void reset() override;

protected:
    LongPressGestureRecognizer() = default;

private:
    CoreGraphics::Point m_start;
    double m_minimumPressDuration = 0.5;
    CoreGraphics::Float m_allowableMovement = 10;
    std::shared_ptr<Dispatch::WorkItem> m_timer;
};

// A continuous drag: began once the touch moved 10 points from where it went down, changed with
// every move after, ended when it lifts. Translation is measured from where the touch went down.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create(Action action = nullptr);

    // In `view`'s coordinate space (null: the window's).
    CoreGraphics::Point translation(const View* inView) const;
    void setTranslation(CoreGraphics::Point translation, const View* inView);
    // Points per second over the latest move (zero when no time passed).
    CoreGraphics::Point velocity(const View* inView) const;

    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    void reset() override;

protected:
    PanGestureRecognizer() = default;

private:
    CoreGraphics::Point m_start;
    CoreGraphics::Point m_previous;
    Dispatch::TimePoint m_previousTime;
    CoreGraphics::Point m_velocityInWindow;
};

// One finger on a window, as the host's input (or a test) reports it: the touch goes to the
// gesture recognizers of the view it began in and of that view's superviews, nearest first, then to
// that view's touch hooks (cancelled there once a recognizer that cancels touches in view
// recognises).
class TouchSequence {
public:
    explicit TouchSequence(std::shared_ptr<Window> window);
    ~TouchSequence();
    TouchSequence(const TouchSequence&) = delete;
    TouchSequence& operator=(const TouchSequence&) = delete;

    // `tapCount` 2 for the second tap of a double tap, and so on.
    void began(CoreGraphics::Point inWindow, int tapCount = 1);
    void moved(CoreGraphics::Point inWindow);
    void ended();
    void cancelled();
    // The view the touch began in; none before, or when it hit nothing.
    std::shared_ptr<View> view() const { return m_touch.view.lock(); }

private:
    void deliver(TouchPhase phase);
    void deliverToView(TouchPhase phase, const std::vector<Touch>& touches);
    void finish();

    std::shared_ptr<Window> m_window;
    Touch m_touch;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    std::shared_ptr<std::vector<std::weak_ptr<GestureRecognizer>>> m_arena;
    bool m_active = false;
    bool m_viewTouchesEnded = false;
};

} // namespace UIKit
