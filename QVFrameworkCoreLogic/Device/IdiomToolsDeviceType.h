#pragma once

#include "Platform/UIKit/Views/UserInterfaceIdiom.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"

#include <string>

namespace QVFrameworkCoreLogic {

// The device facts layout code asks for.
class IdiomToolsDeviceType {
public:
    virtual ~IdiomToolsDeviceType() = default;

    // The hardware model code the system reports.
    virtual std::string machineIdentifier() const = 0;
    virtual IdiomToolsScreenDiagonal screenDiagonal() const = 0;
    virtual bool isPhone() const = 0;
    virtual bool isPad() const = 0;
    virtual bool isVision() const = 0;
    virtual UIKit::UserInterfaceIdiom userInterfaceIdiom() const = 0;

protected:
    IdiomToolsDeviceType() = default;
    IdiomToolsDeviceType(const IdiomToolsDeviceType&) = default;
    IdiomToolsDeviceType& operator=(const IdiomToolsDeviceType&) = default;
};

} // namespace QVFrameworkCoreLogic
