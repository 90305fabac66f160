#pragma once

#include "Platform/Foundation/Runtime/ProcessInfo.h"

#include <cstdint>

namespace SwiftUI {

// `#available(iOS major.minor, *)`: whether the running system, the version the host reports through
// Foundation::ProcessInfo, is that version or later.
inline bool available(std::int64_t major, std::int64_t minor = 0)
{
    return Foundation::ProcessInfo::processInfo().operatingSystemVersion()
        >= Foundation::OperatingSystemVersion { major, minor, 0 };
}

} // namespace SwiftUI
