/*
 * Fills sixteen bytes from OpenSSL's random generator, stamps the version and variant bits, and
 * prints them as text.
 */
#include "Platform/Foundation/UUID.h"

#include "Platform/Swift/FatalError.h"

#include <openssl/rand.h>

namespace Foundation {

UUID::UUID()
{
    if (RAND_bytes(m_bytes.data(), static_cast<int>(m_bytes.size())) != 1)
        Swift::fatalError("the system's random source gave no bytes for a UUID");
    // Just the high nibble is replaced: 0xAB becomes 0x4B.
    m_bytes[6] = static_cast<std::uint8_t>((m_bytes[6] & 0x0f) | 0x40); // version 4
    // The top two bits become 10: 0xFF becomes 0xBF.
    m_bytes[8] = static_cast<std::uint8_t>((m_bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
}

std::string UUID::uuidString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < m_bytes.size(); ++index) {
        // Hyphens go before these bytes; 32 digits and 4 hyphens make 36.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text.push_back('-');
        text.push_back(digits[m_bytes[index] >> 4]);
        text.push_back(digits[m_bytes[index] & 0x0f]);
    }
    return text;
}

} // namespace Foundation
