#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sys/utsname.h>

namespace QVFrameworkCoreLogic::IdiomToolsRules {

namespace {

struct KnownScreen {
    double shortSide;
    double longSide;
    IdiomToolsScreenDiagonal diagonal;
};

using D = IdiomToolsScreenDiagonal;

constexpr std::array phoneScreens {
    KnownScreen { 320, 480, D::inch3_5 },
    KnownScreen { 320, 568, D::inch4_0 },
    KnownScreen { 375, 667, D::inch4_7 },
    KnownScreen { 375, 812, D::inch5_4 },
    KnownScreen { 414, 736, D::inch5_5 },
    KnownScreen { 390, 844, D::inch6_1 },
    KnownScreen { 393, 852, D::inch6_1 },
    KnownScreen { 402, 874, D::inch6_3 },
    KnownScreen { 414, 896, D::inch6_5 },
    KnownScreen { 430, 932, D::inch6_7 },
    KnownScreen { 428, 926, D::inch6_7 },
    KnownScreen { 440, 956, D::inch6_9 },
};

constexpr std::array padScreens {
    KnownScreen { 744, 1133, D::inch8_3 },
    KnownScreen { 768, 1024, D::inch9_7 },
    KnownScreen { 810, 1080, D::inch10_2 },
    KnownScreen { 834, 1112, D::inch10_5 },
    KnownScreen { 820, 1180, D::inch10_9 },
    KnownScreen { 834, 1194, D::inch11_0 },
    KnownScreen { 1024, 1366, D::inch12_9 },
};

// A known size, or else the small end when both sides are below the smallest known screen, or else
// the large end; every fallback is reported.
template<std::size_t N>
IdiomToolsScreenDiagonal lookUp(const std::array<KnownScreen, N>& screens, double shortSide, double longSide,
    IdiomToolsScreenDiagonal small, IdiomToolsScreenDiagonal large,
    const std::function<void(const std::string&)>& report)
{
    for (const auto& screen : screens) {
        if (screen.shortSide == shortSide && screen.longSide == longSide)
            return screen.diagonal;
    }
    if (report)
        report(unsupportedScreenDiagonalMessage(shortSide, longSide));
    const auto& smallest = screens.front();
    return shortSide < smallest.shortSide && longSide < smallest.longSide ? small : large;
}

} // namespace

std::string machineIdentifier(UnameFunction uname)
{
    struct utsname system { };
    if (!uname || uname(&system) != 0)
        return {};
    std::string identifier;
    for (char byte : system.machine) {
        if (byte != '\0')
            identifier.push_back(byte);
    }
    return identifier;
}

IdiomToolsScreenDiagonal screenDiagonal(const CoreGraphics::Rect& bounds, UIKit::UserInterfaceIdiom idiom,
    const std::function<void(const std::string& message)>& report)
{
    double shortSide = std::min(bounds.width(), bounds.height());
    double longSide = std::max(bounds.width(), bounds.height());
    switch (idiom) {
    case UIKit::UserInterfaceIdiom::phone:
        return lookUp(phoneScreens, shortSide, longSide, D::inch3_5, D::inch6_7, report);
    case UIKit::UserInterfaceIdiom::pad:
        return lookUp(padScreens, shortSide, longSide, D::inch8_3, D::inch12_9, report);
    case UIKit::UserInterfaceIdiom::unspecified:
    case UIKit::UserInterfaceIdiom::tv:
    case UIKit::UserInterfaceIdiom::carPlay:
    case UIKit::UserInterfaceIdiom::mac:
    case UIKit::UserInterfaceIdiom::vision:
        break;
    }
    return D::inch4_7;
}

std::string unsupportedScreenDiagonalMessage(double shortSide, double longSide)
{
    return "Unsupported Screen Diagonal (" + doubleDescription(shortSide) + "x" + doubleDescription(longSide)
        + ")";
}

std::string doubleDescription(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::array<char, 64> buffer {};
    double magnitude = std::fabs(value);
    bool exponential = magnitude > 0x1.0p54 || (magnitude != 0 && magnitude < 1e-4);
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
        exponential ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (!exponential && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

IdiomToolsSplitViewMode splitViewMode(bool isPad, bool hasWindow, double windowWidth, double screenWidth,
    const std::function<bool()>& orientationIsLandscape, bool isLandscape)
{
    if (!isPad || !hasWindow)
        return IdiomToolsSplitViewMode::full;
    if (!(windowWidth > 0))
        return IdiomToolsSplitViewMode::full;
    double ratio = windowWidth / screenWidth;
    if (!(ratio < 1)) // a screen of width 0 gives infinity (or not a number): full
        return IdiomToolsSplitViewMode::full;
    double oneThirdThreshold = orientationIsLandscape() ? 0.4 : 0.45;
    if (ratio < oneThirdThreshold)
        return IdiomToolsSplitViewMode::oneThird;
    if (ratio < twoThirdRatio && isLandscape)
        return IdiomToolsSplitViewMode::half;
    return IdiomToolsSplitViewMode::twoThird;
}

} // namespace QVFrameworkCoreLogic::IdiomToolsRules
