#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsAccess.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

#include <atomic>
#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// The running device: its model from the system, its idiom from the platform's device object, its
// screen diagonal from the screen bounds it was made with. Interface facts (the main screen's bounds
// at creation, the idiom) are read as the module's IdiomToolsAccess says: by the shared frameworks'
// copy on the main thread, the caller waiting (so never from a thread the main thread is waiting
// on); by the framework's copy on the caller's thread. Each copy reports unknown sizes to its
// module's core-logic logger and has its own uname function. Members are defined in
// IdiomToolsDeviceImplementation.h and instantiated once per module.
template<class Module> class BasicIdiomToolsDevice : public Foundation::Object, public IdiomToolsDeviceType {
public:
    // Keeps the main screen's bounds of this moment.
    static std::shared_ptr<BasicIdiomToolsDevice> create();
    static std::shared_ptr<BasicIdiomToolsDevice> create(const CoreGraphics::Rect& bounds);

    const CoreGraphics::Rect& deviceBounds() const noexcept;

    // Any thread, no hop.
    std::string machineIdentifier() const override;
    // Unknown sizes are reported to the module's core-logic logger.
    IdiomToolsScreenDiagonal screenDiagonal() const override;
    bool isPhone() const override;
    bool isPad() const override;
    // Always false. Any thread, no hop.
    bool isVision() const override;
    UIKit::UserInterfaceIdiom userInterfaceIdiom() const override;

    // Where machineIdentifier reads the system information from; null restores the system's uname.
    static void setUnameFunction(IdiomToolsRules::UnameFunction function) noexcept;

protected:
    explicit BasicIdiomToolsDevice(const CoreGraphics::Rect& bounds);

private:
    const CoreGraphics::Rect m_deviceBounds;
    static std::atomic<IdiomToolsRules::UnameFunction> s_uname;
};

extern template class BasicIdiomToolsDevice<Orvane::SharedFrameworksModule>;

using IdiomToolsDevice = BasicIdiomToolsDevice<Orvane::SharedFrameworksModule>;

} // namespace QVFrameworkCoreLogic
