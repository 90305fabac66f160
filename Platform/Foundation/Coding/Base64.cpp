/*
 * Converts bytes to Base64 text and back through OpenSSL's block functions. The decoder checks
 * length, alphabet and padding before the call, because EVP_DecodeBlock itself puts up with
 * surrounding whitespace.
 */
#include "Platform/Foundation/Coding/Base64.h"

#include <algorithm>
#include <openssl/evp.h>

namespace Foundation {

namespace {
// OpenSSL takes int lengths: large inputs go through in pieces that keep the 3-to-4 byte grouping.
constexpr std::size_t s_encodeChunk = 3 * (1u << 28);
// This is 2^30 characters, which still fits an int; the encoder's piece also comes to 2^30
// characters of output.
constexpr std::size_t s_decodeChunk = 4 * (1u << 28);

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::string base64EncodedString(const Data& data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t offset = 0; offset < data.size(); offset += s_encodeChunk) {
        std::size_t length = std::min(s_encodeChunk, data.size() - offset);
        // One byte more than the text, for the NUL that EVP_EncodeBlock appends and leaves out of
        // its count: 5 bytes of input need 8 + 1.
        std::string piece((length + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(piece.data()), data.data() + offset, static_cast<int>(length));
        out.append(piece.data(), static_cast<std::size_t>(written));
    }
    return out;
}

std::optional<Data> base64Decoded(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // "QQ==" has padding 2, so its 3 decoded bytes shrink to 1 at the end; "Q===" fails, as its
    // second character is then checked against the alphabet.
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), isBase64Character))
        return std::nullopt;
    Data out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t offset = 0; offset < text.size(); offset += s_decodeChunk) {
        std::size_t length = std::min(s_decodeChunk, text.size() - offset);
        Data piece(length / 4 * 3);
        int written = EVP_DecodeBlock(piece.data(),
            reinterpret_cast<const unsigned char*>(text.data() + offset), static_cast<int>(length));
        if (written < 0)
            return std::nullopt;
        out.insert(out.end(), piece.begin(), piece.begin() + written);
    }
    // EVP_DecodeBlock counts the zero bytes that stand for the padding.
    out.resize(out.size() - padding);
    return out;
}

} // namespace Foundation
