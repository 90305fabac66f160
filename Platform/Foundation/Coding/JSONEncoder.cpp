#include "Platform/Foundation/Coding/JSONEncoder.h"

#include "Platform/Foundation/Coding/CodingTree.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace Foundation {

using detail::CodingValue;
using Json = nlohmann::json;

namespace {

Json json(const CodingValue& value)
{
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, CodingValue::Array>) {
                Json array = Json::array();
                for (const auto& element : v)
                    array.push_back(json(element));
                return array;
            } else if constexpr (std::is_same_v<V, CodingValue::Object>) {
                Json object = Json::object();
                for (const auto& [key, member] : v)
                    object[key] = json(member);
                return object;
            } else if constexpr (std::is_same_v<V, Data> || std::is_same_v<V, Date>) {
                // The encoder writes data and dates in a JSON form of their own.
                return nullptr;
            } else {
                return v;
            }
        },
        value.value);
}

} // namespace

Encoder JSONEncoder::root() const
{
    auto document = std::make_shared<Encoder::Document>();
    document->format = detail::CodingFormat::json;
    document->dateStrategy = dateEncodingStrategy;
    document->keyStrategy = keyEncodingStrategy;
    document->userInfo = userInfo;
    return Encoder(std::move(document), {}, {});
}

Data JSONEncoder::finish(const Encoder& root) const
{
    return dataFromString(json(root.m_document->root).dump());
}

std::string JSONEncoder::KeyEncodingStrategy::snakeCaseConverted(std::string_view key)
{
    // Words start at an upper-case letter after a lower-case one; a run of capitals is a word of its
    // own, except its last capital when a lower-case letter follows ("URLValue" is "url" "value").
    if (key.empty())
        return std::string(key);
    auto isUpper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto isLower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string_view> words;
    std::size_t wordStart = 0;
    std::size_t search = 1;
    while (true) {
        std::size_t upper = search;
        while (upper < key.size() && !isUpper(key[upper]))
            ++upper;
        if (upper >= key.size())
            break;
        words.push_back(key.substr(wordStart, upper - wordStart));
        std::size_t lower = upper;
        while (lower < key.size() && !isLower(key[lower]))
            ++lower;
        if (lower >= key.size()) {
            wordStart = upper;
            search = key.size();
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            words.push_back(key.substr(upper, lower - 1 - upper));
            wordStart = lower - 1;
        }
        search = lower + 1;
    }
    words.push_back(key.substr(wordStart));
    std::string converted;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            converted += '_';
        for (char c : words[i])
            converted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return converted;
}

} // namespace Foundation
