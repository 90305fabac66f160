#pragma once

#include "Platform/UIKit/Views/View.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/Window.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace QVFrameworkCoreUI {

// An awaitable transition: a coroutine that starts at once and runs on the main thread. Awaiting it
// (co_await) suspends the awaiting coroutine without blocking the thread; it is resumed once, on
// the main loop, when the transition ended. Code that is no coroutine asks isDone() or passes a
// callback to onDone. Dropping the task does not stop the transition. The task may be awaited, asked
// and given callbacks from any thread and by several waiters at once: every awaiting coroutine
// resumes once (on the main loop) and every callback runs once (on the thread that ends the task,
// or at once on the caller's when it has ended).
class TransitionTask {
public:
    // Shared by the coroutine and every copy of its task; guarded by its mutex.
    struct State {
        std::mutex mutex;
        bool done = false;
        std::vector<std::coroutine_handle<>> continuations;
        std::vector<std::function<void()>> onDone;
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

    bool isDone() const;
    // Runs `callback` when the task ends (at once when it has ended); callbacks add up.
    void onDone(std::function<void()> callback) const;

    bool await_ready() const { return isDone(); }
    // False (no suspension) when the task ended meanwhile.
    bool await_suspend(std::coroutine_handle<> continuation) const;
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
TransitionTask present(
    std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::ViewController> from);
// Presents `behind` (invisibly, over full screen) from `from`, then `viewController` over it, so that
// dismissing `viewController` later leaves `behind`. When `behind` is already presented above
// `from`, presents `viewController` from the last controller of that chain instead.
TransitionTask present(std::shared_ptr<UIKit::ViewController> viewController,
    std::shared_ptr<UIKit::ViewController> from, std::shared_ptr<UIKit::ViewController> behind);
// Dismisses `viewController`, animated.
TransitionTask dismiss(std::shared_ptr<UIKit::ViewController> viewController);
// Sizes the controller's view to the window and runs `animations` as a view transition of the window.
TransitionTask animate(std::shared_ptr<UIKit::ViewController> viewController,
    std::shared_ptr<UIKit::Window> window, Animation animation, std::function<void()> animations);

} // namespace Transition

} // namespace QVFrameworkCoreUI
