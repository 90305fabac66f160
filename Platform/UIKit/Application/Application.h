#pragma once

#include "Platform/Foundation/Files/URL.h"
#include "Platform/UIKit/Application/ApplicationDelegate.h"
#include "Platform/UIKit/Application/ApplicationState.h"
#include "Platform/UIKit/Application/Scene.h"
#include "Platform/UIKit/Views/ContentSizeCategory.h"
#include "Platform/UIKit/Views/Window.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UIKit {

// What opens URLs for the application: the host installs one (on a desktop, say, a handler that asks
// the system's opener); without one no URL can be opened.
class URLOpener {
public:
    virtual ~URLOpener() = default;
    virtual bool canOpenURL(const Foundation::URL& url) const = 0;
    // Whether the URL was opened.
    virtual bool open(const Foundation::URL& url, const std::map<std::string, std::any>& options) = 0;

protected:
    URLOpener() = default;
};

// The running application: one shared object per process holding what the host sets of its state,
// its delegate (weakly), its windows and key window, its connected scenes and its idle timer, and
// opening URLs through the host's URLOpener. Main thread only, unlocked, as the platform's.
class Application final {
public:
    using OpenExternalURLOptions = std::map<std::string, std::any>;

    static const std::shared_ptr<Application>& shared();

    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    ApplicationState applicationState() const { return m_applicationState; }
    void setApplicationState(ApplicationState state) { m_applicationState = state; }

    // The lifecycle as the system drives it, each posting its notification (ApplicationNotifications.h)
    // on the default center with the application as sender. Main thread, as the platform posts them.
    // Active, then UIApplicationDidBecomeActiveNotification.
    void becomeActive();
    // UIApplicationWillResignActiveNotification, then inactive.
    void resignActive();
    // UIApplicationDidReceiveMemoryWarningNotification: the system is short of memory.
    void receiveMemoryWarning();

    const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }
    void setWindows(std::vector<std::shared_ptr<Window>> windows) { m_windows = std::move(windows); }
    // Whether the window is the key window.
    bool isKeyWindow(const std::shared_ptr<Window>& window) const { return window && window == m_keyWindow; }
    void setKeyWindow(std::shared_ptr<Window> window) { m_keyWindow = std::move(window); }
    // The key window; null when there is none.
    const std::shared_ptr<Window>& keyWindow() const { return m_keyWindow; }

    // In the order they were connected.
    const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return m_connectedScenes; }
    void setConnectedScenes(std::vector<std::shared_ptr<Scene>> scenes)
    {
        m_connectedScenes = std::move(scenes);
    }

    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool disabled) { m_idleTimerDisabled = disabled; }

    // The user's text size (large unless the host sets another); views see it in their traits.
    const ContentSizeCategory& preferredContentSizeCategory() const { return m_preferredContentSizeCategory; }
    void setPreferredContentSizeCategory(ContentSizeCategory category)
    {
        m_preferredContentSizeCategory = std::move(category);
    }

    bool canOpenURL(const Foundation::URL& url) const;
    // Opens the URL now; `completionHandler`, when given, learns the outcome afterwards on the main
    // queue.
    void open(const Foundation::URL& url, const OpenExternalURLOptions& options,
        std::function<void(bool success)> completionHandler);
    void setURLOpener(std::shared_ptr<URLOpener> opener) { m_urlOpener = std::move(opener); }

    // Back to the state of a new application (tests).
    void reset();

    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    std::weak_ptr<ApplicationDelegate> m_delegate;
    ApplicationState m_applicationState = ApplicationState::active;
    std::vector<std::shared_ptr<Window>> m_windows;
    std::shared_ptr<Window> m_keyWindow;
    std::vector<std::shared_ptr<Scene>> m_connectedScenes;
    bool m_idleTimerDisabled = false;
    std::shared_ptr<URLOpener> m_urlOpener;
    ContentSizeCategory m_preferredContentSizeCategory = ContentSizeCategory::large();
};

} // namespace UIKit
