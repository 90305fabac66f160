#pragma once

#include "Platform/Foundation/Runtime/Object.h"
#include "Platform/Foundation/Runtime/OperatingSystemVersion.h"

#include <cstdint>
#include <memory>

namespace QVFrameworkCoreLogic {

// The running system's version, read from the process information at each call. Any thread.
class IdiomToolsOS : public Foundation::Object {
public:
    static std::shared_ptr<IdiomToolsOS> create();

    Foundation::OperatingSystemVersion operatingSystemVersion() const;
    // All three components equal the running version's.
    bool isOSVersion(std::int64_t major, std::int64_t minor, std::int64_t patch) const;
    // The running version is the given one or later.
    bool isOSVersionOrHigher(std::int64_t major, std::int64_t minor, std::int64_t patch) const;

    // The running major version is at least 12, 13, ... 16.
    bool isIOS12OrHigher() const;
    bool isIOS13OrHigher() const;
    bool isIOS14OrHigher() const;
    bool isIOS15OrHigher() const;
    bool isIOS16OrHigher() const;
    // The running major version is exactly 12, 13, ... 16.
    bool isIOS12() const;
    bool isIOS13() const;
    bool isIOS14() const;
    bool isIOS15() const;
    bool isIOS16() const;

protected:
    IdiomToolsOS() = default;
};

} // namespace QVFrameworkCoreLogic
