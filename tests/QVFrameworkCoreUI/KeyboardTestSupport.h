/*
 * Helpers for keyboard tests: a manager tied to the fake application, a ready-made user info and a
 * way to post it. The function-local static keeps the manager alive until the process ends, so
 * tests share its state and must put it back themselves.
 */
#pragma once

#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/Number.h"
#include "Platform/UIKit/Input/KeyboardNotifications.h"
#include "QVFrameworkCoreUI/Presentation/KeyboardManager.h"
#include "tests/QVFrameworkCoreLogic/FakeApplication.h"

#include <any>
#include <map>
#include <string>

namespace KeyboardTesting {

// The shared manager, made once with the shared fake application as its `Application`.
inline const std::shared_ptr<QVFrameworkCoreUI::KeyboardManager>& sharedManager()
{
    static const std::shared_ptr<QVFrameworkCoreUI::KeyboardManager> manager = [] {
        std::shared_ptr<QVFrameworkCoreUI::KeyboardManager> made;
        Fakes::withApplication(
            Fakes::FakeApplication::shared(), [&] { made = QVFrameworkCoreUI::KeyboardManager::shared(); });
        return made;
    }();
    return manager;
}

// A complete user info as the platform posts it.
inline std::map<std::string, std::any> userInfo(
    CoreGraphics::Rect endFrame, double duration = 0.25, unsigned curve = 7)
{
    // The begin frame differs from the end frame in y alone, 900. The default duration of 0.25
    // equals the manager's fallback, so a test that has to tell them apart passes another.
    return {
        { UIKit::KeyboardFrameBeginUserInfoKey,
            CoreGraphics::Rect { endFrame.origin.x, 900, endFrame.size.width, endFrame.size.height } },
        { UIKit::KeyboardFrameEndUserInfoKey, endFrame },
        { UIKit::KeyboardAnimationDurationUserInfoKey, Foundation::Number(duration) },
        { UIKit::KeyboardAnimationCurveUserInfoKey, Foundation::Number(curve) },
        { UIKit::KeyboardIsLocalUserInfoKey, Foundation::Number(true) },
    };
}

// Tests read the manager right after this returns, so they depend on observers being called during
// the post.
inline void post(const char* name, std::map<std::string, std::any> info = {})
{
    Foundation::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

} // namespace KeyboardTesting
