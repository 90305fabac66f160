/*
 * Runs view-controller presentations, dismissals and window animations as coroutines. Each
 * operation awaits HopToMain, then, through a Wait, makes the UIKit call and suspends until the
 * completion runs or the toolkit refuses. When the body ends, return_void marks the shared state
 * done, posts waiting coroutines to the main loop and runs the callbacks. That state outlives the
 * coroutine frame, which destroys itself at the end, so a task can still be asked afterwards.
 */
#include "QVFrameworkCoreUI/Presentation/Transition.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Swift/FatalError.h"

#include <atomic>
#include <utility>

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kTransitionFile = "QVFrameworkCoreUI/Transition";

// Posts even when already on the main thread, so code there that triggers a resume returns before
// the coroutine goes on and perhaps destroys its frame.
void resumeOnMainLoop(std::coroutine_handle<> handle)
{
    Dispatch::Queue::main()->async([handle] { handle.resume(); });
}

// Continues on the main thread: at once when already there, else from the main loop.
struct HopToMain {
    // True means no suspension: on the main thread an operation runs on inside the call that
    // creates its task.
    bool await_ready() const noexcept { return Dispatch::MainLoop::isMainThread(); }
    void await_suspend(std::coroutine_handle<> handle) const { resumeOnMainLoop(handle); }
    void await_resume() const noexcept { }
};

// A one-shot continuation: `start` receives the resume callback that the platform's completion
// calls. However often that is called, the coroutine resumes once, on the main loop.
struct Wait {
    std::function<void(std::function<void()> resume)> start;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        auto resumed = std::make_shared<std::atomic<bool>>(false);
        start([resumed, handle] {
            // exchange returns the earlier value: the first call gets false and posts, a second
            // gets true and does nothing. Resuming the handle twice would be undefined behaviour.
            if (!resumed->exchange(true))
                resumeOnMainLoop(handle);
        });
    }
    void await_resume() const noexcept { }
};

// Presents and resumes when the presentation ended, or at once when the toolkit refused it (it has
// reported the refusal; its completion would never run).
Wait presentation(const std::shared_ptr<UIKit::ViewController>& presenter,
    const std::shared_ptr<UIKit::ViewController>& controller, bool animated)
{
    return Wait { [presenter, controller, animated](std::function<void()> resume) {
        presenter->present(controller, animated, [resume] {
            Dispatch::MainActor::checkIsolated(kTransitionFile);
            resume();
        });
        // Relies on present() linking the two controllers before it returns. If the completion
        // runs as well, Wait's flag drops the second resume.
        if (controller->presentingViewController() != presenter)
            resume();
    } };
}

// Takes the controllers by value, so the frame keeps them alive while suspended. Makes no hop
// itself: callers must be on the main thread.
TransitionTask presentFullScreen(
    std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::ViewController> from)
{
    viewController->setModalPresentationStyle(UIKit::ModalPresentationStyle::fullScreen);
    auto presented = presentation(from, viewController, true);
    co_await presented;
}

} // namespace

void TransitionTask::promise_type::return_void()
{
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::function<void()>> callbacks;
    {
        // Setting done and taking the lists under one lock leaves no gap: an earlier waiter is in
        // the lists taken here, a later one sees done and is not queued.
        std::lock_guard lock(state->mutex);
        state->done = true;
        continuations = std::exchange(state->continuations, {});
        callbacks = std::exchange(state->onDone, {});
    }
    // Outside the lock: a callback may ask the task again.
    for (auto continuation : continuations)
        resumeOnMainLoop(continuation);
    for (auto& callback : callbacks) {
        if (callback)
            callback();
    }
}

void TransitionTask::promise_type::unhandled_exception() noexcept
{
    Swift::fatalError("Transition threw an exception");
}

bool TransitionTask::isDone() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->done;
}

void TransitionTask::onDone(std::function<void()> callback) const
{
    {
        // Released before the callback runs below, as the mutex is not recursive and the callback
        // may use the task.
        std::lock_guard lock(m_state->mutex);
        if (!m_state->done) {
            m_state->onDone.push_back(std::move(callback));
            return;
        }
    }
    if (callback)
        callback();
}

