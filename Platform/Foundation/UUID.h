#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Foundation {

// A universally unique identifier: 128 random bits as a version-4 UUID (RFC 4122).
class UUID {
public:
    // A fresh one, from the system's cryptographic random source.
    UUID();

    const std::array<std::uint8_t, 16>& bytes() const noexcept { return m_bytes; }
    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F": upper-case hexadecimal in groups of 8-4-4-4-12.
    std::string uuidString() const;

    bool operator==(const UUID&) const = default;

private:
    std::array<std::uint8_t, 16> m_bytes {};
};

} // namespace Foundation
