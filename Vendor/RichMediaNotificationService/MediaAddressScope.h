#pragma once

#include <sys/socket.h>

namespace RichMediaNotificationService {

// Where an address leads, for the download's address rules.
enum class MediaAddressScope {
    loopback, // 127.0.0.0/8, ::1 (and the IPv4-mapped forms)
    local, // private (10/8, 172.16/12, 192.168/16, 100.64/10, fc00::/7), link-local (169.254/16,
           // fe80::/10) and unspecified (0.0.0.0/8, ::) addresses: this machine or its networks
    global, // anything else
};

// The scope of an IPv4 or IPv6 socket address; local for any other family.
MediaAddressScope mediaAddressScope(const sockaddr& address);

} // namespace RichMediaNotificationService
