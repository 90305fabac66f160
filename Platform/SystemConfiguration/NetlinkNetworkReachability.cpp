/*
 * Works out reachability from three kernel dumps: links, IPv4 routes and IPv6 routes. Each answer
 * is parsed into a NetworkState, which is then reduced to flags. The query socket serves these
 * dumps for getFlags callers and for the watcher thread alike, one caller at a time. The events
 * socket only signals that something changed; the watcher then empties it, dumps again and
 * delivers the flags if they differ from the last ones it knew. An eventfd ends the watcher, which
 * has to be joined before the state goes away.
 */
#include "Platform/SystemConfiguration/NetlinkNetworkReachability.h"

#include "Platform/Swift/CHandlesNetlink.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <linux/if.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace SystemConfiguration {

namespace {

using Socket = Swift::NetlinkSocketHandle;

// Large enough for the biggest message a dump sends (the kernel keeps them under 32 KiB).
constexpr std::size_t s_bufferSize = 32768;
// A dump the kernel marks as interrupted (the table changed under it) is asked again.
constexpr int s_dumpAttempts = 4;

// Gives an empty handle when opening or binding fails. `groups` is a bit mask of multicast groups,
// 0 for none. With MNL_SOCKET_AUTOPID the kernel picks the port ID, so several sockets in one
// process do not collide.
Socket openSocket(unsigned groups, int extraFlags)
{
    Socket socket(mnl_socket_open2(NETLINK_ROUTE, SOCK_CLOEXEC | extraFlags));
    if (!socket || mnl_socket_bind(socket.get(), groups, MNL_SOCKET_AUTOPID) < 0)
        return {};
    return socket;
}

// What the flags are made of: the links that carry traffic, and the links default routes use.
struct NetworkState {
    std::map<std::uint32_t, bool> linkIsUp; // by interface index; loopback links are left out
    std::vector<std::uint32_t> defaultRouteLinks;

    // One running link under a default route is enough for reachable. With default routes over
    // link 2 and links {2: down, 3: up} the result is connectionRequired; with 2 up it is
    // reachable. A route over a link that is not in the map, such as loopback, counts for nothing.
    NetworkReachabilityFlags flags() const
    {
        for (std::uint32_t link : defaultRouteLinks) {
            if (auto found = linkIsUp.find(link); found != linkIsUp.end() && found->second)
                return NetworkReachabilityFlags::reachable;
        }
        for (const auto& [link, up] : linkIsUp) {
            if (up)
                return NetworkReachabilityFlags::connectionRequired;
        }
        return {};
    }
};

// Called by mnl_attr_parse for each attribute; MNL_CB_OK lets the parse go on. If a type occurs
// twice, the later one wins.
int collectAttribute(const nlattr* attribute, void* data)
{
    auto* table = static_cast<std::map<std::uint16_t, const nlattr*>*>(data);
    (*table)[mnl_attr_get_type(attribute)] = attribute;
    return MNL_CB_OK;
}

// `headerSize` is the size of the fixed struct between the netlink header and the attributes. The
// pointers in the map lead into the message's own buffer, so they must be used before the next
// receive overwrites it.
std::map<std::uint16_t, const nlattr*> attributes(const nlmsghdr* message, std::size_t headerSize)
{
    std::map<std::uint16_t, const nlattr*> table;
    if (mnl_nlmsg_get_payload_len(message) >= headerSize)
        mnl_attr_parse(message, static_cast<unsigned>(headerSize), collectAttribute, &table);
    return table;
}

void readLink(const nlmsghdr* message, NetworkState& state)
{
    if (message->nlmsg_type != RTM_NEWLINK || mnl_nlmsg_get_payload_len(message) < sizeof(ifinfomsg))
        return;
    const auto* link = static_cast<const ifinfomsg*>(mnl_nlmsg_get_payload(message));
    if (link->ifi_flags & IFF_LOOPBACK)
        return;
    // IFF_UP alone only says that the interface is enabled. One with its cable pulled out keeps
    // IFF_UP but loses IFF_RUNNING, and is stored as down.
    bool up = (link->ifi_flags & IFF_UP) && (link->ifi_flags & IFF_RUNNING);
    state.linkIsUp[static_cast<std::uint32_t>(link->ifi_index)] = up;
}

void readRoute(const nlmsghdr* message, NetworkState& state)
{
    if (message->nlmsg_type != RTM_NEWROUTE || mnl_nlmsg_get_payload_len(message) < sizeof(rtmsg))
        return;
    const auto* route = static_cast<const rtmsg*>(mnl_nlmsg_get_payload(message));
    // A destination prefix of length 0 matches every address, which makes this a default route.
    // Types such as unreachable or blackhole carry no traffic, so only unicast ones count.
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST)
        return;
    auto table = attributes(message, sizeof(rtmsg));
    // rtm_table is a single byte. A table number such as 1000 does not fit in it and comes in the
    // RTA_TABLE attribute, which therefore takes precedence.
    std::uint32_t routingTable = route->rtm_table;
    if (auto found = table.find(RTA_TABLE);
        found != table.end() && mnl_attr_validate(found->second, MNL_TYPE_U32) >= 0)
        routingTable = mnl_attr_get_u32(found->second);
    if (routingTable == RT_TABLE_LOCAL)
        return;
    if (auto found = table.find(RTA_OIF);
        found != table.end() && mnl_attr_validate(found->second, MNL_TYPE_U32) >= 0)
        state.defaultRouteLinks.push_back(mnl_attr_get_u32(found->second));
    // A route with several next hops lists them in this attribute, each with its own link, so each
    // link is recorded.
    if (auto found = table.find(RTA_MULTIPATH); found != table.end()) {
        const auto* hop = static_cast<const rtnexthop*>(mnl_attr_get_payload(found->second));
        int length = mnl_attr_get_payload_len(found->second);
        while (RTNH_OK(hop, length)) {
            state.defaultRouteLinks.push_back(static_cast<std::uint32_t>(hop->rtnh_ifindex));
            // The length must go down before `hop` moves on, because both steps read the current
            // hop's rtnh_len. Two hops of 16 bytes take it from 32 to 16 to 0, where RTNH_OK ends
            // the loop.
            length -= static_cast<int>(RTNH_ALIGN(hop->rtnh_len));
            hop = RTNH_NEXT(hop);
        }
    }
}

} // namespace

