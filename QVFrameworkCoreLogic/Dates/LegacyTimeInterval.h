#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// Fixed lengths in seconds. A month is 31 days and a year 365 days: callers rely on these exact values.
// Run-time name "QVFrameworkCoreLogic.LegacyTimeInterval"; the lengths are class-level.
class LegacyTimeInterval : public Foundation::Object {
public:
    static std::shared_ptr<LegacyTimeInterval> create();

    static constexpr double minute = 60;
    static constexpr double hour = 3600;
    static constexpr double day = 86400;
    static constexpr double week = 604800;
    static constexpr double month = 2678400;
    static constexpr double year = 31536000;

private:
    LegacyTimeInterval() = default;
};

} // namespace QVFrameworkCoreLogic
