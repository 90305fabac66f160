#pragma once

#include "QVFrameworkCoreLogic/Device/IdiomToolsDeviceType.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsOS.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsScreenDiagonal.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsSplitViewMode.h"
#include "QVFrameworkCoreLogic/Device/ScreenType.h"

// The parts of the device facts that hold no state and touch no interface object are the same in
// the framework: its copy of the device facts uses them by name.
namespace Abacor {

using QVFrameworkCoreLogic::debugDescription;
using QVFrameworkCoreLogic::IdiomToolsDeviceType;
using QVFrameworkCoreLogic::IdiomToolsOS;
using QVFrameworkCoreLogic::IdiomToolsScreenDiagonal;
using QVFrameworkCoreLogic::IdiomToolsSplitViewMode;
using QVFrameworkCoreLogic::PlatformScreen;
using QVFrameworkCoreLogic::ScreenType;

} // namespace Abacor
