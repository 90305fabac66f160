/*
 * Drives a Connectivity and its ConnectivityMonitor from fake reachability flags and checks both
 * the direct answers and the messages delegates receive. Setting flags on the fake leads to a
 * notification on the test's own center; a monitor registered there compares the connection type
 * with the one it remembered and tells its delegates when it differs. The Network helper wires
 * these parts together and counts the posts. Reports arrive through the main loop, so a test has
 * to run that loop before it looks at the results, and has to drain the first report before it
 * counts later ones.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/SystemConfiguration/FakeNetworkReachability.h"
#include "QVFrameworkCoreLogic/Connectivity/Connectivity.h"
#include "QVFrameworkCoreLogic/Connectivity/ConnectivityMonitor.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Dispatch::MainLoop;
using QVFrameworkCoreLogic::ConnectionType;
using QVFrameworkCoreLogic::Connectivity;
using QVFrameworkCoreLogic::ConnectivityMonitor;
using QVFrameworkCoreLogic::ConnectivityMonitorDelegate;
using QVFrameworkCoreLogic::ConnectivityState;
using QVFrameworkCoreLogic::Reachability;
using SystemConfiguration::FakeNetworkReachability;
using SystemConfiguration::NetworkReachabilityFlags;

namespace {

constexpr NetworkReachabilityFlags none { 0x0 };
constexpr NetworkReachabilityFlags wifi { 0x2 };
// Contains the wifi bit 0x2 as well; the additional 0x40000 is what turns the answer from wifi
// into cellular.
constexpr NetworkReachabilityFlags cellular { 0x40002 };

// Keeps the messages as strings in order of arrival, so one comparison checks content, order and
// number together. A type appears as its raw value: 0 for none, 1 for wifi, 2 for cellular.
class RecordingDelegate final : public ConnectivityMonitorDelegate {
public:
    void connectivityWithChangedTo(ConnectionType newType, ConnectionType oldType) override
    {
        EXPECT_TRUE(MainLoop::isMainThread());
        // The new type comes first, as in the parameters: going from wifi to cellular is recorded
        // as "changed 2 1".
        messages.push_back("changed " + std::to_string(Swift::rawValue(newType)) + " "
            + std::to_string(Swift::rawValue(oldType)));
    }
    void connectivityWentOffline() override { messages.push_back("offline"); }
    void connectivityWentOnline() override { messages.push_back("online"); }

    std::vector<std::string> messages;
};

// Implements none of the messages.
class SilentDelegate final : public ConnectivityMonitorDelegate { };

// A connectivity over a fake reference, posting to a center of its own, and a monitor of it.
struct Network {
    Foundation::NotificationCenter center;
    std::shared_ptr<FakeNetworkReachability> fake;
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<Foundation::NotificationObserverToken> token;
    // Raised by the observer registered in the constructor, whether or not the connection type
    // differs.
    int posts = 0;

    explicit Network(NetworkReachabilityFlags flags)
        : fake(FakeNetworkReachability::create(flags))
    {
        // The center and the counting observer must be in place before Connectivity::create,
        // because that starts the notifier and queues a first report. Wired later, that report
        // could miss the center or go uncounted.
        auto reachability = Reachability::create(fake, Dispatch::QoS::default_);
        reachability->setNotificationCenter(center);
        token = center.addObserver(QVFrameworkCoreLogic::reachabilityChangedNotification, nullptr, nullptr,
            [this](const Foundation::Notification&) { ++posts; });
        connectivity = Connectivity::create(std::move(reachability));
    }
    // The destructor body runs before the members are destroyed, so reports still queued find the
    // center and the counter alive and do not spill into the next test.
    ~Network() { MainLoop::runUntilIdle(); }

    std::shared_ptr<ConnectivityMonitor> monitor()
    {
        return ConnectivityMonitor::create(connectivity, center);
    }

    // Changes the flags and waits until the change has been posted.
    void change(NetworkReachabilityFlags flags)
    {
        // Read before the flags change, so the wait ends with a later post. A first report still
        // in the queue would satisfy it too early, which is why the tests run the loop until idle
        // before calling this.
        int before = posts;
        fake->setFlags(flags);
        EXPECT_TRUE(MainLoop::runUntil([&] { return posts > before; }));
    }
};

} // namespace

TEST(Connectivity, AnswersFromItsReachability)
{
    struct Case {
        NetworkReachabilityFlags flags;
        ConnectionType type;
        ConnectivityState state;
    };
    const Case cases[] = {
        { none, ConnectionType::none, ConnectivityState::offline },
        { wifi, ConnectionType::wifi, ConnectivityState::online },
        { cellular, ConnectionType::cellular, ConnectivityState::online },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.rawValue);
        // A new network for each row, so the answers come from the initial flags and not from a
        // change.
        Network network(c.flags);
        EXPECT_TRUE(network.connectivity->reachability()->notifierRunning());
        EXPECT_EQ(network.connectivity->type(), c.type);
        EXPECT_EQ(network.connectivity->state(), c.state);
        EXPECT_EQ(network.connectivity->isOnline(), c.state == ConnectivityState::online);
        EXPECT_EQ(network.connectivity->isOffline(), c.state == ConnectivityState::offline);
    }
}

TEST(Connectivity, WithoutAReachabilityIsOffline)
{
    // A null reachability is accepted and reads as no connection, not as an error.
    auto connectivity = Connectivity::create(nullptr);
    EXPECT_EQ(connectivity->type(), ConnectionType::none);
    EXPECT_EQ(connectivity->state(), ConnectivityState::offline);
    EXPECT_FALSE(connectivity->isOnline());
    EXPECT_TRUE(connectivity->isOffline());
}

TEST(Connectivity, AFailedStartLeavesItAnsweringOnDemand)
{
    auto fake = FakeNetworkReachability::create(wifi);
    // Must be set before Connectivity::create, which is where the notifier is started and the
    // refusal takes effect. The type and state are then still read from the flags when asked for.
    fake->setRefusesDispatchQueue(true);
    auto connectivity = Connectivity::create(Reachability::create(fake, Dispatch::QoS::default_));
    EXPECT_FALSE(connectivity->reachability()->notifierRunning());
    EXPECT_TRUE(connectivity->isOnline());
    EXPECT_EQ(connectivity->type(), ConnectionType::wifi);
    MainLoop::runUntilIdle();
}

TEST(Connectivity, ClassGettersAnswerForTheSharedInstance)
{
    const auto& shared = Connectivity::default_();
    ASSERT_TRUE(shared);
    // Compares the addresses of the shared pointers themselves, so the getter has to return a
    // reference to one lasting object and not to a fresh copy.
    EXPECT_EQ(&Connectivity::default_(), &shared);
    // The host's network may change meanwhile, but the four answers agree with each other.
    ConnectionType type = Connectivity::defaultType();
    EXPECT_EQ(Connectivity::defaultIsOnline(), !Connectivity::defaultIsOffline());
    EXPECT_EQ(Connectivity::defaultState() == ConnectivityState::online, Connectivity::defaultIsOnline());
    EXPECT_NE(type, ConnectionType::cellular); // the host's backend never reports cellular
    EXPECT_EQ(ConnectivityMonitor::default_(), ConnectivityMonitor::default_());
    MainLoop::runUntilIdle();
}

TEST(ConnectivityMonitor, TellsItsDelegatesOfEachKindOfChange)
{
    struct Case {
        const char* name;
        NetworkReachabilityFlags from;
        NetworkReachabilityFlags to;
        std::vector<std::string> expected;
    };
    // Online and offline messages follow the type message and appear only when the state flips, so
    // wifi to cellular gives one message and none to wifi gives two. In the last two rows the
    // flags differ but the type does not: 0x3 is still wifi, and 0x6 is still none although it
    // contains 0x2.
    const Case cases[] = {
        { "wifi to cellular", wifi, cellular, { "changed 2 1" } },
        { "cellular to wifi", cellular, wifi, { "changed 1 2" } },
        { "none to wifi", none, wifi, { "changed 1 0", "online" } },
        { "wifi to none", wifi, none, { "changed 0 1", "offline" } },
        { "cellular to none", cellular, none, { "changed 0 2", "offline" } },
        { "a transient bit only", wifi, NetworkReachabilityFlags { 0x3 }, {} },
        { "none to connection required", none, NetworkReachabilityFlags { 0x6 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network(c.from);
        MainLoop::runUntilIdle(); // the first report
        auto monitor = network.monitor();
        auto delegate = std::make_shared<RecordingDelegate>();
        monitor->addDelegate(delegate);
        // Taken after the first report has been drained; otherwise that report would be counted
        // too and the exact increase of one would fail.
        int postsBefore = network.posts;
        network.change(c.to);
        EXPECT_EQ(network.posts, postsBefore + 1); // posted even when the type stays
        EXPECT_EQ(delegate->messages, c.expected);
    }
}

TEST(ConnectivityMonitor, FollowsASequenceOfChanges)
{
    Network network(none);
    MainLoop::runUntilIdle();
    auto monitor = network.monitor();
    EXPECT_EQ(monitor->previousType(), ConnectionType::none);
    auto delegate = std::make_shared<RecordingDelegate>();
    monitor->addDelegate(delegate);
    network.change(wifi);
    network.change(cellular);
    network.change(none);
    // The old type in each entry is the new type of the entry before it, so the monitor must
    // update its remembered type after every change. The step from wifi to cellular adds no
    // "online", since the state was online already.
    EXPECT_EQ(delegate->messages,
        (std::vector<std::string> { "changed 1 0", "online", "changed 2 1", "changed 0 2", "offline" }));
    EXPECT_EQ(monitor->previousType(), ConnectionType::none);
}

TEST(ConnectivityMonitor, SkipsSilentAndReleasedDelegatesAndListsEachOnce)
{
    Network network(wifi);
    MainLoop::runUntilIdle();
    auto monitor = network.monitor();
    // Can be created only because the delegate base class gives its messages default bodies.
    auto silent = std::make_shared<SilentDelegate>();
    auto twice = std::make_shared<RecordingDelegate>();
    auto released = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> releasedWeak = released;
    monitor->addDelegate(silent);
    monitor->addDelegate(twice);
    monitor->addDelegate(twice);
    monitor->addDelegate(released);
    // Drops the last strong reference held by the test. The weak pointer checked below expires
    // only if the monitor does not own its delegates.
    released.reset();
    network.change(none);
    EXPECT_EQ(twice->messages, (std::vector<std::string> { "changed 0 1", "offline" }));
    EXPECT_TRUE(releasedWeak.expired());

    // One removal is enough even though the delegate was added twice. Had it stayed listed, the
    // change back to wifi would have raised its two messages to four.
    monitor->removeDelegate(twice);
    network.change(wifi);
    EXPECT_EQ(twice->messages.size(), 2u);
}

TEST(ConnectivityMonitor, ADelegateMayChangeTheDelegatesInsideAMessage)
{
    Network network(wifi);
    MainLoop::runUntilIdle();
    auto monitor = network.monitor();
    auto late = std::make_shared<RecordingDelegate>();

    class Adding final : public ConnectivityMonitorDelegate {
    public:
        Adding(ConnectivityMonitor& monitor, std::shared_ptr<RecordingDelegate> late)
            : m_monitor(monitor)
            , m_late(std::move(late))
        { }
        // Runs while the monitor is in the middle of telling its delegates, so the addition must
        // not disturb the list being walked.
        void connectivityWithChangedTo(ConnectionType, ConnectionType) override
        {
            m_monitor.addDelegate(m_late);
        }

    private:
        ConnectivityMonitor& m_monitor;
        std::shared_ptr<RecordingDelegate> m_late;
    };
    auto adding = std::make_shared<Adding>(*monitor, late);
    monitor->addDelegate(adding);
    network.change(none);
    // Added during the first message: not in its snapshot, but in the next one.
    EXPECT_EQ(late->messages, (std::vector<std::string> { "offline" }));
}

TEST(ConnectivityMonitor, AMonitorMadeBeforeTheFirstReportRunsIgnoresIt)
{
    Network network(wifi); // the first report waits on the main queue
    auto monitor = network.monitor();
    // The monitor takes the current type when it is created, without waiting for a report. The
    // queued report then finds wifi against wifi and produces a post but no message.
    EXPECT_EQ(monitor->previousType(), ConnectionType::wifi);
    auto delegate = std::make_shared<RecordingDelegate>();
    monitor->addDelegate(delegate);
    MainLoop::runUntilIdle();
    EXPECT_EQ(network.posts, 1);
    EXPECT_TRUE(delegate->messages.empty());
}

TEST(ConnectivityMonitor, AReleasedMonitorLeavesTheCenter)
{
    Network network(wifi);
    MainLoop::runUntilIdle();
    // Already includes the counting observer of the network, hence the comparison with a starting
    // value and not with zero.
    std::size_t before = network.center.registrationCount();
    auto monitor = network.monitor();
    EXPECT_EQ(network.center.registrationCount(), before + 1);
    monitor.reset();
    EXPECT_EQ(network.center.registrationCount(), before);
    // Posts once more with the monitor gone; the wait still ends because the network's own
    // observer is registered.
    network.change(none);
}
