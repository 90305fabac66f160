#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Views/UserInterfaceIdiom.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"

#include <functional>
#include <string>
#include <string_view>

struct utsname;

// The tables and thresholds of the device facts, without any state, shared by the shared frameworks'
// device facts and the framework's older copy of them.
namespace QVFrameworkCoreLogic::IdiomToolsRules {

// The system's uname call, or a stand-in with its signature.
using UnameFunction = int (*)(struct ::utsname*);

// The machine field of a zeroed system-information record filled by `uname`, with its zero bytes
// skipped. Empty when the call fails.
std::string machineIdentifier(UnameFunction uname);

// The diagonal for a screen of those bounds (either orientation) on a device of that idiom. A phone or
// pad size the table does not know falls back to the nearest end of its range and is reported (the
// text of unsupportedScreenDiagonalMessage); other idioms are inch4_7, unreported.
IdiomToolsScreenDiagonal screenDiagonal(const CoreGraphics::Rect& bounds, UIKit::UserInterfaceIdiom idiom,
    const std::function<void(const std::string& message)>& report);

// "Unsupported Screen Diagonal (<short>x<long>)", each side in the language's default text of a double.
std::string unsupportedScreenDiagonalMessage(double shortSide, double longSide);

// The language's default text of a double: shortest round-trip digits, ".0" on whole numbers, an
// exponent above 2^54 and below 1e-4 ("300.0", "320.5", "1e+17", "1e-05", "inf", "nan").
std::string doubleDescription(double value);

// The boundary between half and two thirds of the screen.
inline constexpr double twoThirdRatio = 0.6;

// The split-view mode of a window of that width on a screen of that width. `orientationIsLandscape`
// reads the live interface orientation, which sets the one-third threshold (0.4 in landscape, 0.45
// otherwise); it is called only when the window is a part of the screen. `isLandscape` is the caller's
// and alone allows `half`.
IdiomToolsSplitViewMode splitViewMode(bool isPad, bool hasWindow, double windowWidth, double screenWidth,
    const std::function<bool()>& orientationIsLandscape, bool isLandscape);

} // namespace QVFrameworkCoreLogic::IdiomToolsRules
