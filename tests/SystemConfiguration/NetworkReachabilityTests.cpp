/*
 * Moves a fake reachability object through callback, queue and flag changes and records which
 * values arrive and where. Delivery needs a callback, a queue and a change of the flags. The
 * callback fills a vector under a mutex, because it runs on the queue while the test reads on its
 * own thread.
 */
#include "Platform/Dispatch/Queue.h"
#include "Platform/SystemConfiguration/FakeNetworkReachability.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using SystemConfiguration::FakeNetworkReachability;
using SystemConfiguration::NetworkReachabilityFlags;

TEST(NetworkReachability, FiresOnTheQueueOnlyWhileACallbackAndAQueueAreSet)
{
    auto fake = FakeNetworkReachability::create(NetworkReachabilityFlags {});
    auto queue = Dispatch::Queue::create("test.reachability");
    std::mutex mutex;
    std::vector<std::uint32_t> seen;
    bool onQueue = true;
    ASSERT_TRUE(fake->setCallback([&](NetworkReachabilityFlags flags) {
        std::lock_guard guard(mutex);
        onQueue = onQueue && queue->isCurrent();
        seen.push_back(flags.rawValue);
    }));
    fake->setFlags(NetworkReachabilityFlags::reachable); // no queue yet: nothing fires
    ASSERT_TRUE(fake->setDispatchQueue(queue));
    fake->setFlags(NetworkReachabilityFlags {});
    fake->setFlags(NetworkReachabilityFlags {}); // unchanged: nothing fires
    fake->setFlags(NetworkReachabilityFlags::reachable | NetworkReachabilityFlags::isWWAN);
    // The empty block waits its turn behind the callbacks already queued, so they have run before
    // the callback is cleared.
    queue->sync([] {});
    ASSERT_TRUE(fake->setCallback(nullptr));
    fake->setFlags(NetworkReachabilityFlags {});
    queue->sync([] {});
    std::lock_guard guard(mutex);
    // The first value is the empty set sent once the queue was in place; 0x40002 is reachable
    // (0x2) together with isWWAN (0x40000).
    EXPECT_EQ(seen, (std::vector<std::uint32_t> { 0x0, 0x40002 }));
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(fake->isWatching());
}

TEST(NetworkReachability, AQueueThatCannotBeWatchedIsNotKept)
{
    auto fake = FakeNetworkReachability::create();
    fake->setRefusesDispatchQueue(true);
    ASSERT_TRUE(fake->setCallback([](NetworkReachabilityFlags) {}));
    EXPECT_FALSE(fake->setDispatchQueue(Dispatch::Queue::create("test.reachability")));
    EXPECT_EQ(fake->dispatchQueue(), nullptr);
    EXPECT_TRUE(fake->setDispatchQueue(nullptr)); // clearing always works
}

TEST(NetworkReachability, TheSystemReferenceServesOnlyTheZeroAddress)
{
    SystemConfiguration::SocketAddressIPv4 other;
    other.address = 0x0100007f;
    EXPECT_EQ(SystemConfiguration::NetworkReachability::createWithAddress(other), nullptr);
}
