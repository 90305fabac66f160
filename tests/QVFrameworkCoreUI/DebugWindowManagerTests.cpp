/*
 * Checks that the shared debug window manager is one object for all threads, and that calling its
 * operations changes neither the application nor the scene and item passed in.
 */
#include "Platform/UIKit/Application/Application.h"
#include "QVFrameworkCoreUI/DebugWindowManager.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using QVFrameworkCoreUI::DebugItemType;
using QVFrameworkCoreUI::DebugWindowManager;

namespace {

class CountingItem final : public DebugItemType {
public:
    std::string title() const override { return "item"; }
    void perform() override { ++performed; }
    int performed = 0;
};

} // namespace

TEST(DebugWindowManager, SharedIsOneInstanceFromEveryThread)
{
    // Sized before the threads start, so the slots never move and each thread writes its own
    // without a lock.
    std::vector<DebugWindowManager*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = &DebugWindowManager::shared(); });
    for (auto& thread : threads)
        thread.join();
    for (auto* manager : seen)
        EXPECT_EQ(manager, &DebugWindowManager::shared());
}

TEST(DebugWindowManager, EveryOperationLeavesStateUnchanged)
{
    auto& application = *UIKit::Application::shared();
    // The application is shared, and windows or scenes left in it would fail the empty checks
    // below.
    application.reset();
    auto scene = UIKit::WindowScene::create();
    auto item = std::make_shared<CountingItem>();

    auto& manager = DebugWindowManager::shared();
    manager.show();
    manager.show(scene);
    manager.show(nullptr);
    manager.showOnShake(true, true);
    manager.add(item);
    manager.addConnectivity();
    manager.addLanguageItem();
    manager.addPopupCoordinatorItem();
    manager.hide();

    EXPECT_TRUE(application.windows().empty());
    EXPECT_TRUE(application.connectedScenes().empty());
    // The local pointer is the one owner; a copy kept by add() would make the count 2.
    EXPECT_EQ(item.use_count(), 1) << "the item is not kept";
    EXPECT_EQ(item->performed, 0);
    EXPECT_EQ(scene.use_count(), 1);
}
