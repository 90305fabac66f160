#pragma once

#include "Abacor/Device/IdiomToolsSplitScreen.h"
#include "Abacor/Device/IdiomToolsTypes.h"
#include "Abacor/Device/IdiomToolsWindow.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/InterfaceOrientation.h"
#include "Platform/UIKit/Views/TraitCollection.h"
#include "Platform/UIKit/Views/UserInterfaceIdiom.h"
#include "Platform/UIKit/Views/Window.h"
#include "QVFrameworkCoreLogic/Device/BasicIdiomTools.h"

#include <memory>
#include <string>

namespace Abacor {

// The framework's copy of the device, system and window facts, over its own four shared objects
// (made on first use, from any thread, and kept). Every read runs on the caller's thread.
class IdiomTools : public QVFrameworkCoreLogic::BasicIdiomTools<IdiomTools> {
public:
    static std::shared_ptr<IdiomTools> create();

    static const std::shared_ptr<IdiomToolsOS>& os();
    static const std::shared_ptr<IdiomToolsWindow>& window();
    // Made with the main screen's bounds of its first use, which it keeps.
    static const std::shared_ptr<IdiomToolsDeviceType>& device();
    static const std::shared_ptr<IdiomToolsSplitScreen>& splitScreen();

protected:
    IdiomTools() = default;
};

} // namespace Abacor
