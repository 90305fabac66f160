#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Foundation {

// A universally unique identifier; a new one is random (version 4).
class UUID {
public:
    UUID();

    const std::array<std::uint8_t, 16>& bytes() const noexcept { return m_bytes; }
    // The platform's text form: 36 upper-case hexadecimal digits and hyphens,
    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string uuidString() const;

    friend bool operator==(const UUID&, const UUID&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes;
};

} // namespace Foundation
