#pragma once

#include <sys/socket.h>

namespace RichMediaNotificationService {

// Where an address leads, for the download's address rules.
enum class MediaAddressScope {
    loopback, // 127.0.0.0/8, ::1 (and the IPv4-mapped forms)
    local, // private (10/8, 172.16/12, 192.168/16, 100.64/10, fc00::/7), link-local (169.254/16,
           // fe80::/10) and unspecified (0.0.0.0/8, ::) addresses: this machine or its networks; and
           // the ranges that are never a server's: multicast (224/4, ff00::/8), reserved (240/4, the
           // broadcast address with it), benchmarking (198.18/15) and NAT64 (64:ff9b::/96, which
           // leads to any IPv4 address, loopback too)
    global, // anything else
};

// The scope of an IPv4 or IPv6 socket address; local for any other family.
MediaAddressScope mediaAddressScope(const sockaddr& address);

} // namespace RichMediaNotificationService
