/*
 * Tests a ledger that registers notification callbacks with a center and takes them all back,
 * either on request or when it is released. The first tests use a recording center to see exactly
 * what the ledger asks for: names, senders, queues and the tokens it removes. The others put the
 * ledger on a real platform center and post notifications, checking sender filters, delivery
 * threads and that nothing stays registered.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Foundation/Runtime/OperationQueue.h"
#include "QVFrameworkCoreLogic/Notifications/NotificationLedger.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;

namespace {

// Records what the ledger asks of its center.
class RecordingCenter final : public NotificationCenterObserver {
public:
    // The object and token addresses serve only for comparison and are not dereferenced, so they
    // may outlast what they point to.
    struct Registration {
        std::optional<std::string> name;
        const void* object;
        std::shared_ptr<Foundation::OperationQueue> queue;
        const void* token;
    };

    std::vector<Registration> registrations;
    std::vector<const void*> removals;

    // The callback is dropped, so this center can show how registrations are made but does not
    // deliver anything.
    std::shared_ptr<Foundation::NotificationObserverToken> addObserver(std::optional<std::string> name,
        const void* object, std::shared_ptr<Foundation::OperationQueue> queue, Callback) override
    {
        // A fresh token for each registration lets a removal be matched to the registration it
        // ends. Ownership passes to the caller; only the address is kept here.
        auto token = std::make_shared<Foundation::NotificationObserverToken>();
        registrations.push_back({ std::move(name), object, std::move(queue), token.get() });
        return token;
    }
    // The ledger must not use this form of registration, so a call fails the running test without
    // stopping it. The narrower removeObserver below is treated the same way.
    void addObserver(const std::shared_ptr<void>&, Callback, std::optional<std::string>, const void*) override
    {
        ADD_FAILURE() << "the ledger registers blocks only";
    }
    void removeObserver(const void* observer) override { removals.push_back(observer); }
    void removeObserver(const void*, const std::optional<std::string>&, const void*) override
    {
        ADD_FAILURE() << "the ledger removes by token only";
    }
};

TEST(NotificationLedger, PassesSenderAndQueueAsGiven)
{
    auto center = std::make_shared<RecordingCenter>();
    auto ledger = NotificationLedger::create(center);
    // Only the address matters here, as the identity of a sender; its value is not read.
    int sender = 0;
    auto queue = Foundation::OperationQueue::create("ledger");
    ledger->addObserver("a", [](const Foundation::Notification&) {});
    ledger->addObserver("b", &sender, [](const Foundation::Notification&) {});
    ledger->addObserver("c", &sender, queue, [](const Foundation::Notification&) {});
    ASSERT_EQ(center->registrations.size(), 3u);
    EXPECT_EQ(center->registrations[0].name, "a");
    // The short form must pass null for both sender and queue, which means any sender and delivery
    // without a queue.
    EXPECT_EQ(center->registrations[0].object, nullptr);
    EXPECT_EQ(center->registrations[0].queue, nullptr);
    EXPECT_EQ(center->registrations[1].object, &sender);
    EXPECT_EQ(center->registrations[1].queue, nullptr);
    EXPECT_EQ(center->registrations[2].object, &sender);
    EXPECT_EQ(center->registrations[2].queue, queue);
    EXPECT_TRUE(center->removals.empty());
}

TEST(NotificationLedger, ReleasingItRemovesEveryRegistrationInOrder)
{
    auto center = std::make_shared<RecordingCenter>();
    auto ledger = NotificationLedger::create(center);
    // The name "a" comes twice on purpose: two registrations under one name must end as two
    // separate removals.
    for (const char* name : { "a", "b", "a" })
        ledger->addObserver(name, [](const Foundation::Notification&) {});
    // Drops the only reference, so the ledger is destroyed here and its removals can be checked on
    // the next lines.
    ledger.reset();
    ASSERT_EQ(center->removals.size(), 3u);
    // Compares by position, so removals must come in the order of registration, not the reverse.
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(center->removals[index], center->registrations[index].token);
}

TEST(NotificationLedger, UnregisteringTwiceOrEmptyRemovesNothingMore)
{
    auto center = std::make_shared<RecordingCenter>();
    auto ledger = NotificationLedger::create(center);
    // With nothing registered yet, the center must not be called at all.
    ledger->unregisterAllObservers();
    EXPECT_TRUE(center->removals.empty());
    ledger->addObserver("a", [](const Foundation::Notification&) {});
    ledger->unregisterAllObservers();
    ledger->unregisterAllObservers();
    // The second call finds an emptied ledger, so the count stays at 1; a token kept after removal
    // would make it 2.
    EXPECT_EQ(center->removals.size(), 1u);
    ledger->addObserver("b", [](const Foundation::Notification&) {}); // it may register again
    ledger.reset();
    EXPECT_EQ(center->removals.size(), 2u);
}

TEST(NotificationLedger, WithThePlatformCenter)
{
    // Declared before the ledger and therefore destroyed after it, so the center still exists when
    // the ledger gives up its registrations.
    Foundation::NotificationCenter center;
    auto ledger = NotificationLedger::create(PlatformNotificationCenter::create(center));
    int calls = 0;
    ledger->addObserver("changed", [&](const Foundation::Notification&) { ++calls; });
    // The same name again is not merged with the first, so a single post raises the count by two.
    ledger->addObserver("changed", [&](const Foundation::Notification&) { ++calls; });
    center.post("changed");
    EXPECT_EQ(calls, 2); // twice per notification
    ledger->unregisterAllObservers();
    center.post("changed");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center.registrationCount(), 0u);
}

TEST(NotificationLedger, ASenderFilterLetsOnlyThatSenderThrough)
{
    Foundation::NotificationCenter center;
    auto ledger = NotificationLedger::create(PlatformNotificationCenter::create(center));
    auto mine = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    int calls = 0;
    ledger->addObserver("changed", mine.get(), [&](const Foundation::Notification& notification) {
        EXPECT_EQ(notification.object.get(), mine.get());
        ++calls;
    });
    // A post from another sender and one without a sender must both be held back; only the third
    // matches, which leaves the count at 1.
    center.post("changed", other);
    center.post("changed");
    center.post("changed", mine);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationLedger, AReleasedLedgerLeavesNoObserverBehind)
{
    Foundation::NotificationCenter center;
    // Shared by the callbacks and atomic, since the one registered with a queue may run on another
    // thread.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto queue = Foundation::OperationQueue::create("ledger");
    {
        auto ledger = NotificationLedger::create(PlatformNotificationCenter::create(center));
        ledger->addObserver("a", [calls](const Foundation::Notification&) { ++*calls; });
        ledger->addObserver("b", nullptr, [calls](const Foundation::Notification&) { ++*calls; });
        ledger->addObserver("a", nullptr, queue, [calls](const Foundation::Notification&) { ++*calls; });
        EXPECT_EQ(center.registrationCount(), 3u);
        center.post("a");
        // Both observers of "a" count, one direct and one through the queue, while "b" does not.
        // The value is read right after the post, so the queued callback must have finished by the
        // time post returns.
        EXPECT_EQ(*calls, 2);
    }
    // The inner scope has ended and taken the ledger with it, so the posts below must find no one
    // and the count stays at 2.
    EXPECT_EQ(center.registrationCount(), 0u);
    center.post("a");
    center.post("b");
    EXPECT_EQ(*calls, 2);
}

// Without a queue a callback runs on the thread that posts; with the main queue it runs on the
// main thread even when the post comes from elsewhere.
TEST(NotificationLedger, CallbacksRunWhereTheCenterDeliversThem)
{
    Foundation::NotificationCenter center;
    auto ledger = NotificationLedger::create(PlatformNotificationCenter::create(center));
    std::thread::id posting;
    std::thread::id delivered;
    bool onMain = false;
    ledger->addObserver(
        "plain", [&](const Foundation::Notification&) { delivered = std::this_thread::get_id(); });
    ledger->addObserver("main", nullptr, Foundation::OperationQueue::main(),
        [&](const Foundation::Notification&) { onMain = Dispatch::MainLoop::isMainThread(); });
    std::atomic<bool> done { false };
    std::thread poster([&] {
        posting = std::this_thread::get_id();
        center.post("plain");
        center.post("main");
        done = true;
    });
    // This thread must keep the main loop turning so the block for the main queue can run. Joining
    // the poster first would leave nobody to run it.
    EXPECT_TRUE(Dispatch::MainLoop::runUntil([&] { return done.load(); }));
    // After the join, the thread ids written by the poster can be read here without a race.
    poster.join();
    EXPECT_EQ(delivered, posting);
    EXPECT_TRUE(onMain);
}

TEST(NotificationLedger, NeedsACenter)
{
    // A null center is refused at creation, so the mistake shows there and not at the first
    // registration.
    EXPECT_THROW(NotificationLedger::create(nullptr), std::invalid_argument);
}

} // namespace
