#pragma once

#include "Platform/Swift/RawRepresentable.h"

#include <array>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Which share of the screen the app's window takes when the system shows two apps side by side.
enum class IdiomToolsSplitViewMode { full = 0, oneThird = 1, half = 2, twoThird = 3 };

constexpr std::string_view debugDescription(IdiomToolsSplitViewMode mode) noexcept
{
    switch (mode) {
    case IdiomToolsSplitViewMode::full:
        return "Fullscreen";
    case IdiomToolsSplitViewMode::oneThird:
        return "One third splitscreen";
    case IdiomToolsSplitViewMode::half:
        return "Half splitscreen";
    case IdiomToolsSplitViewMode::twoThird:
        return "Two third splitscreen";
    }
    return "";
}

} // namespace QVFrameworkCoreLogic

template<> struct Swift::CaseIterable<QVFrameworkCoreLogic::IdiomToolsSplitViewMode> {
    using M = QVFrameworkCoreLogic::IdiomToolsSplitViewMode;
    static constexpr std::array allCases { M::full, M::oneThird, M::half, M::twoThird };
};
