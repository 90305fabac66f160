/*
 * Turns JSON bytes into a tree of coding values and hands back a decoder placed at its root. The
 * bytes pass a depth check, then the parser, and the parsed result is copied node by node into a
 * document that also carries the coder's strategies and user info. Keys enter the tree as the JSON
 * spells them; the key strategy only travels along in the document.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"

#include "Platform/Foundation/Coding/CodingTree.h"
#include "Platform/Foundation/Coding/JSONSerialization.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace Foundation {

using detail::CodingValue;
using Json = nlohmann::json;

namespace {

// An integer is stored signed whenever it fits, so the unsigned form holds only values above the
// signed 64-bit maximum: 9223372036854775807 is signed, 9223372036854775808 unsigned.
CodingValue tree(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return { json.get<bool>() };
    case Json::value_t::number_integer:
        return { json.get<std::int64_t>() };
    case Json::value_t::number_unsigned: {
        auto u = json.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return { static_cast<std::int64_t>(u) };
        return { u };
    }
    case Json::value_t::number_float:
        return { json.get<double>() };
    case Json::value_t::string:
        return { json.get<std::string>() };
    case Json::value_t::array: {
        CodingValue::Array array;
        array.reserve(json.size());
        for (const auto& element : json)
            array.push_back(tree(element));
        return { std::move(array) };
    }
    case Json::value_t::object: {
        CodingValue::Object object;
        for (auto it = json.begin(); it != json.end(); ++it)
            object.emplace(it.key(), tree(it.value()));
        return { std::move(object) };
    }
    default:
        return { nullptr };
    }
}

} // namespace

// Outer underscores are kept, and each inner word after the first gets a capital with the rest in
// lower case: "_foo_BAR__baz_" gives "_fooBarBaz_".
std::string JSONDecoder::KeyDecodingStrategy::snakeCaseConverted(std::string_view key)
{
    std::size_t first = key.find_first_not_of('_');
    if (first == std::string_view::npos)
        return std::string(key);
    std::size_t last = key.find_last_not_of('_');
    std::string_view core = key.substr(first, last - first + 1);
    // A key with no inner underscore is returned untouched, since the loop below would lower
    // "fooBar" to "foobar".
    if (core.find('_') == std::string_view::npos)
        return std::string(key);
    std::string out(key.substr(0, first));
    bool firstWord = true;
    std::size_t start = 0;
    while (start <= core.size()) {
        std::size_t end = core.find('_', start);
        std::string_view word
            = core.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        for (std::size_t i = 0; i < word.size(); ++i) {
            // std::toupper and std::tolower are undefined for negative values, which a plain char
            // may hold for non-ASCII bytes.
            auto c = static_cast<unsigned char>(word[i]);
            out.push_back(static_cast<char>(!firstWord && i == 0 ? std::toupper(c) : std::tolower(c)));
        }
        if (!word.empty())
            firstWord = false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    out.append(key.substr(last + 1));
    return out;
}

Decoder JSONDecoder::root(const Data& data) const
{
    // The tree below is built and released by recursion: a deep document would exhaust the stack.
    if (JSONSerialization::exceedsMaximumDepth(data))
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
            "The given data was not valid JSON: it nests deeper than "
                + std::to_string(JSONSerialization::maximumDepth) + " levels.");
    // The last argument turns exceptions off, so malformed input comes back as a discarded value
    // and is reported as a DecodingError.
    Json json = Json::parse(data.begin(), data.end(), nullptr, false);
    if (json.is_discarded())
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    auto document = std::make_shared<Decoder::Document>();
    document->root = tree(json);
    document->format = detail::CodingFormat::json;
    document->dateStrategy = dateDecodingStrategy;
    document->keyStrategy = keyDecodingStrategy;
    document->userInfo = userInfo;
    // Taken before the document is moved from; the node's address stays good because the decoder
    // shares ownership of the document.
    const CodingValue* root = &document->root;
    return Decoder(std::move(document), root, {});
}

} // namespace Foundation
