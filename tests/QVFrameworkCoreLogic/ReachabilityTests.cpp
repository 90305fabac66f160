/*
 * Drives a reachability object through a fake network reference and checks what it answers and
 * reports. A flag change passes through the object's serial queue to the main queue, where the
 * fitting closure runs and then a notification is posted. Nothing reported is therefore visible
 * until a test runs the main loop. The tests cover the mapping from flags to connection type,
 * starting, failing to start, and releasing the object while work is still queued at either stage.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/SystemConfiguration/FakeNetworkReachability.h"
#include "QVFrameworkCoreLogic/Connectivity/Reachability.h"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Dispatch::MainLoop;
using QVFrameworkCoreLogic::ConnectionType;
using QVFrameworkCoreLogic::Reachability;
using SystemConfiguration::FakeNetworkReachability;
using SystemConfiguration::NetworkReachabilityFlags;

namespace {

// A Reachability over a fake reference that posts to a center of its own and counts what reaches
// the main thread.
struct Watched {
    // Declared first and so destroyed last, after the token it gave out and the reachability
    // object that posts to it.
    Foundation::NotificationCenter center;
    std::shared_ptr<FakeNetworkReachability> fake;
    std::shared_ptr<Reachability> reachability;
    std::shared_ptr<Foundation::NotificationObserverToken> token;
    // Addresses kept for comparison only. They do not keep the posting object alive and must not
    // be dereferenced.
    std::vector<const void*> postedObjects;
    int reachableCalls = 0;
    int unreachableCalls = 0;

    // Passing std::nullopt makes fetching the flags fail: connection() then answers none and
    // startNotifier() throws. The fake is created before the object that is built on it, which
    // relies on the members' declaration order.
    explicit Watched(std::optional<NetworkReachabilityFlags> flags)
        : fake(FakeNetworkReachability::create(flags))
        , reachability(Reachability::create(fake, Dispatch::QoS::default_))
    {
        reachability->setNotificationCenter(center);
        // The closures and the observer capture this, so a Watched must stay where it was
        // constructed; a copy's counters would not be the ones they update.
        reachability->setWhenReachable([this](Reachability&) { ++reachableCalls; });
        reachability->setWhenUnreachable([this](Reachability&) { ++unreachableCalls; });
        token = center.addObserver(QVFrameworkCoreLogic::reachabilityChangedNotification, nullptr, nullptr,
            [this](const Foundation::Notification& n) { postedObjects.push_back(n.object.get()); });
    }
    // Runs before the members are destroyed, so reports still waiting on the main queue find the
    // counters and the vector they write to.
    ~Watched() { MainLoop::runUntilIdle(); }

    // The count is the total since construction, not the number of new posts, so successive waits
    // in one test ask for 1, 2, 3. More posts than asked for also satisfy it; a test that needs an
    // exact number checks the size itself.
    bool waitForPosts(std::size_t count)
    {
        return MainLoop::runUntil([&] { return postedObjects.size() >= count; });
    }
};

NetworkReachabilityFlags flags(std::uint32_t raw)
{
    return NetworkReachabilityFlags { raw };
}

} // namespace

// The notifier is never started here, so connection() has to fetch the flags from the fake by
// itself.
TEST(Reachability, TurnsFlagsIntoAConnectionType)
{
    struct Case {
        std::uint32_t flags;
        bool allowsCellular;
        ConnectionType expected;
    };
    // Rows add up single bits. 0x26 is 0x2 (reachable) + 0x4 (connection required) + 0x20 (on
    // demand) and counts as wifi; adding 0x10 (intervention required) gives 0x36 and turns the
    // answer to none.
    const Case cases[] = {
        { 0x0, true, ConnectionType::none }, { 0x2, true, ConnectionType::wifi }, // reachable
        { 0x3, true, ConnectionType::wifi }, // reachable, transient connection
        { 0x4, true, ConnectionType::none }, // connection required only
        { 0x6, true, ConnectionType::none }, // reachable, connection required
        { 0x26, true, ConnectionType::wifi }, // ... and connection on demand
        { 0x36, true, ConnectionType::none }, // ... and intervention required
        { 0xA, true, ConnectionType::wifi }, // reachable, connection on traffic
        { 0x40002, true, ConnectionType::cellular }, { 0x40002, false, ConnectionType::none },
        { 0x40000, true, ConnectionType::none }, // cellular but not reachable
        { 0x40006, true, ConnectionType::cellular }, // the cellular bit wins over connection required
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "flags 0x" << std::hex << c.flags << " cellular " << c.allowsCellular);
        // A new fixture for each row, since flags once fetched are kept and would answer for the
        // next row too.
        Watched watched(flags(c.flags));
        watched.reachability->setAllowsCellularConnection(c.allowsCellular);
        EXPECT_EQ(watched.reachability->connection(), c.expected);
        // The stored flags stay as fetched even when the setting changes the answer: with cellular
        // disallowed, 0x40002 gives none but is still reported as 0x40002.
        EXPECT_EQ(watched.reachability->flags(), flags(c.flags));
    }
}

// A successful fetch is stored, so two calls to connection() cost one fetch. A failed one stores
// nothing, so each call tries again and the count reaches 2.
TEST(Reachability, ConnectionFetchesFlagsOnlyWhileItHasNone)
{
    Watched watched(flags(0x2));
    // Reading flags() does not fetch; it stays empty until connection() or the notifier has
    // obtained some.
    EXPECT_EQ(watched.reachability->flags(), std::nullopt);
    EXPECT_EQ(watched.reachability->connection(), ConnectionType::wifi);
    EXPECT_EQ(watched.reachability->connection(), ConnectionType::wifi);
    EXPECT_EQ(watched.fake->getFlagsCount(), 1u);

    Watched failing(std::nullopt);
    EXPECT_EQ(failing.reachability->connection(), ConnectionType::none);
    EXPECT_EQ(failing.reachability->connection(), ConnectionType::none);
    EXPECT_EQ(failing.fake->getFlagsCount(), 2u);
}

TEST(Reachability, StartingReportsTheFirstFlagsOnceOnTheMainQueue)
{
    Watched watched(flags(0x2));
    watched.reachability->startNotifier();
    EXPECT_TRUE(watched.reachability->notifierRunning());
    EXPECT_TRUE(watched.fake->isWatching());
    EXPECT_TRUE(watched.postedObjects.empty()); // not before the main queue runs
    MainLoop::runUntilIdle();
    // Comparing the whole vector checks two things at once: there was exactly one post, and its
    // object is the reachability object itself.
    EXPECT_EQ(watched.postedObjects, (std::vector<const void*> { watched.reachability.get() }));
    EXPECT_EQ(watched.reachableCalls, 1);
    EXPECT_EQ(watched.unreachableCalls, 0);
}

// The second start returns without repeating any step: one callback registration, one watch, one
// fetch and, once the main loop has run, one post.
TEST(Reachability, StartingTwiceRegistersOnce)
{
    Watched watched(flags(0x2));
    watched.reachability->startNotifier();
    watched.reachability->startNotifier();
    EXPECT_EQ(watched.fake->callbackRegistrations(), 1u);
    EXPECT_EQ(watched.fake->watchStarts(), 1u);
    EXPECT_EQ(watched.fake->getFlagsCount(), 1u);
    MainLoop::runUntilIdle();
    EXPECT_EQ(watched.postedObjects.size(), 1u);
}

// The closure records how many posts had arrived when it ran. "unreachable 1" means that only the
// starting report had been posted, so the closure came before the post for its own change.
TEST(Reachability, FlagChangesCallTheFittingClosureThenPost)
{
    Watched watched(flags(0x2));
    std::vector<std::string> order;
    // Replaces the fixture's closure, so unreachableCalls is not counted in this test.
    watched.reachability->setWhenUnreachable([&](Reachability& r) {
        EXPECT_TRUE(MainLoop::isMainThread());
        EXPECT_EQ(&r, watched.reachability.get());
        order.push_back("unreachable " + std::to_string(watched.postedObjects.size()));
    });
    watched.reachability->startNotifier();
    // The starting report has to be delivered before the flags change; otherwise the number
    // recorded by the closure would not show the order.
    ASSERT_TRUE(watched.waitForPosts(1));

    watched.fake->setFlags(flags(0x0));
    ASSERT_TRUE(watched.waitForPosts(2));
    EXPECT_EQ(order, (std::vector<std::string> { "unreachable 1" })); // the closure before the post
    EXPECT_EQ(watched.reachability->connection(), ConnectionType::none);

    watched.fake->setFlags(flags(0x3)); // back, with a transient connection
    ASSERT_TRUE(watched.waitForPosts(3));
    // One call for the start with 0x2 and one for the return with 0x3; the change to 0x0 adds
    // none.
    EXPECT_EQ(watched.reachableCalls, 2);
    EXPECT_EQ(watched.reachability->flags(), flags(0x3));
}

// Each kind of failure gets a fixture of its own. After a failure no callback, queue or running
// state may stay behind on the fake or the object.
TEST(Reachability, StartFailuresStopTheNotifierAndSayWhy)
{
    {
        Watched watched(flags(0x2));
        watched.fake->setRefusesCallback(true);
        try {
            watched.reachability->startNotifier();
            ADD_FAILURE() << "no error";
        } catch (const Reachability::Error& error) {
            EXPECT_TRUE(error.is<Reachability::Error::UnableToSetCallback>());
        }
        EXPECT_FALSE(watched.reachability->notifierRunning());
        EXPECT_FALSE(watched.fake->hasCallback());
    }
    {
        Watched watched(flags(0x2));
        watched.fake->setRefusesDispatchQueue(true);
        // EXPECT_THROW checks only the type of the exception. The inner catch looks at which kind
        // of error it is, then rethrows so that the macro still sees it.
        EXPECT_THROW(
            try { watched.reachability->startNotifier(); } catch (const Reachability::Error& error) {
                EXPECT_TRUE(error.is<Reachability::Error::UnableToSetDispatchQueue>());
                throw;
            },
            Reachability::Error);
        EXPECT_FALSE(watched.fake->hasCallback());
        EXPECT_EQ(watched.fake->dispatchQueue(), nullptr);
    }
    {
        // The missing flags make the start fail at its initial fetch. The object stays usable
        // afterwards, because connection() does not depend on a running notifier.
        Watched watched(std::nullopt);
        EXPECT_THROW(
            try { watched.reachability->startNotifier(); } catch (const Reachability::Error& error) {
                EXPECT_TRUE(error.is<Reachability::Error::UnableToGetInitialFlags>());
                throw;
            },
            Reachability::Error);
        EXPECT_FALSE(watched.reachability->notifierRunning());
        EXPECT_FALSE(watched.fake->isWatching());
        // Still answers, fetching on demand.
        watched.fake->setFlags(flags(0x2));
        EXPECT_EQ(watched.reachability->connection(), ConnectionType::wifi);
    }
}

// Covers the first stage of the path: a callback waits in the serial queue while the object it
// would report for is released.
TEST(Reachability, ReleasingItWithACallbackQueuedCallsNothing)
{
    Watched watched(flags(0x2));
    watched.reachability->startNotifier();
    MainLoop::runUntilIdle();
    ASSERT_EQ(watched.postedObjects.size(), 1u);

    // Hold the serial queue so that the next callback waits in it.
    auto queue = watched.reachability->reachabilitySerialQueue();
    std::promise<void> release;
    // A shared future can be copied into the block; a plain std::future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    queue->async([released] { released.wait(); });
    watched.fake->setFlags(flags(0x0));

    // Must come before release.set_value(), or the callback could run while the object is still
    // alive and the test would prove nothing.
    watched.reachability.reset();
    EXPECT_FALSE(watched.fake->hasCallback()); // released: the notifier stopped
    EXPECT_EQ(watched.fake->dispatchQueue(), nullptr);
    release.set_value();
    queue->sync([] {}); // the queued callback has run
    // The callback could have passed a report on to the main queue, so that queue is drained as
    // well before counting.
    MainLoop::runUntilIdle();
    EXPECT_EQ(watched.postedObjects.size(), 1u);
    EXPECT_EQ(watched.unreachableCalls, 0);
}

// Covers the second stage: the report has already left for the main queue. It must not keep the
// object alive or run its closures once the last reference is dropped.
TEST(Reachability, ReleasingItWithAReportQueuedOnTheMainQueuePostsNothing)
{
    Watched watched(flags(0x2));
    watched.reachability->startNotifier(); // the first report waits on the main queue
    watched.reachability.reset();
    MainLoop::runUntilIdle();
    EXPECT_TRUE(watched.postedObjects.empty());
    EXPECT_EQ(watched.reachableCalls, 0);
}
