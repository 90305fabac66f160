/*
 * Stands in for the application service while tests run. A test calls reset to choose the window
 * and orientation, runs the code under test, then asks readThread which thread did the reading.
 * The mutex guards all three fields, because reads may come from another thread than the test's.
 * The remaining members give fixed answers or do nothing.
 */
#pragma once

#include "Abacor/Services/Application.h"

#include <memory>
#include <mutex>
#include <thread>

namespace AbacorTesting {

using UIKit::InterfaceOrientation;

// The framework's `Application` service as tests set it; records the thread of its last read.
class FakeApplication final : public Abacor::Application {
public:
    void reset(std::shared_ptr<UIKit::Window> window, InterfaceOrientation orientation)
    {
        std::lock_guard lock(m_mutex);
        m_window = std::move(window);
        m_orientation = orientation;
        // Back to the id of no thread, so a read made before this reset can't be taken for a later
        // one.
        m_readThread = {};
    }
    std::thread::id readThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_readThread;
    }

    std::shared_ptr<UIKit::Window> applicationWindow() const override
    {
        std::lock_guard lock(m_mutex);
        // Recorded even though the method is const, which is why the field and the mutex are
        // mutable.
        m_readThread = std::this_thread::get_id();
        return m_window;
    }
    UIKit::ApplicationState applicationState() const override { return UIKit::ApplicationState::active; }
    InterfaceOrientation statusBarOrientation() const override
    {
        std::lock_guard lock(m_mutex);
        m_readThread = std::this_thread::get_id();
        return m_orientation;
    }
    CoreGraphics::Rect statusBarFrame() const override { return CoreGraphics::Rect::zero(); }
    bool isIdleTimerDisabled() const override { return false; }
    void setIdleTimerDisabled(bool) override { }
    std::shared_ptr<UIKit::ApplicationDelegate> delegate() const override { return nullptr; }
    bool canOpenURL(const Foundation::URL&) const override { return false; }
    using Abacor::Application::open;
    // The completion handler is dropped without being called, so a test must not wait for it.
    void open(const Foundation::URL&, const OpenExternalURLOptions&, OpenCompletionHandler) override { }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<UIKit::Window> m_window;
    InterfaceOrientation m_orientation = InterfaceOrientation::portrait;
    mutable std::thread::id m_readThread;
};

// The framework's shared window facts keep the first service they resolve: every test uses this one.
inline const std::shared_ptr<FakeApplication>& sharedApplication()
{
    static const auto application = std::make_shared<FakeApplication>();
    return application;
}

} // namespace AbacorTesting
