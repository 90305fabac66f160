#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreLogic {

// The running device: its model from the system, its idiom from the platform's device object, its
// screen diagonal from the screen bounds it was made with. Interface facts (the main screen's bounds
// at creation, the idiom) are read on the main thread; from another thread the caller waits while the
// main queue reads them, so these must not be called from a thread the main thread is waiting on.
class IdiomToolsDevice : public Foundation::Object, public IdiomToolsDeviceType {
public:
    // Keeps the main screen's bounds of this moment.
    static std::shared_ptr<IdiomToolsDevice> create();
    static std::shared_ptr<IdiomToolsDevice> create(const CoreGraphics::Rect& bounds);

    const CoreGraphics::Rect& deviceBounds() const noexcept { return m_deviceBounds; }

    // Any thread, no hop.
    std::string machineIdentifier() const override;
    // Unknown sizes are reported to the core-logic logger.
    IdiomToolsScreenDiagonal screenDiagonal() const override;
    bool isPhone() const override;
    bool isPad() const override;
    // Always false. Any thread, no hop.
    bool isVision() const override;
    UIKit::UserInterfaceIdiom userInterfaceIdiom() const override;

    // Where machineIdentifier reads the system information from; null restores the system's uname.
    static void setUnameFunction(IdiomToolsRules::UnameFunction function) noexcept;

protected:
    explicit IdiomToolsDevice(const CoreGraphics::Rect& bounds)
        : m_deviceBounds(bounds)
    { }

private:
    const CoreGraphics::Rect m_deviceBounds;
};

} // namespace QVFrameworkCoreLogic
