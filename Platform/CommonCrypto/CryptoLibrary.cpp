/*
 * Gives the free digest and cipher functions their working by passing each call, arguments
 * unchanged, to one CryptoLibrary object. That object comes from shared(), which on first use asks
 * path() for the file and load() for the instance inside it. Results and failures come back
 * exactly as the instance reports them.
 */
#include "Platform/CommonCrypto/CryptoLibrary.h"

#include "Platform/Swift/LoadedLibrary.h"

#ifndef ORVANE_COMMONCRYPTO_LIBRARY
#error "ORVANE_COMMONCRYPTO_LIBRARY names the crypto library's file (Platform/CommonCrypto/CMakeLists.txt)"
#endif

namespace CommonCrypto {

std::filesystem::path CryptoLibrary::path()
{
    // The crypto library lies beside this library's file, in the build tree as once installed.
    static const char marker = 0;
    // The marker's address lies inside whichever library holds this code, which is how the folder
    // is found.
    return Swift::fileBesideLibraryOf(&marker, ORVANE_COMMONCRYPTO_LIBRARY);
}

const CryptoLibrary& CryptoLibrary::load(const std::filesystem::path& path)
{
    // Never unloaded: OpenSSL keeps process-wide state (its providers, its error queues) until exit.
    return Swift::loadedLibraryInstance<decltype(&orvane_commoncrypto_library)>(
        path, "crypto library", "orvane_commoncrypto_library");
}

const CryptoLibrary& CryptoLibrary::shared()
{
    // A local static is initialised once even when threads race here, so later calls skip the path
    // and the loading.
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