bool TransitionTask::await_suspend(std::coroutine_handle<> continuation) const
{
    std::lock_guard lock(m_state->mutex);
    // Asked again under the lock: a continuation queued after return_void took the list would
    // never be resumed.
    if (m_state->done)
        return false;
    m_state->continuations.push_back(continuation);
    return true;
}

namespace Transition {

Presentation Presentation::animate()
{
    return animate(Animation { UIKit::ViewAnimationOptions::transitionCrossDissolve, 0.3 });
}

Dismissal Dismissal::animate()
{
    return animate(Animation { UIKit::ViewAnimationOptions::transitionCrossDissolve, 0.3 });
}

TransitionTask present(
    std::shared_ptr<UIKit::ViewController> viewController, std::shared_ptr<UIKit::ViewController> from)
{
    co_await HopToMain {};
    if (!from)
        co_return;
    auto presenting = presentFullScreen(std::move(viewController), std::move(from));
    co_await presenting;
}

TransitionTask present(std::shared_ptr<UIKit::ViewController> viewController,
    std::shared_ptr<UIKit::ViewController> from, std::shared_ptr<UIKit::ViewController> behind)
{
    co_await HopToMain {};
    if (!from)
        co_return;
    // Already above `from`: present from the top of that chain, which is free to present.
    bool behindInChain = false;
    // Ends as the topmost controller. With from -> A -> B and `behind` equal to A, behindInChain
    // turns true at A and stays so, and `last` ends as B, which then presents.
    std::shared_ptr<UIKit::ViewController> last = from;
    for (auto presented = from->presentedViewController(); presented;
         presented = presented->presentedViewController()) {
        behindInChain = behindInChain || presented == behind;
        last = presented;
    }
    if (behindInChain) {
        auto presenting = presentFullScreen(std::move(viewController), std::move(last));
        co_await presenting;
        co_return;
    }
    const UIKit::ModalPresentationStyle behindStyle = behind->modalPresentationStyle();
    behind->view()->setAlpha(0);
    // This style keeps the views underneath in place, so with alpha 0 the user goes on seeing them
    // while `behind` is inserted.
    behind->setModalPresentationStyle(UIKit::ModalPresentationStyle::overFullScreen);
    auto placedBehind = presentation(from, behind, false);
    co_await placedBehind;
    viewController->setModalPresentationStyle(UIKit::ModalPresentationStyle::fullScreen);
    auto presented = presentation(behind, viewController, true);
    co_await presented;
    // Restored only after the second await; earlier, `behind` would show during the animation. A
    // refused presentation resumes too, so style and alpha come back then as well.
    behind->setModalPresentationStyle(behindStyle);
    behind->view()->setAlpha(1);
}

TransitionTask dismiss(std::shared_ptr<UIKit::ViewController> viewController)
{
    co_await HopToMain {};
    const Wait dismissal { [viewController](std::function<void()> resume) {
        // What the dismissal takes down first; none when there is nothing to dismiss.
        auto front = viewController->presentedViewController();
        // UIKit dismisses what the controller presents, or the controller itself when it presents
        // nothing. With `front` null the refusal test below is skipped and the completion alone
        // resumes.
        if (!front && viewController->presentingViewController())
            front = viewController;
        viewController->dismiss(true, [resume] {
            Dispatch::MainActor::checkIsolated(kTransitionFile);
            resume();
        });
        // Refused (reported by the toolkit): its completion would never run.
        if (front && !front->isBeingDismissed())
            resume();
    } };
    co_await dismissal;
}

TransitionTask animate(std::shared_ptr<UIKit::ViewController> viewController,
    std::shared_ptr<UIKit::Window> window, Animation animation, std::function<void()> animations)
{
    co_await HopToMain {};
    const auto& view = viewController->view();
    view->setFrame(window->bounds());
    view->layoutIfNeeded();
    const Wait transition { [window, animation, animations](std::function<void()> resume) {
        // The completion's flag is ignored, so an interrupted transition ends the task like a
        // finished one.
        UIKit::View::transition(window, animation.duration, animation.options, animations, [resume](bool) {
            Dispatch::MainActor::checkIsolated(kTransitionFile);
            resume();
        });
    } };
    co_await transition;
}

} // namespace Transition

} // namespace QVFrameworkCoreUI
