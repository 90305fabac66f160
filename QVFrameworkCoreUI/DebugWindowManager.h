#pragma once

#include "Platform/UIKit/Application/Scene.h"

#include <memory>
#include <string>

namespace QVFrameworkCoreUI {

// Something that can be listed in the debug window. Nothing in this build provides or calls one.
class DebugItemType {
public:
    virtual ~DebugItemType() = default;
    virtual std::string title() const = 0;
    virtual void perform() = 0;

protected:
    DebugItemType() = default;
};

// The module's debug-window entry point. This build has no debug window: every operation returns at
// once and changes nothing. The one instance is made on first use, from any thread, and lives for the
// rest of the process; other modules add their own no-op entries as free functions over it.
class DebugWindowManager final {
public:
    static DebugWindowManager& shared();

    void show();
    void show(const std::shared_ptr<UIKit::WindowScene>& scene);
    void hide();
    void showOnShake(bool showOnShake, bool hideOnShake);
    void add(const std::shared_ptr<DebugItemType>& item);
    void addConnectivity();
    void addLanguageItem();
    void addPopupCoordinatorItem();

    DebugWindowManager(const DebugWindowManager&) = delete;
    DebugWindowManager& operator=(const DebugWindowManager&) = delete;

private:
    DebugWindowManager() = default;
};

} // namespace QVFrameworkCoreUI
