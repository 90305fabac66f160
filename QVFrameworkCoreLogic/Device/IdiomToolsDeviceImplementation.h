#pragma once

// The members of BasicIdiomToolsDevice, for the two files that instantiate it (one per module); each
// includes its module's OrvaneLoggers first.
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDevice.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

#include <sys/utsname.h>

namespace QVFrameworkCoreLogic {

template<class Module>
std::atomic<IdiomToolsRules::UnameFunction> BasicIdiomToolsDevice<Module>::s_uname { &::uname };

template<class Module> std::shared_ptr<BasicIdiomToolsDevice<Module>> BasicIdiomToolsDevice<Module>::create()
{
    return create(readInterface<Module>([] { return UIKit::Screen::main()->bounds(); }));
}

template<class Module>
std::shared_ptr<BasicIdiomToolsDevice<Module>> BasicIdiomToolsDevice<Module>::create(
    const CoreGraphics::Rect& bounds)
{
    return std::shared_ptr<BasicIdiomToolsDevice>(new BasicIdiomToolsDevice(bounds));
}

template<class Module>
BasicIdiomToolsDevice<Module>::BasicIdiomToolsDevice(const CoreGraphics::Rect& bounds)
    : m_deviceBounds(bounds)
{ }

template<class Module> const CoreGraphics::Rect& BasicIdiomToolsDevice<Module>::deviceBounds() const noexcept
{
    return m_deviceBounds;
}

template<class Module> std::string BasicIdiomToolsDevice<Module>::machineIdentifier() const
{
    return IdiomToolsRules::machineIdentifier(s_uname.load(std::memory_order_acquire));
}

template<class Module> IdiomToolsScreenDiagonal BasicIdiomToolsDevice<Module>::screenDiagonal() const
{
    return IdiomToolsRules::screenDiagonal(m_deviceBounds, userInterfaceIdiom(),
        [](const std::string& message) { BasicOrvaneLoggers<Module>::CL()->error(std::nullopt, message); });
}

template<class Module> bool BasicIdiomToolsDevice<Module>::isPhone() const
{
    return userInterfaceIdiom() == UIKit::UserInterfaceIdiom::phone;
}

template<class Module> bool BasicIdiomToolsDevice<Module>::isPad() const
{
    return userInterfaceIdiom() == UIKit::UserInterfaceIdiom::pad;
}

template<class Module> bool BasicIdiomToolsDevice<Module>::isVision() const
{
    return false;
}

template<class Module> UIKit::UserInterfaceIdiom BasicIdiomToolsDevice<Module>::userInterfaceIdiom() const
{
    return readInterface<Module>([] { return UIKit::Device::current()->userInterfaceIdiom(); });
}

template<class Module>
void BasicIdiomToolsDevice<Module>::setUnameFunction(IdiomToolsRules::UnameFunction function) noexcept
{
    s_uname.store(function ? function : &::uname, std::memory_order_release);
}

} // namespace QVFrameworkCoreLogic
