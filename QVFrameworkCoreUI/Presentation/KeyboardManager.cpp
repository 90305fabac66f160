/*
 * Keeps the latest keyboard event as an immutable `KeyboardManagerInfo` and relays events to
 * delegates. Notifications reach the four handlers through weak closures; each handler adds its
 * action and calls `handle`, which stores the new state before it calls the delegates. The info
 * object keeps the raw notification and decodes curve, duration and frames on demand through the
 * file-local lookup helpers. The geometry methods at the end convert the stored end frame into a
 * view's coordinates.
 */
#include "QVFrameworkCoreUI/Presentation/KeyboardManager.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/Number.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Input/KeyboardNotifications.h"

#include <any>
#include <mutex>

namespace QVFrameworkCoreUI {

namespace {

constexpr std::string_view kFile = "QVFrameworkCoreUI/KeyboardManager";

// The factory uses `create`, not `shared`, so an instance made by this name has its own delegates
// and state.
const Foundation::RuntimeClassRegistration s_runtimeClass(
    "KeyboardManager", [] { return KeyboardManager::create(); });

// The result points into the notification's own map and is valid only while that notification
// lives unchanged; null when the key is absent.
const std::any* lookUp(const Foundation::Notification& notification, const char* key)
{
    auto found = notification.userInfo.find(key);
    return found == notification.userInfo.end() ? nullptr : &found->second;
}

const Foundation::Number* number(const Foundation::Notification& notification, const char* key)
{
    const std::any* value = lookUp(notification, key);
    // The pointer form of `any_cast` gives null on another type where the reference form would
    // throw. The match is exact: a bare `double` in the map isn't read as a `Number`.
    return value ? std::any_cast<Foundation::Number>(value) : nullptr;
}

CoreGraphics::Rect rect(const Foundation::Notification& notification, const char* key)
{
    const std::any* value = lookUp(notification, key);
    const auto* frame = value ? std::any_cast<CoreGraphics::Rect>(value) : nullptr;
    // A missing key and a wrong type both end here, so a caller can't tell them from a frame that
    // really is zero.
    return frame ? *frame : CoreGraphics::Rect::zero();
}

Foundation::Notification hiddenKeyboardNotification()
{
    // Because the keys are present, the getters' fallbacks don't apply: the duration reads 0 and
    // not 0.25, and the keyboard reads as not local.
    return Foundation::Notification { UIKit::KeyboardDidHideNotification, nullptr,
        {
            { UIKit::KeyboardAnimationCurveUserInfoKey, Foundation::Number(0u) },
            { UIKit::KeyboardAnimationDurationUserInfoKey, Foundation::Number(0.0) },
            { UIKit::KeyboardFrameBeginUserInfoKey, CoreGraphics::Rect::zero() },
            { UIKit::KeyboardFrameEndUserInfoKey, CoreGraphics::Rect::zero() },
            { UIKit::KeyboardIsLocalUserInfoKey, Foundation::Number(false) },
        } };
}

} // namespace

KeyboardManagerInfo::KeyboardManagerInfo()
    : KeyboardManagerInfo(hiddenKeyboardNotification(), KeyBoardDisplayAction::didHide)
{ }

KeyboardManagerInfo::KeyboardManagerInfo(
    Foundation::Notification notification, KeyBoardDisplayAction displayAction)
    : m_notification(std::move(notification))
    , m_displayAction(displayAction)
{ }

UIKit::ViewAnimationOptions KeyboardManagerInfo::animationOptions() const
{
    // The notification carries the bare curve number, while the view options keep the curve from
    // bit 16 up: 7 becomes 7 << 16 = 458752.
    const auto* curve = number(m_notification, UIKit::KeyboardAnimationCurveUserInfoKey);
    if (!curve)
        return UIKit::ViewAnimationOptions::curveEaseOut;
    // The platform's unsigned reading of the number: negative values wrap.
    return static_cast<UIKit::ViewAnimationOptions>(static_cast<unsigned>(curve->int64Value()) << 16);
}

double KeyboardManagerInfo::animationDuration() const
{
    const auto* duration = number(m_notification, UIKit::KeyboardAnimationDurationUserInfoKey);
    // A duration of 0 that is present is kept; the fallback is only for a value that can't be
    // read.
    return duration ? duration->doubleValue() : 0.25;
}

CoreGraphics::Rect KeyboardManagerInfo::beginFrame() const
{
    return rect(m_notification, UIKit::KeyboardFrameBeginUserInfoKey);
}

CoreGraphics::Rect KeyboardManagerInfo::endFrame() const
{
    return rect(m_notification, UIKit::KeyboardFrameEndUserInfoKey);
}

bool KeyboardManagerInfo::isLocalKeyboard() const
{
    const auto* local = number(m_notification, UIKit::KeyboardIsLocalUserInfoKey);
    return local ? local->boolValue() : true;
}

void KeyboardManagerInfo::animateAlongSide(
    const std::function<void()>& animations, std::function<void(bool finished)> completion) const
{
    Dispatch::MainActor::checkIsolated(kFile);
    // The literal 0 is the delay, so the animation starts without a wait, in step with the
    // keyboard's.
    UIKit::View::animate(animationDuration(), 0, animationOptions(), animations, std::move(completion));
}

const std::shared_ptr<KeyboardManager>& KeyboardManager::shared()
{
    // Never destroyed: delegates released while the process exits (a form sheet still held by the
    // application's window) unregister from it after every function-local static is gone.
    static const auto* const manager = new std::shared_ptr<KeyboardManager>(create());
    return *manager;
}

std::shared_ptr<KeyboardManager> KeyboardManager::create()
{
    // The constructor is private, so `make_shared` can't reach it. Registration comes after the
    // pointer exists: inside the constructor `weak_from_this` would be empty and
    // `shared_from_this` would throw.
    std::shared_ptr<KeyboardManager> manager(new KeyboardManager);
    manager->registerForNotifications();
    return manager;
}

// Starting from the hidden-keyboard info makes `m_keyboardInfo` non-null before the first
// notification; `handle` and `setKeyboardInfo` keep it so, and the readers rely on it.
KeyboardManager::KeyboardManager()
    : m_keyboardInfo(std::make_shared<Info>())
{ }

KeyboardManager::~KeyboardManager()
{
    // Matters for managers made separately by `create`, since the shared one is never destroyed.
    Foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void KeyboardManager::registerForNotifications()
{
    auto& center = Foundation::NotificationCenter::defaultCenter();
    // The closures hold the manager weakly; a strong pointer stored in the notification center
    // would keep it alive, and the destructor that unregisters it would never run.
    const std::weak_ptr<KeyboardManager> weak = weak_from_this();
    // Capturing by reference is enough for `on`, which runs only inside this method. The inner
    // closure outlives it and so copies `weak` and `handler`.
    const auto on = [&](const char* name, void (KeyboardManager::*handler)(const Foundation::Notification&)) {
        center.addObserver(
            shared_from_this(),
            [weak, handler](const Foundation::Notification& notification) {
                if (auto manager = weak.lock())
                    (manager.get()->*handler)(notification);
            },
            std::string(name), nullptr);
    };
    on(UIKit::KeyboardWillShowNotification, &KeyboardManager::keyboardWillShow);
    on(UIKit::KeyboardDidShowNotification, &KeyboardManager::keyboardDidShow);
    on(UIKit::KeyboardWillHideNotification, &KeyboardManager::keyboardWillHide);
    on(UIKit::KeyboardDidHideNotification, &KeyboardManager::keyboardDidHide);
}

void KeyboardManager::setKeyboardInfo(std::shared_ptr<const Info> info)
{
    // An Info is always there to read; none stands for the hidden keyboard.
    m_keyboardInfo = info ? std::move(info) : std::make_shared<Info>();
}

// Derived from the stored info, whereas `isKeyboardVisible()` returns a separate flag. `handle`
// sets the two alike, but each setter changes only one of them, so they can differ afterwards.
bool KeyboardManager::keyboardIsVisible() const
{
    const auto action = m_keyboardInfo->displayAction();
    return action == KeyBoardDisplayAction::willShow || action == KeyBoardDisplayAction::didShow;
}

// The action follows from which handler runs, not from the notification's name, and the same holds
// for the other three.
void KeyboardManager::keyboardWillShow(const Foundation::Notification& notification)
{
    Dispatch::MainActor::checkIsolated(kFile);
    handle(notification, KeyBoardDisplayAction::willShow);
}

void KeyboardManager::keyboardDidShow(const Foundation::Notification& notification)
{
    Dispatch::MainActor::checkIsolated(kFile);
    handle(notification, KeyBoardDisplayAction::didShow);
}

void KeyboardManager::keyboardWillHide(const Foundation::Notification& notification)
{
    Dispatch::MainActor::checkIsolated(kFile);
    handle(notification, KeyBoardDisplayAction::willHide);
}

void KeyboardManager::keyboardDidHide(const Foundation::Notification& notification)
{
    Dispatch::MainActor::checkIsolated(kFile);
    handle(notification, KeyBoardDisplayAction::didHide);
}

void KeyboardManager::handle(const Foundation::Notification& notification, KeyBoardDisplayAction action)
{
    // Turns true at will-show and false at will-hide, so it changes as the keyboard starts to
    // move, not when it comes to rest.
    m_isKeyboardVisible
        = action == KeyBoardDisplayAction::willShow || action == KeyBoardDisplayAction::didShow;
    // A new object for each event, so a delegate that kept an earlier info still holds it
    // unchanged. Flag and info are stored before the loop because delegates may read them back
    // from the manager.
    m_keyboardInfo = std::make_shared<Info>(notification, action);
    // Read again for each delegate: one that replaces the info hands its replacement on.
    for (const auto& delegate : m_delegates.allObjects())
        delegate->keyboardManager(*this, action, m_keyboardInfo);
}

CoreGraphics::Rect KeyboardManager::keyboardFrame(const UIKit::View& view) const
{
    Dispatch::MainActor::checkIsolated(kFile);
    return frameIn(view);
}

// Holds the conversion for both public methods, which make the thread check themselves.
CoreGraphics::Rect KeyboardManager::frameIn(const UIKit::View& view) const
{
    const CoreGraphics::Rect frame = m_keyboardInfo->endFrame();
    // The view may sit at an offset in the window: a keyboard top at window y 500 is y 400 in a
    // view that starts at 100.
    if (auto window = m_application->applicationWindow())
        return view.convertRectFrom(frame, window.get());
    return frame;
}

double KeyboardManager::keyboardBottomOverlap(const UIKit::View& view) const
{
    Dispatch::MainActor::checkIsolated(kFile);
    const CoreGraphics::Rect frame = frameIn(view);
    // Covers the zero frame of a hidden keyboard: with its top at 0, the subtraction below would
    // report the view's whole height as covered. Written as a negation, the test also sends NaN to
    // 0.
    if (!(frame.minY() > 0))
        return 0;
    // A view 600 points high with the keyboard's top at 400 gives 200; with the top at 700 the
    // difference is -100 and the answer 0.
    const double overlap = view.bounds().size.height - frame.minY();
    return overlap >= 0 ? overlap : 0;
}

} // namespace QVFrameworkCoreUI
