#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Security {

// Seals stored values with AES-256-GCM: a fresh random nonce per value, and the item's identity as
// associated data, so that a sealed value opens only as the item it was sealed for. The sealed form
// is a format byte, the 12-byte nonce, the ciphertext and the 16-byte tag.
class ItemSeal {
public:
    static constexpr std::size_t keySize = 32;
    using Key = std::array<std::uint8_t, keySize>;

    explicit ItemSeal(const Key& key);
    ~ItemSeal();
    ItemSeal(const ItemSeal&) = delete;
    ItemSeal& operator=(const ItemSeal&) = delete;

    // A fresh random key; none when the system's random source fails.
    static std::optional<Key> makeKey();

    // None when the cipher or the random source fails.
    std::optional<Foundation::Data> seal(
        std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> associatedData) const;
    // None when the value was changed, sealed under another key or for another identity.
    std::optional<Foundation::Data> open(
        std::span<const std::uint8_t> sealed, std::span<const std::uint8_t> associatedData) const;

private:
    Key m_key;
};

} // namespace Security
