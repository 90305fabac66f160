#pragma once

#include "Platform/Swift/CHandle.h"

#include <libmnl/libmnl.h>

namespace Swift {

// A libmnl netlink socket, closed when it goes (see CHandle.h).
using NetlinkSocketHandle = CHandle<mnl_socket, mnl_socket_close>;

} // namespace Swift
