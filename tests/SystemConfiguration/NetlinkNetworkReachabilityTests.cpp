#include "Platform/Dispatch/Queue.h"
#include "Platform/SystemConfiguration/NetlinkNetworkReachability.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using SystemConfiguration::NetlinkNetworkReachability;
using SystemConfiguration::NetworkReachabilityFlags;

namespace {

// Set in the copy of this binary that runs inside a network namespace of its own.
constexpr const char* s_insideNamespace = "ORVANE_NETLINK_TEST_NAMESPACE";

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const std::string& command)
{
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer {};
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        outcome.output.append(buffer.data(), read);
    int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

bool ip(const std::string& arguments)
{
    Outcome outcome = run("ip " + arguments);
    if (outcome.status != 0)
        ADD_FAILURE() << "ip " << arguments << ": " << outcome.output;
    return outcome.status == 0;
}

// Flags the callback delivered, in order.
class Deliveries {
public:
    void push(NetworkReachabilityFlags flags)
    {
        std::lock_guard guard(m_mutex);
        m_flags.push_back(flags);
        m_changed.notify_all();
    }

    // Waits for the next delivery (the kernel's events arrive on their own schedule).
    std::optional<NetworkReachabilityFlags> next()
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return !m_flags.empty(); }))
            return std::nullopt;
        auto flags = m_flags.front();
        m_flags.pop_front();
        return flags;
    }

    bool empty()
    {
        std::lock_guard guard(m_mutex);
        return m_flags.empty();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<NetworkReachabilityFlags> m_flags;
};

} // namespace

// Runs itself again inside a new network namespace, where it may add and remove links freely.
TEST(NetlinkNetworkReachability, SeesLinksAndTheDefaultRouteComeAndGo)
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!std::getenv(s_insideNamespace)) {
        std::string unshare = ::geteuid() == 0 ? "unshare --net" : "unshare --net --map-root-user";
        if (run(unshare + " true").status != 0)
            GTEST_SKIP() << "network namespaces are not allowed here (" << unshare << " failed)";
        if (run("command -v ip").status != 0)
            GTEST_SKIP() << "the ip tool (iproute2) is not installed";
        char self[4096] = {};
        ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
        ASSERT_GT(length, 0);
        std::string filter = std::string(test->test_suite_name()) + "." + test->name();
        Outcome child = run(unshare + " env " + s_insideNamespace + "=1 '" + std::string(self, length)
            + "' --gtest_filter=" + filter);
        if (child.output.find("[  SKIPPED ]") != std::string::npos)
            GTEST_SKIP() << child.output;
        EXPECT_EQ(child.status, 0) << child.output;
        return;
    }

    // Inside the namespace: only the loopback link, which does not count.
    auto reachability = NetlinkNetworkReachability::create();
    ASSERT_TRUE(reachability);
    EXPECT_EQ(reachability->getFlags(), NetworkReachabilityFlags {});

    // A dummy link where the kernel has them, else a pair of virtual ethernet links (taking the
    // far end down takes the carrier away from the near one).
    std::string link = "t0";
    std::string downLink = link;
    if (run("ip link add t0 type dummy").status != 0) {
        if (run("ip link add t0 type veth peer name t1").status != 0)
            GTEST_SKIP() << "this kernel offers neither dummy nor veth links";
        downLink = "t1";
        ASSERT_TRUE(ip("link set t1 up"));
    }

    Deliveries deliveries;
    auto queue = Dispatch::Queue::create("test.netlink");
    ASSERT_TRUE(reachability->setCallback([&](NetworkReachabilityFlags flags) {
        EXPECT_TRUE(queue->isCurrent());
        deliveries.push(flags);
    }));
    ASSERT_TRUE(reachability->setDispatchQueue(queue));

    const NetworkReachabilityFlags none {};
    ASSERT_TRUE(ip("link set " + link + " up"));
    EXPECT_EQ(deliveries.next(), NetworkReachabilityFlags::connectionRequired); // a link, no route
    EXPECT_EQ(reachability->getFlags(), NetworkReachabilityFlags::connectionRequired);

    ASSERT_TRUE(ip("route add default dev " + link));
    EXPECT_EQ(deliveries.next(), NetworkReachabilityFlags::reachable);
    EXPECT_EQ(reachability->getFlags(), NetworkReachabilityFlags::reachable);

    ASSERT_TRUE(ip("link set " + downLink + " down"));
    EXPECT_EQ(deliveries.next(), none);
    EXPECT_EQ(reachability->getFlags(), none);

    ASSERT_TRUE(reachability->setDispatchQueue(nullptr));
    ASSERT_TRUE(ip("link set " + downLink + " up"));
    ASSERT_TRUE(ip("link del " + link));
    queue->sync([] {}); // anything queued before the watcher stopped has run
    EXPECT_TRUE(deliveries.empty()) << "a delivery after the queue was cleared";
    EXPECT_EQ(reachability->getFlags(), none);
}
