/*
 * Creates one process-wide object on demand and gives it entry points with empty bodies, so
 * calling them has no effect and their arguments are not read.
 */
#include "QVFrameworkCoreUI/DebugWindowManager.h"

#include <mutex>

namespace QVFrameworkCoreUI {

DebugWindowManager& DebugWindowManager::shared()
{
    // Never destroyed, so a late caller during exit still finds it.
    static std::once_flag once;
    static DebugWindowManager* instance = nullptr;
    // Callers racing on first use wait here until the pointer is set, so the dereference below
    // never sees null.
    std::call_once(once, [] { instance = new DebugWindowManager; });
    return *instance;
}

void DebugWindowManager::show()
{ }
void DebugWindowManager::show(const std::shared_ptr<UIKit::WindowScene>&)
{ }
void DebugWindowManager::hide()
{ }
void DebugWindowManager::showOnShake(bool, bool)
{ }
void DebugWindowManager::add(const std::shared_ptr<DebugItemType>&)
{ }
void DebugWindowManager::addConnectivity()
{ }
void DebugWindowManager::addLanguageItem()
{ }
void DebugWindowManager::addPopupCoordinatorItem()
{ }

} // namespace QVFrameworkCoreUI
