#pragma once

#include "Platform/CommonCrypto/CommonCrypto.h"

#include <filesystem>

namespace CommonCrypto {

// The crypto library: what CommonCrypto.h does, done with OpenSSL's libcrypto in a shared library of
// its own, OpenSSL/ (libPlatformCommonCryptoOpenSSL.so), loaded the first time any of it is needed:
// linking libcrypto costs every process at its start whether it uses it or not (README.md), and a
// process that neither hashes nor encrypts never maps it. Only CommonCrypto.h's functions call it.
class CryptoLibrary {
public:
    // The process's one crypto library, loaded on the first call (from any thread) from the folder
    // of this library, in the build tree as once installed. One that cannot be loaded stops the
    // program with a fatal error that names the file and the loader's reason.
    static const CryptoLibrary& shared();
    // The crypto library at the path, loaded and entered as shared() does, stopping the same way.
    static const CryptoLibrary& load(const std::filesystem::path& path);
    // Where shared() loads it from.
    static std::filesystem::path path();

    // CommonCrypto.h's functions, as they say there.
    virtual std::optional<SHA1Digest> sha1(std::span<const std::uint8_t> bytes) const = 0;
    virtual std::optional<Foundation::Data> aes256CBC(Operation operation, AES256Key key,
        std::span<const std::uint8_t, aesBlockSize> initializationVector,
        std::span<const std::uint8_t> input) const = 0;
    virtual bool sealAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
        std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
        std::span<std::uint8_t> ciphertext, std::span<std::uint8_t, gcmTagSize> tag) const = 0;
    virtual bool openAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
        std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
        std::span<const std::uint8_t, gcmTagSize> tag, std::span<std::uint8_t> plaintext) const = 0;

protected:
    CryptoLibrary() = default;
    // The library's one instance lives for the process; nothing deletes it through this.
    ~CryptoLibrary() = default;
    CryptoLibrary(const CryptoLibrary&) = delete;
    CryptoLibrary& operator=(const CryptoLibrary&) = delete;
};

} // namespace CommonCrypto

// The crypto library's one exported symbol: its instance (looked up by this name, never linked).
extern "C" const CommonCrypto::CryptoLibrary* orvane_commoncrypto_library();
