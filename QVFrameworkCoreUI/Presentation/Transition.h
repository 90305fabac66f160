#pragma once

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <variant>

namespace QVFrameworkCoreUI {

// An awaitable transition: a coroutine that starts at once and runs on the main thread. Awaiting it
// (co_await) suspends the awaiting coroutine without blocking the thread; it is resumed once, on
// the main loop, when the transition ended. Code that is no coroutine asks isDone() or passes a
// callback to onDone. Dropping the task does not stop the transition.
class TransitionTask {
public:
    struct State {
        bool done = false;
        std::coroutine_handle<> continuation;
        std::function<void()> onDone;
    };

    struct promise_type {
        std::shared_ptr<State> state = std::make_shared<State>();
        TransitionTask get_return_object() { return TransitionTask(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void();
        // A transition throws nothing; an escaping exception is a programming error.
        [[noreturn]] void unhandled_exception() noexcept;
    };

    bool isDone() const noexcept { return m_state->done; }
    // Runs `callback` when the task ends (at once when it has ended).
    void onDone(std::function<void()> callback) const;

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> continuation) const noexcept { m_state->continuation = continuation; }
    void await_resume() const noexcept { }

private:
    explicit TransitionTask(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    std::shared_ptr<State> m_state;
};

// Awaitable view-controller transitions for host code. Every operation hops to the main thread
// first, starts the platform's transition and resumes the caller once it ended.
namespace Transition {

struct Animation {
    UIKit::ViewAnimationOptions options = UIKit::ViewAnimationOptions::none;
    double duration = 0;
    bool operator==(const Animation&) const = default;
};

// How a screen appears: animated with an animation, or presented.
struct Presentation {
    struct Present {
        bool operator==(const Present&) const = default;
    };
    std::variant<Animation, Present> value;

    static Presentation animate(Animation animation) { return { animation }; }
    // Cross-dissolve over 0.3 s.
    static Presentation animate();
    static Presentation present() { return { Present {} }; }
    bool operator==(const Presentation&) const = default;
};

// How a screen goes away: animated with an animation, or dismissed.
struct Dismissal {
    struct Dismiss {
        bool operator==(const Dismiss&) const = default;
    };
    std::variant<Animation, Dismiss> value;

    static Dismissal animate(Animation animation) { return { animation }; }
    // Cross-dissolve over 0.3 s.
    static Dismissal animate();
    static Dismissal dismiss() { return { Dismiss {} }; }
    bool operator==(const Dismissal&) const = default;
};

// Presents `viewController` full screen from `from`, animated; without `from` nothing happens.
// A presentation the toolkit refuses is reported by it, and the caller resumes all the same.
TransitionTask present(std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::ViewController> from);
// Presents `behind` (invisibly, over full screen) from `from`, then `viewController` over it, so that
// dismissing `viewController` later leaves `behind`. When `behind` is already presented above
// `from`, presents `viewController` from the last controller of that chain instead.
TransitionTask present(std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::ViewController> from,
    std::shared_ptr<UIKit::ViewController> behind);
// Dismisses `viewController`, animated.
TransitionTask dismiss(std::shared_ptr<UIKit::ViewController> viewController);
// Sizes the controller's view to the window and runs `animations` as a view transition of the window.
TransitionTask animate(std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::Window> window,
    Animation animation, std::function<void()> animations);

} // namespace Transition

} // namespace QVFrameworkCoreUI
