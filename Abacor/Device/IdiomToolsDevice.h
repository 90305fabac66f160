#pragma once

#include "Abacor/Device/IdiomToolsTypes.h"
#include "Platform/CoreGraphics/Rect.h"
#include "Platform/Foundation/Runtime/Object.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsRules.h"

#include <memory>
#include <string>

namespace Abacor {

// The framework's copy of the device facts: the same tables, but every read goes straight to the
// platform objects on the caller's thread, and it is made only from given bounds.
class IdiomToolsDevice : public Foundation::Object, public IdiomToolsDeviceType {
public:
    static std::shared_ptr<IdiomToolsDevice> create(const CoreGraphics::Rect& bounds);

    const CoreGraphics::Rect& deviceBounds() const noexcept { return m_deviceBounds; }

    std::string machineIdentifier() const override;
    // Unknown sizes are reported to the framework's core-logic logger.
    IdiomToolsScreenDiagonal screenDiagonal() const override;
    bool isPhone() const override;
    bool isPad() const override;
    // Always false.
    bool isVision() const override;
    UIKit::UserInterfaceIdiom userInterfaceIdiom() const override;

    // Where machineIdentifier reads the system information from; null restores the system's uname.
    static void setUnameFunction(QVFrameworkCoreLogic::IdiomToolsRules::UnameFunction function) noexcept;

protected:
    explicit IdiomToolsDevice(const CoreGraphics::Rect& bounds)
        : m_deviceBounds(bounds)
    { }

private:
    const CoreGraphics::Rect m_deviceBounds;
};

} // namespace Abacor
