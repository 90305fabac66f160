#pragma once

#include <cstdint>
#include <span>

namespace Security {

// Fills the bytes from the system's cryptographically secure random source (what
// SecRandomCopyBytes does): the kernel's, through getrandom, which waits only until the source is
// seeded after boot. False when the source fails; the bytes are then not to be used.
bool copyRandomBytes(std::span<std::uint8_t> bytes);

} // namespace Security