// The sockets are separate so that change events never mix with dump answers. `watcher` must be
// joined before this is destroyed, since destroying a joinable std::thread ends the program.
struct NetlinkNetworkReachability::State {
    Socket query; // blocking, for dumps
    Socket events; // non-blocking, joined to the link and route groups
    // Held for a whole set of dumps; it also guards `sequence`.
    std::mutex queryLock;
    unsigned sequence = 0;

    int wakeDescriptor = -1; // an eventfd that tells the watcher to stop
    std::thread watcher;

    ~State()
    {
        // Still set only if stopWatching has not closed it already.
        if (wakeDescriptor >= 0)
            ::close(wakeDescriptor);
    }

    // Runs one dump request and hands each message of the answer to `each`. False when the kernel
    // could not be asked or answered with an error.
    bool dump(std::uint16_t type, std::uint8_t family, const std::function<void(const nlmsghdr*)>& each)
    {
        // Holds the request first and then the answers, so every attempt builds its request anew.
        std::vector<char> buffer(s_bufferSize);
        unsigned portID = mnl_socket_get_portid(query.get());
        for (int attempt = 0; attempt < s_dumpAttempts; ++attempt) {
            nlmsghdr* request = mnl_nlmsg_put_header(buffer.data());
            request->nlmsg_type = type;
            request->nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
            request->nlmsg_seq = ++sequence;
            // Kept apart because the first receive overwrites the request in the buffer.
            unsigned seq = request->nlmsg_seq;
            auto* header = static_cast<rtgenmsg*>(mnl_nlmsg_put_extra_header(request, sizeof(rtgenmsg)));
            header->rtgen_family = family;
            if (mnl_socket_sendto(query.get(), request, request->nlmsg_len) < 0)
                return false;

            bool interrupted = false;
            bool finished = false;
            while (!finished) {
                // After the receive timeout set in create() this fails with EAGAIN, and the dump
                // is given up.
                ssize_t received = mnl_socket_recvfrom(query.get(), buffer.data(), buffer.size());
                if (received < 0) {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                int length = static_cast<int>(received);
                for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data());
                     mnl_nlmsg_ok(message, length); message = mnl_nlmsg_next(message, &length)) {
                    // Answers to an earlier request that was given up are skipped.
                    if (!mnl_nlmsg_portid_ok(message, portID) || !mnl_nlmsg_seq_ok(message, seq))
                        continue;
                    // Checked before the end marker, which can carry the flag too. From here on
                    // messages are read but not handed on, so that the rest of this answer is off
                    // the socket before the next request.
                    if (message->nlmsg_flags & NLM_F_DUMP_INTR)
                        interrupted = true;
                    if (message->nlmsg_type == NLMSG_DONE) {
                        finished = true;
                        // Leaves only the inner loop; `finished` ends the outer one.
                        break;
                    }
                    if (message->nlmsg_type == NLMSG_ERROR) {
                        const auto* error = static_cast<const nlmsgerr*>(mnl_nlmsg_get_payload(message));
                        // An error code of 0 is an acknowledgement, so it ends the dump without
                        // failing it.
                        if (mnl_nlmsg_get_payload_len(message) < sizeof(nlmsgerr) || error->error != 0)
                            return false;
                        finished = true;
                        break;
                    }
                    if (!interrupted)
                        each(message);
                }
            }
            if (!interrupted)
                return true;
        }
        return false;
    }

    // None when the links or the IPv4 routes cannot be read.
    std::optional<NetworkReachabilityFlags> currentFlags()
    {
        std::lock_guard guard(queryLock);
        NetworkState state;
        auto link = [&](const nlmsghdr* message) { readLink(message, state); };
        auto route = [&](const nlmsghdr* message) { readRoute(message, state); };
        if (!dump(RTM_GETLINK, AF_UNSPEC, link))
            return std::nullopt;
        if (!dump(RTM_GETROUTE, AF_INET, route))
            return std::nullopt;
        // A kernel without IPv6 refuses the request; that is no failure.
        std::vector<std::uint32_t> ipv4Routes = state.defaultRouteLinks;
        // Restoring the copy also drops any IPv6 routes that were read before the request failed.
        if (!dump(RTM_GETROUTE, AF_INET6, route))
            state.defaultRouteLinks = std::move(ipv4Routes);
        return state.flags();
    }

    // Reads every pending event; only their arrival matters. An overrun (ENOBUFS) lost some, which
    // does no harm: the state is read afresh afterwards.
    void drainEvents()
    {
        // The socket is non-blocking, so the loop ends with EAGAIN once the queue is empty; on a
        // blocking one it would hang here.
        std::vector<char> buffer(s_bufferSize);
        for (;;) {
            ssize_t received = ::recv(mnl_socket_get_fd(events.get()), buffer.data(), buffer.size(), 0);
            if (received >= 0 || errno == EINTR || errno == ENOBUFS)
                continue;
            return;
        }
    }
};

