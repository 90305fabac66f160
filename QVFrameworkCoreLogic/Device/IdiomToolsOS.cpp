#include "QVFrameworkCoreLogic/Device/IdiomToolsOS.h"

#include "Platform/Foundation/Runtime/ProcessInfo.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_idiomToolsOSRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsOS", [] { return IdiomToolsOS::create(); });

std::int64_t runningMajorVersion()
{
    return Foundation::ProcessInfo::processInfo().operatingSystemVersion().majorVersion;
}

} // namespace

std::shared_ptr<IdiomToolsOS> IdiomToolsOS::create()
{
    return std::shared_ptr<IdiomToolsOS>(new IdiomToolsOS);
}

Foundation::OperatingSystemVersion IdiomToolsOS::operatingSystemVersion() const
{
    return Foundation::ProcessInfo::processInfo().operatingSystemVersion();
}

bool IdiomToolsOS::isOSVersion(std::int64_t major, std::int64_t minor, std::int64_t patch) const
{
    return operatingSystemVersion() == Foundation::OperatingSystemVersion { major, minor, patch };
}

bool IdiomToolsOS::isOSVersionOrHigher(std::int64_t major, std::int64_t minor, std::int64_t patch) const
{
    return operatingSystemVersion() >= Foundation::OperatingSystemVersion { major, minor, patch };
}

bool IdiomToolsOS::isIOS12OrHigher() const
{
    return runningMajorVersion() > 11;
}

bool IdiomToolsOS::isIOS13OrHigher() const
{
    return runningMajorVersion() > 12;
}

bool IdiomToolsOS::isIOS14OrHigher() const
{
    return runningMajorVersion() > 13;
}

bool IdiomToolsOS::isIOS15OrHigher() const
{
    return runningMajorVersion() > 14;
}

bool IdiomToolsOS::isIOS16OrHigher() const
{
    return runningMajorVersion() > 15;
}

bool IdiomToolsOS::isIOS12() const
{
    return runningMajorVersion() == 12;
}

bool IdiomToolsOS::isIOS13() const
{
    return runningMajorVersion() == 13;
}

bool IdiomToolsOS::isIOS14() const
{
    return runningMajorVersion() == 14;
}

bool IdiomToolsOS::isIOS15() const
{
    return runningMajorVersion() == 15;
}

bool IdiomToolsOS::isIOS16() const
{
    return runningMajorVersion() == 16;
}

} // namespace QVFrameworkCoreLogic
