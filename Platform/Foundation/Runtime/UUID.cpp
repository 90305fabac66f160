/*
 * Makes random version 4 UUIDs and writes them as text. The sixteen bytes come from two 64-bit
 * draws of a generator that each thread seeds once, so construction takes no lock.
 */
#include "Platform/Foundation/Runtime/UUID.h"

#include <random>

namespace Foundation {

UUID::UUID()
{
    thread_local std::mt19937_64 generator([] {
        std::random_device device;
        std::seed_seq seed { device(), device(), device(), device(), device(), device(), device(), device() };
        return std::mt19937_64(seed);
    }());
    for (std::size_t i = 0; i < m_bytes.size(); i += 8) {
        std::uint64_t bits = generator();
        for (std::size_t k = 0; k < 8; ++k)
            m_bytes[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    // The high half of byte 6 becomes 4 and the low half stays random: 0xB7 turns into 0x47.
    m_bytes[6] = static_cast<std::uint8_t>((m_bytes[6] & 0x0f) | 0x40); // version 4
    m_bytes[8] = static_cast<std::uint8_t>((m_bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
}

std::string UUID::uuidString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        // Hyphens before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[m_bytes[i] >> 4];
        text += digits[m_bytes[i] & 0x0f];
    }
    return text;
}

} // namespace Foundation
