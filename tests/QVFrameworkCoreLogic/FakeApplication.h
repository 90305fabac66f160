/*
 * Stands in for the host application in tests: setters put the window, orientation, state and URL
 * answers in place, and the service overrides hand them back while recording some of the calls.
 * One mutex guards the state, so a worker thread and the test thread can use the same object.
 * `withApplication` registers such an object around an operation, so that code run inside finds it
 * by service lookup. The shared instance carries its state from test to test until `reset` is
 * called.
 */
#pragma once

#include "OrvaneContracts/Services/Application.h"
#include "OrvaneContracts/Services/ServiceType.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Fakes {

// The host's `Application` service as tests set it. Its state is guarded, so that reads made on the
// main thread for a worker thread are race-free; it records the thread of its last window read.
class FakeApplication final : public OrvaneContracts::Application {
public:
    // What one call to `open` carried. The handler itself is not kept, only whether there was one.
    struct OpenRequest {
        std::string url;
        OpenExternalURLOptions options;
        bool hadCompletion;
    };

    static std::shared_ptr<FakeApplication> create() { return std::make_shared<FakeApplication>(); }
    // The one the process-wide device facts resolve and keep: their tests all use it.
    static const std::shared_ptr<FakeApplication>& shared()
    {
        // A local static is built once, on the first call, even when several threads arrive
        // together.
        static const auto application = create();
        return application;
    }

    // Puts each field back to its starting value under a single lock, so no other thread sees a
    // half-reset object. A new field needs a line here as well, or its value carries over between
    // tests that use `shared()`.
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_window = nullptr;
        m_orientation = UIKit::InterfaceOrientation::portrait;
        m_state = UIKit::ApplicationState::active;
        m_idleTimerDisabled = false;
        m_openableURLs.clear();
        m_canOpenQueries.clear();
        m_openRequests.clear();
        m_outcome = true;
        // A default id belongs to no thread, so it means that the window has not been read since
        // the reset.
        m_windowReadThread = {};
    }

    void setWindow(std::shared_ptr<UIKit::Window> window)
    {
        std::lock_guard lock(m_mutex);
        m_window = std::move(window);
    }
    void setOrientation(UIKit::InterfaceOrientation orientation)
    {
        std::lock_guard lock(m_mutex);
        m_orientation = orientation;
    }
    void setState(UIKit::ApplicationState state)
    {
        std::lock_guard lock(m_mutex);
        m_state = state;
    }
    // The text is compared whole with `absoluteString()`, so allowing one URL does not allow
    // others of the same scheme.
    void allowOpening(const std::string& url)
    {
        std::lock_guard lock(m_mutex);
        m_openableURLs.insert(url);
    }
    // What the service hands to the completions of open requests.
    void setOpenOutcome(bool outcome)
    {
        std::lock_guard lock(m_mutex);
        m_outcome = outcome;
    }
    // Returns a copy made under the lock; a reference would be read after the lock is gone, while
    // another thread may be adding a query.
    std::vector<std::string> canOpenQueries() const
    {
        std::lock_guard lock(m_mutex);
        return m_canOpenQueries;
    }
    std::vector<OpenRequest> openRequests() const
    {
        std::lock_guard lock(m_mutex);
        return m_openRequests;
    }
    std::thread::id windowReadThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_windowReadThread;
    }

    // Each read overwrites the thread of the one before. The record is `mutable` because the
    // interface makes this method const.
    std::shared_ptr<UIKit::Window> applicationWindow() const override
    {
        std::lock_guard lock(m_mutex);
        m_windowReadThread = std::this_thread::get_id();
        return m_window;
    }
    UIKit::ApplicationState applicationState() const override
    {
        std::lock_guard lock(m_mutex);
        return m_state;
    }
    UIKit::InterfaceOrientation statusBarOrientation() const override
    {
        std::lock_guard lock(m_mutex);
        return m_orientation;
    }
    CoreGraphics::Rect statusBarFrame() const override { return CoreGraphics::Rect::zero(); }
    bool isIdleTimerDisabled() const override
    {
        std::lock_guard lock(m_mutex);
        return m_idleTimerDisabled;
    }
    void setIdleTimerDisabled(bool disabled) override
    {
        std::lock_guard lock(m_mutex);
        m_idleTimerDisabled = disabled;
    }
    std::shared_ptr<UIKit::ApplicationDelegate> delegate() const override { return nullptr; }
    // Records the query before answering, so refused URLs are listed too, and a repeated query
    // appears once per call.
    bool canOpenURL(const Foundation::URL& url) const override
    {
        std::lock_guard lock(m_mutex);
        m_canOpenQueries.push_back(url.absoluteString());
        return m_openableURLs.contains(url.absoluteString());
    }
    using Application::open;
    // The using-declaration keeps the base class overloads of `open` visible, which this override
    // would otherwise hide. The handler runs on the calling thread before `open` returns.
    void open(const Foundation::URL& url, const OpenExternalURLOptions& options,
        OpenCompletionHandler completionHandler) override
    {
        // The outcome is copied out under the lock and the handler is called after its release.
        // The mutex is not recursive, so a handler that called `openRequests()`, for example,
        // would block itself if the lock were still held.
        bool outcome;
        {
            std::lock_guard lock(m_mutex);
            m_openRequests.push_back({ url.absoluteString(), options, static_cast<bool>(completionHandler) });
            outcome = m_outcome;
        }
        if (completionHandler)
            completionHandler(outcome);
    }

private:
    // Guards the fields below; `mutable` so that const readers can lock it.
    mutable std::mutex m_mutex;
    std::shared_ptr<UIKit::Window> m_window;
    UIKit::InterfaceOrientation m_orientation = UIKit::InterfaceOrientation::portrait;
    UIKit::ApplicationState m_state = UIKit::ApplicationState::active;
    bool m_idleTimerDisabled = false;
    std::set<std::string> m_openableURLs;
    mutable std::vector<std::string> m_canOpenQueries;
    std::vector<OpenRequest> m_openRequests;
    bool m_outcome = true;
    mutable std::thread::id m_windowReadThread;
};

// Runs `operation` with `application` registered as the `Application` service of this thread's lookups.
template<class Operation>
decltype(auto) withApplication(const std::shared_ptr<FakeApplication>& application, Operation&& operation)
{
    // Registered under the interface type, since that is what lookups ask for. With
    // `decltype(auto)`, whatever `withDependencies` returns is passed on unchanged, even a
    // reference.
    return QVFrameworkCoreLogic::withDependencies(
        [&](std::shared_ptr<QVFrameworkCoreLogic::DefaultServiceContainer>& container) {
            container->register_(
                application, OrvaneContracts::ServiceType::of<OrvaneContracts::Application>());
        },
        std::forward<Operation>(operation));
}

} // namespace Fakes
