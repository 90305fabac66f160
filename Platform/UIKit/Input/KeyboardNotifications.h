#pragma once

namespace UIKit {

// The keyboard's notifications, posted on the main thread to the default notification center
// without sender. The names and user-info keys are the platform's. In the user info the frames
// (screen coordinates) are CoreGraphics::Rect values, the duration (seconds) and the animation
// curve (a ViewAnimationCurve raw value) are Foundation::Number values, as is the is-local flag.
inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";

inline constexpr const char* KeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* KeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
inline constexpr const char* KeyboardIsLocalUserInfoKey = "UIKeyboardIsLocalUserInfoKey";

} // namespace UIKit
