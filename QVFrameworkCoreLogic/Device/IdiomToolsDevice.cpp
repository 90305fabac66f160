#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <atomic>
#include <sys/utsname.h>

namespace QVFrameworkCoreLogic {

namespace {

std::atomic<IdiomToolsRules::UnameFunction> s_uname { &::uname };

const Foundation::RuntimeClassRegistration s_idiomToolsDeviceRuntimeClass(
    "QVFrameworkCoreLogic.IdiomToolsDevice", [] { return IdiomToolsDevice::create(); });

} // namespace

std::shared_ptr<IdiomToolsDevice> IdiomToolsDevice::create()
{
    auto bounds = DispatchTools::onMainSync([] { return UIKit::Screen::main()->bounds(); });
    return create(bounds);
}

std::shared_ptr<IdiomToolsDevice> IdiomToolsDevice::create(const CoreGraphics::Rect& bounds)
{
    return std::shared_ptr<IdiomToolsDevice>(new IdiomToolsDevice(bounds));
}

std::string IdiomToolsDevice::machineIdentifier() const
{
    return IdiomToolsRules::machineIdentifier(s_uname.load(std::memory_order_acquire));
}

IdiomToolsScreenDiagonal IdiomToolsDevice::screenDiagonal() const
{
    return IdiomToolsRules::screenDiagonal(m_deviceBounds, userInterfaceIdiom(),
        [](const std::string& message) { OrvaneLoggers::CL()->error(std::nullopt, message); });
}

bool IdiomToolsDevice::isPhone() const
{
    return userInterfaceIdiom() == UIKit::UserInterfaceIdiom::phone;
}

bool IdiomToolsDevice::isPad() const
{
    return userInterfaceIdiom() == UIKit::UserInterfaceIdiom::pad;
}

bool IdiomToolsDevice::isVision() const
{
    return false;
}

UIKit::UserInterfaceIdiom IdiomToolsDevice::userInterfaceIdiom() const
{
    return DispatchTools::onMainSync([] { return UIKit::Device::current()->userInterfaceIdiom(); });
}

void IdiomToolsDevice::setUnameFunction(IdiomToolsRules::UnameFunction function) noexcept
{
    s_uname.store(function ? function : &::uname, std::memory_order_release);
}

} // namespace QVFrameworkCoreLogic
