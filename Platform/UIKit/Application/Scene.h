#pragma once

#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Application/StatusBarManager.h"

#include <memory>

namespace UIKit {

// One of the application's connected scenes. Main thread only.
class Scene {
public:
    virtual ~Scene() = default;

protected:
    Scene() = default;
};

// A scene that shows windows: its interface orientation and, when it has one, its status-bar manager.
class WindowScene final : public Scene {
public:
    static std::shared_ptr<WindowScene> create(
        InterfaceOrientation orientation = InterfaceOrientation::portrait,
        std::shared_ptr<StatusBarManager> statusBarManager = nullptr)
    {
        return std::make_shared<WindowScene>(orientation, std::move(statusBarManager));
    }
    WindowScene(InterfaceOrientation orientation, std::shared_ptr<StatusBarManager> statusBarManager)
        : m_interfaceOrientation(orientation)
        , m_statusBarManager(std::move(statusBarManager))
    { }

    InterfaceOrientation interfaceOrientation() const { return m_interfaceOrientation; }
    void setInterfaceOrientation(InterfaceOrientation orientation) { m_interfaceOrientation = orientation; }
    // May be null.
    const std::shared_ptr<StatusBarManager>& statusBarManager() const { return m_statusBarManager; }
    void setStatusBarManager(std::shared_ptr<StatusBarManager> manager)
    {
        m_statusBarManager = std::move(manager);
    }

private:
    InterfaceOrientation m_interfaceOrientation;
    std::shared_ptr<StatusBarManager> m_statusBarManager;
};

} // namespace UIKit
