/*
 * Turns JSON text into a tree and a tree back into bytes, leaving the grammar to nlohmann::json
 * and adding its own checks around it. Reading counts brackets in the raw bytes before the parser
 * runs, then reports a failed parse or a disallowed top-level scalar as Error. Writing checks the
 * leaves and the depth of the tree before it is dumped, then copies the text into bytes and
 * escapes slashes on the way. The calls share no state.
 */
#include "Platform/Foundation/Coding/JSONSerialization.h"

#include "Platform/Foundation/Text/StringFunctions.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace Foundation {

namespace {

// Walks the tree without recursion: a deep tree must not exhaust the stack.
bool allLeavesWritable(const JSONObject& root)
{
    std::vector<const JSONObject*> pending { &root };
    while (!pending.empty()) {
        const JSONObject* value = pending.back();
        pending.pop_back();
        switch (value->type()) {
        case JSONObject::value_t::object:
            for (const auto& [key, member] : value->items()) {
                if (!isValidUTF8(key))
                    return false;
                pending.push_back(&member);
            }
            break;
        case JSONObject::value_t::array:
            for (const auto& member : *value)
                pending.push_back(&member);
            break;
        // JSON has no form for NaN or infinity, and the library would silently write null in their
        // place.
        case JSONObject::value_t::number_float:
            if (!std::isfinite(value->get<double>()))
                return false;
            break;
        case JSONObject::value_t::string:
            if (!isValidUTF8(value->get_ref<const std::string&>()))
                return false;
            break;
        case JSONObject::value_t::binary:
        case JSONObject::value_t::discarded:
            return false;
        default:
            break;
        }
    }
    return true;
}

// Counts only arrays and dictionaries, so 5 gives 0, [] gives 1 and [[1]] gives 2, in step with
// what nestingExceeds counts in the text.
int depth(const JSONObject& root)
{
    int deepest = 0;
    std::vector<std::pair<const JSONObject*, int>> pending { { &root, 1 } };
    while (!pending.empty()) {
        auto [value, level] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, level);
        for (const auto& member : *value)
            pending.emplace_back(&member, level + 1);
    }
    return deepest;
}

// Brackets outside strings, counted before parsing: cheaper than a parser callback, and the limit holds
// for malformed input too.
bool nestingExceeds(const Data& data, int limit)
{
    int level = 0;
    bool inString = false;
    bool escaped = false;
    for (std::uint8_t c : data) {
        if (inString) {
            // In "a\"[" the backslash sets escaped, so the quote after it does not end the string
            // and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly limit levels pass: with a limit of 512 the 513th open bracket is the first
            // refused.
            if (++level > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return false;
}

} // namespace

bool JSONSerialization::exceedsMaximumDepth(const Data& data)
{
    return nestingExceeds(data, maximumDepth);
}

bool JSONSerialization::isValidJSONObject(const JSONObject& object)
{
    return object.is_structured() && allLeavesWritable(object);
}

JSONObject JSONSerialization::jsonObject(const Data& data, ReadingOptions options)
{
    if (exceedsMaximumDepth(data))
        throw Error("JSON nesting is deeper than " + std::to_string(maximumDepth) + " levels");
    // With exceptions off, malformed text or text after the value comes back as a discarded value,
    // which is tested next.
    JSONObject parsed = JSONObject::parse(data.begin(), data.end(), nullptr, /* allow_exceptions */ false);
    if (parsed.is_discarded())
        throw Error("The data is not valid JSON");
    if (!parsed.is_structured() && !contains(options, ReadingOptions::fragmentsAllowed))
        throw Error("The top-level JSON value is not an array or a dictionary");
    return parsed;
}

Data JSONSerialization::data(const JSONObject& object, WritingOptions options)
{
    bool fragments = contains(options, WritingOptions::fragmentsAllowed);
    // fragmentsAllowed only lifts the top-level rule, letting 5 or null through; the leaves are
    // still checked.
    if (!(object.is_structured() || fragments) || !allLeavesWritable(object))
        throw Error("Invalid object for JSON writing");
    // Must come before dump, which recurses once per level.
    if (depth(object) > maximumDepth)
        throw Error("JSON nesting is deeper than " + std::to_string(maximumDepth) + " levels");
    std::string text;
    try {
        // sortedKeys needs no branch, as the library keeps dictionary members in key order.
        text = contains(options, WritingOptions::prettyPrinted) ? object.dump(2) : object.dump();
    } catch (const nlohmann::json::exception& error) {
        throw Error(error.what());
    }
    Data out;
    out.reserve(text.size());
    bool escapeSlashes = !contains(options, WritingOptions::withoutEscapingSlashes);
    for (char c : text) {
        // A "/" can only stand inside a string in JSON text, so escaping every one is exact.
        if (c == '/' && escapeSlashes)
            out.push_back('\\');
        out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
}

} // namespace Foundation
