#pragma once

#include "OrvaneContracts/Services/Application.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/UIKit/Views/View.h"
#include "QVFrameworkCoreLogic/Dispatch/WeakHashTable.h"
#include "QVFrameworkCoreLogic/Services/Dependency.h"

#include <functional>
#include <memory>

namespace QVFrameworkCoreUI {

class KeyboardManager;

// Which keyboard notification an event came from (raw values are the host's).
enum class KeyBoardDisplayAction { willShow = 0, didShow = 1, willHide = 2, didHide = 3 };

// One keyboard notification as received. Immutable; the derived values are read from the user info
// at every access, each with its fallback when the key is missing or holds another type.
class KeyboardManagerInfo : public Foundation::Object {
public:
    // The synthetic Info of a hidden keyboard: every key present, holding zeros and false.
    KeyboardManagerInfo();
    KeyboardManagerInfo(Foundation::Notification notification, KeyBoardDisplayAction displayAction);

    const Foundation::Notification& notification() const noexcept { return m_notification; }
    KeyBoardDisplayAction displayAction() const noexcept { return m_displayAction; }

    // The curve shifted into the animation options' curve bits; ease-out without a curve.
    UIKit::ViewAnimationOptions animationOptions() const;
    // Seconds; 0.25 without a duration.
    double animationDuration() const;
    // Screen coordinates; the zero rectangle without a frame.
    CoreGraphics::Rect beginFrame() const;
    CoreGraphics::Rect endFrame() const;
    // True without the key.
    bool isLocalKeyboard() const;

    // Runs the animations with the keyboard's duration and curve. Main thread.
    void animateAlongSide(const std::function<void()>& animations,
        std::function<void(bool finished)> completion = nullptr) const;

private:
    Foundation::Notification m_notification;
    KeyBoardDisplayAction m_displayAction;
};

// Told of every keyboard event, on the main thread. `info` is the manager's keyboardInfo at the
// moment of the call (a delegate before may have replaced it).
class KeyboardManagerDelegate {
public:
    virtual ~KeyboardManagerDelegate() = default;
    virtual void keyboardManager(KeyboardManager& manager, KeyBoardDisplayAction action,
        const std::shared_ptr<const KeyboardManagerInfo>& info)
        = 0;

protected:
    KeyboardManagerDelegate() = default;
};

// Tracks the on-screen keyboard for the whole app from the platform's four keyboard notifications
// (on the default notification center) and hands every event to its delegates, held weakly, in the
// order they were added. Main thread.
class KeyboardManager : public Foundation::Object, public std::enable_shared_from_this<KeyboardManager> {
public:
    using Info = KeyboardManagerInfo;
    using KeyBoardDisplayAction = QVFrameworkCoreUI::KeyBoardDisplayAction;

    // The one instance, made on first use (under a once-guard) and kept until the process ends
    // (never destroyed, so that a delegate released at exit can still unregister). Making it
    // without a registered `Application` service stops the program.
    static const std::shared_ptr<KeyboardManager>& shared();
    // A manager of its own (what `shared` makes once): resolves `Application` from the default
    // services and registers for the keyboard notifications.
    static std::shared_ptr<KeyboardManager> create();
    ~KeyboardManager() override;
    KeyboardManager(const KeyboardManager&) = delete;
    KeyboardManager& operator=(const KeyboardManager&) = delete;

    bool isKeyboardVisible() const noexcept { return m_isKeyboardVisible; }
    void setIsKeyboardVisible(bool visible) noexcept { m_isKeyboardVisible = visible; }
    const std::shared_ptr<const Info>& keyboardInfo() const noexcept { return m_keyboardInfo; }
    void setKeyboardInfo(std::shared_ptr<const Info> info);

    // keyboardInfo's end frame, screen coordinates.
    CoreGraphics::Rect keyboardFrame() const { return m_keyboardInfo->endFrame(); }
    // From keyboardInfo's action: will or did show.
    bool keyboardIsVisible() const;

    void add(const std::shared_ptr<KeyboardManagerDelegate>& delegate) { m_delegates.add(delegate); }
    void remove(const KeyboardManagerDelegate* delegate) { m_delegates.remove(delegate); }

    // The notification handlers; each reports a call off the main thread (a notification posted
    // from another thread) and goes on.
    void keyboardWillShow(const Foundation::Notification& notification);
    void keyboardDidShow(const Foundation::Notification& notification);
    void keyboardWillHide(const Foundation::Notification& notification);
    void keyboardDidHide(const Foundation::Notification& notification);

    // The end frame in `view`'s coordinates (from the application window's); without a window,
    // unchanged. Main thread.
    CoreGraphics::Rect keyboardFrame(const UIKit::View& view) const;
    // How far the keyboard covers the bottom of `view`: 0 when the keyboard's top is at or above
    // the view's top, never negative. Main thread.
    double keyboardBottomOverlap(const UIKit::View& view) const;

private:
    KeyboardManager();
    void registerForNotifications();
    void handle(const Foundation::Notification& notification, KeyBoardDisplayAction action);
    CoreGraphics::Rect frameIn(const UIKit::View& view) const;

    QVFrameworkCoreLogic::WeakHashTable<KeyboardManagerDelegate> m_delegates;
    QVFrameworkCoreLogic::Dependency<OrvaneContracts::Application> m_application;
    bool m_isKeyboardVisible = false;
    std::shared_ptr<const Info> m_keyboardInfo;
};

} // namespace QVFrameworkCoreUI
