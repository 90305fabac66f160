#include "Platform/Security/RandomBytes.h"

#include <cerrno>
#include <sys/random.h>

namespace Security {

bool copyRandomBytes(std::span<std::uint8_t> bytes)
{
    // getrandom gives at most 32 MiB a call, and a signal may cut a large request short.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace Security