std::shared_ptr<NetlinkNetworkReachability> NetlinkNetworkReachability::create()
{
    auto state = std::make_unique<State>();
    state->query = openSocket(0, 0);
    state->events = openSocket(RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE, SOCK_NONBLOCK);
    if (!state->query || !state->events)
        return nullptr;
    // A dump answer that never comes must not hold a caller forever.
    timeval timeout { 5, 0 };
    setsockopt(mnl_socket_get_fd(state->query.get()), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    // 262144 bytes. If the kernel grants less, overruns only become likelier, and drainEvents
    // copes with those.
    int receiveBuffer = 1 << 18;
    setsockopt(
        mnl_socket_get_fd(state->events.get()), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    return std::shared_ptr<NetlinkNetworkReachability>(new NetlinkNetworkReachability(std::move(state)));
}

NetlinkNetworkReachability::NetlinkNetworkReachability(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }

NetlinkNetworkReachability::~NetlinkNetworkReachability()
{
    // The watcher uses `this` and m_state, so it has to be joined before either is torn down.
    stopWatchingForDestruction();
}

std::optional<NetworkReachabilityFlags> NetlinkNetworkReachability::getFlags()
{
    return m_state->currentFlags();
}

// The base class calls this only while nothing is being watched, so `watcher` holds no running
// thread and the assignment below is allowed.
bool NetlinkNetworkReachability::startWatching()
{
    m_state->wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->wakeDescriptor < 0)
        return false;
    // Events from before the start are of no interest.
    m_state->drainEvents();
    try {
        m_state->watcher = std::thread([this] { watch(); });
    } catch (const std::system_error&) {
        ::close(m_state->wakeDescriptor);
        m_state->wakeDescriptor = -1;
        return false;
    }
    return true;
}

// The write makes the eventfd readable, which wakes the poll in watch(). The join comes before the
// close because the watcher still polls that descriptor. Setting it to -1 keeps ~State from
// closing it a second time.
void NetlinkNetworkReachability::stopWatching()
{
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_state->wakeDescriptor, &one, sizeof(one));
    m_state->watcher.join();
    ::close(m_state->wakeDescriptor);
    m_state->wakeDescriptor = -1;
}

void NetlinkNetworkReachability::watch()
{
    // The baseline for comparison, which is not delivered itself. If it could not be read, the
    // first flags read after an event count as a change.
    std::optional<NetworkReachabilityFlags> last = m_state->currentFlags();
    pollfd descriptors[2] = {
        { mnl_socket_get_fd(m_state->events.get()), POLLIN, 0 },
        { m_state->wakeDescriptor, POLLIN, 0 },
    };
    for (;;) {
        int ready = ::poll(descriptors, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at first, so a stop wins over events that are still waiting.
        if (descriptors[1].revents)
            return;
        // Any bit counts, not just POLLIN, because an overrun is reported as POLLERR.
        if (!descriptors[0].revents)
            continue;
        m_state->drainEvents();
        auto flags = m_state->currentFlags();
        // A failed read leaves `last` alone, so coming back to the same flags afterwards fires
        // nothing.
        if (flags && flags != last) {
            last = flags;
            deliver(*flags);
        }
    }
}

} // namespace SystemConfiguration
