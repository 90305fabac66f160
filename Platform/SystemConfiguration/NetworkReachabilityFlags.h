/*
 * Defines the reachability flags as an option set over 32 bits, one bit for each flag, so that
 * several can be held in one value. The constants are declared inside the struct and defined after
 * it, because the type is still incomplete within its own body.
 */
#pragma once

#include "Platform/Swift/OptionSet.h"

#include <cstdint>

namespace SystemConfiguration {

// The reachability flags of a watched address, with the platform's published bit values.
struct NetworkReachabilityFlags : Swift::OptionSet<NetworkReachabilityFlags, std::uint32_t> {
    static const NetworkReachabilityFlags transientConnection;
    static const NetworkReachabilityFlags reachable;
    static const NetworkReachabilityFlags connectionRequired;
    static const NetworkReachabilityFlags connectionOnTraffic;
    static const NetworkReachabilityFlags interventionRequired;
    static const NetworkReachabilityFlags connectionOnDemand;
    static const NetworkReachabilityFlags isLocalAddress;
    static const NetworkReachabilityFlags isDirect;
    static const NetworkReachabilityFlags isWWAN;
};

// The bit positions must stay as they are, including the gap from 6 to 15. For example, reachable
// is 2 and connectionRequired is 4, so both together are 6.
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::transientConnection { 1u << 0 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::reachable { 1u << 1 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::connectionRequired { 1u << 2 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::connectionOnTraffic { 1u << 3 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::interventionRequired { 1u << 4 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::connectionOnDemand { 1u << 5 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::isLocalAddress { 1u << 16 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::isDirect { 1u << 17 };
inline constexpr NetworkReachabilityFlags NetworkReachabilityFlags::isWWAN { 1u << 18 };

} // namespace SystemConfiguration
