#include "Platform/CommonCrypto/CryptoLibrary.h"

#include "Platform/Swift/FatalError.h"

#include <dlfcn.h>
#include <string>

#ifndef ORVANE_COMMONCRYPTO_LIBRARY
#error "ORVANE_COMMONCRYPTO_LIBRARY names the crypto library's file (Platform/CommonCrypto/CMakeLists.txt)"
#endif

namespace CommonCrypto {

std::filesystem::path CryptoLibrary::path()
{
    // This library's file as the loader found it: the crypto library lies beside it, in the build
    // tree as once installed.
    static const char marker = 0;
    Dl_info info {};
    if (dladdr(&marker, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return ORVANE_COMMONCRYPTO_LIBRARY;
    return std::filesystem::path(info.dli_fname).parent_path() / ORVANE_COMMONCRYPTO_LIBRARY;
}

const CryptoLibrary& CryptoLibrary::load(const std::filesystem::path& path)
{
    // Never unloaded: OpenSSL keeps process-wide state (its providers, its error queues) until exit.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        Swift::fatalError(
            "the crypto library cannot be loaded: " + std::string(reason ? reason : path.string()));
    }
    void* entry = dlsym(handle, "orvane_commoncrypto_library");
    const CryptoLibrary* library
        = entry ? reinterpret_cast<decltype(&orvane_commoncrypto_library)>(entry)() : nullptr;
    if (!library)
        Swift::fatalError("the crypto library " + path.string() + " gives no orvane_commoncrypto_library");
    return *library;
}

const CryptoLibrary& CryptoLibrary::shared()
{
    static const CryptoLibrary& library = load(path());
    return library;
}

std::optional<SHA1Digest> sha1(std::span<const std::uint8_t> bytes)
{
    return CryptoLibrary::shared().sha1(bytes);
}

std::optional<Foundation::Data> aes256CBC(Operation operation, AES256Key key,
    std::span<const std::uint8_t, aesBlockSize> initializationVector, std::span<const std::uint8_t> input)
{
    return CryptoLibrary::shared().aes256CBC(operation, key, initializationVector, input);
}

bool sealAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
    std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
    std::span<std::uint8_t> ciphertext, std::span<std::uint8_t, gcmTagSize> tag)
{
    return CryptoLibrary::shared().sealAES256GCM(key, nonce, associatedData, plaintext, ciphertext, tag);
}

bool openAES256GCM(AES256Key key, std::span<const std::uint8_t, gcmNonceSize> nonce,
    std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
    std::span<const std::uint8_t, gcmTagSize> tag, std::span<std::uint8_t> plaintext)
{
    return CryptoLibrary::shared().openAES256GCM(key, nonce, associatedData, ciphertext, tag, plaintext);
}

} // namespace CommonCrypto
