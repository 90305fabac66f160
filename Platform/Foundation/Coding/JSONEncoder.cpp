#include "Platform/Foundation/Coding/JSONEncoder.h"

#include "Platform/Foundation/Coding/CodingTree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <nlohmann/json.hpp>

namespace Foundation {

using detail::CodingValue;
using Json = nlohmann::json;

namespace {

// A text as nlohmann::json writes it: a text of plain printable ASCII as it stands, any other
// through the library (its escapes, and its error for text that is not UTF-8).
void appendJSONText(std::string& out, const std::string& text)
{
    const bool plain = std::all_of(
        text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) {
        out += Json(text).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// Writes the tree as Json(tree).dump() would, without building the library's tree first (a
// session saves its whole state after every line).
void appendJSON(std::string& out, const CodingValue& value)
{
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, CodingValue::Array>) {
                out += '[';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i > 0)
                        out += ',';
                    appendJSON(out, v[i]);
                }
                out += ']';
            } else if constexpr (std::is_same_v<V, CodingValue::Object>) {
                out += '{';
                bool first = true;
                for (const auto& [key, member] : v) {
                    if (!first)
                        out += ',';
                    first = false;
                    appendJSONText(out, key);
                    out += ':';
                    appendJSON(out, member);
                }
                out += '}';
            } else if constexpr (std::is_same_v<V, std::string>) {
                appendJSONText(out, v);
            } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::uint64_t>) {
                char digits[24];
                auto written = std::to_chars(std::begin(digits), std::end(digits), v);
                out.append(digits, written.ptr);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, double>) {
                out += Json(v).dump(); // the library's shortest form that reads back the same
            } else {
                // Null; data and dates, which the encoder writes in a JSON form of their own.
                out += "null";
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
    std::string text;
    appendJSON(text, root.m_document->root);
    return dataFromString(text);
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
