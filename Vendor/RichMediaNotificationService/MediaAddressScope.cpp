/*
 * Sorts the address of a socket into loopback, local or global by its numeric value alone.
 * mediaAddressScope picks the reader by family and turns an IPv4 address into host byte order, the
 * order the range table is written in. IPv6 addresses that carry an IPv4 one are judged by the
 * address inside, so both families share one table. Whatever matches no range is global.
 */
#include "Vendor/RichMediaNotificationService/MediaAddressScope.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <netinet/in.h>

namespace RichMediaNotificationService {

namespace {

struct Range {
    std::uint32_t network;
    int prefix;
    MediaAddressScope scope;
};

// Puts the first part in the top byte, so that a shift to the right leaves the network's prefix.
constexpr std::uint32_t address(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

constexpr std::array kIPv4Ranges {
    Range { address(127, 0, 0, 0), 8, MediaAddressScope::loopback },
    Range { address(0, 0, 0, 0), 8, MediaAddressScope::local },
    Range { address(10, 0, 0, 0), 8, MediaAddressScope::local },
    Range { address(100, 64, 0, 0), 10, MediaAddressScope::local },
    Range { address(169, 254, 0, 0), 16, MediaAddressScope::local },
    Range { address(172, 16, 0, 0), 12, MediaAddressScope::local },
    Range { address(192, 168, 0, 0), 16, MediaAddressScope::local },
    Range { address(198, 18, 0, 0), 15, MediaAddressScope::local },
    Range { address(224, 0, 0, 0), 4, MediaAddressScope::local },
    Range { address(240, 0, 0, 0), 4, MediaAddressScope::local },
};

MediaAddressScope ipv4Scope(std::uint32_t host)
{
    for (const auto& range : kIPv4Ranges) {
        if ((host >> (32 - range.prefix)) == (range.network >> (32 - range.prefix)))
            return range.scope;
    }
    return MediaAddressScope::global;
}

MediaAddressScope ipv6Scope(const in6_addr& v6)
{
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return MediaAddressScope::loopback;
    if (IN6_IS_ADDR_V4MAPPED(&v6) || IN6_IS_ADDR_V4COMPAT(&v6)) {
        const auto* b = v6.s6_addr;
        return ipv4Scope(address(b[12], b[13], b[14], b[15]));
    }
    // The mask drops the lowest bit, so first bytes 0xfc and 0xfd both match.
    bool uniqueLocal = (v6.s6_addr[0] & 0xfe) == 0xfc;
    // The eight bytes not listed are zero, so the comparison covers all 96 bits of the prefix.
    constexpr std::array<std::uint8_t, 12> nat64 { 0x00, 0x64, 0xff, 0x9b };
    bool translated = std::equal(nat64.begin(), nat64.end(), v6.s6_addr);
    if (IN6_IS_ADDR_UNSPECIFIED(&v6) || IN6_IS_ADDR_LINKLOCAL(&v6) || IN6_IS_ADDR_SITELOCAL(&v6)
        || IN6_IS_ADDR_MULTICAST(&v6) || uniqueLocal || translated)
        return MediaAddressScope::local;
    return MediaAddressScope::global;
}

} // namespace

MediaAddressScope mediaAddressScope(const sockaddr& socketAddress)
{
    if (socketAddress.sa_family == AF_INET)
        return ipv4Scope(ntohl(reinterpret_cast<const sockaddr_in&>(socketAddress).sin_addr.s_addr));
    if (socketAddress.sa_family == AF_INET6)
        return ipv6Scope(reinterpret_cast<const sockaddr_in6&>(socketAddress).sin6_addr);
    return MediaAddressScope::local;
}

} // namespace RichMediaNotificationService
