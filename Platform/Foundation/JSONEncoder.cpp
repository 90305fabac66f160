/*
 * Builds a JSON tree through encoders that share one document and differ in the path of keys and
 * indexes leading to their slot. Each write finds its slot again from the root; member and
 * appended create the child slot first, then hand out an encoder whose path is one step longer.
 * JSONEncoder::root starts a document with an empty path, and finish dumps the whole tree,
 * whichever of its encoders it is given.
 */
#include "Platform/Foundation/JSONEncoder.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Foundation {

using Json = nlohmann::json;

struct Encoder::Document {
    Json root;
};

namespace {

Json& json(void* pointer)
{
    return *static_cast<Json*>(pointer);
}

} // namespace

Encoder::Encoder(
    std::shared_ptr<Document> document, std::vector<Step> steps, std::vector<std::string> codingPath)
    : m_document(std::move(document))
    , m_steps(std::move(steps))
    , m_codingPath(std::move(codingPath))
{ }

void* Encoder::node() const
{
    // Walked anew on each call rather than kept as a pointer, because a growing array moves its
    // elements. The steps "a" and 2 lead to root["a"][2]; no steps give the root itself.
    Json* value = &m_document->root;
    for (const auto& step : m_steps) {
        if (auto* key = std::get_if<std::string>(&step))
            value = &(*value)[*key];
        else
            value = &(*value)[std::get<std::size_t>(step)];
    }
    return value;
}

void Encoder::encodeNil()
{
    json(node()) = nullptr;
}

void Encoder::encodeBool(bool value)
{
    json(node()) = value;
}

void Encoder::encodeInt64(std::int64_t value)
{
    json(node()) = value;
}

void Encoder::encodeUInt64(std::uint64_t value)
{
    json(node()) = value;
}

void Encoder::encodeDouble(double value)
{
    // JSON has no spelling for NaN or infinity, and the library would silently dump them as null.
    if (!std::isfinite(value))
        throw EncodingError(EncodingError::Kind::invalidValue, m_codingPath,
            "Unable to encode " + std::to_string(value) + " directly in JSON.");
    json(node()) = value;
}

void Encoder::encodeString(const std::string& value)
{
    json(node()) = value;
}

void Encoder::encodeDate(Date value)
{
    encodeDouble(value.timeIntervalSinceReferenceDate());
}

void Encoder::beginObject()
{
    Json& value = json(node());
    // An object already begun keeps its members, so repeated calls are harmless; a null or any
    // other value is replaced.
    if (!value.is_object())
        value = Json::object();
}

Encoder Encoder::member(std::string_view key)
{
    beginObject();
    json(node())[std::string(key)]; // the member exists from now on, null until encoded
    auto steps = m_steps;
    steps.emplace_back(std::string(key));
    auto path = m_codingPath;
    path.emplace_back(key);
    return Encoder(m_document, std::move(steps), std::move(path));
}

void Encoder::beginArray()
{
    Json& value = json(node());
    if (!value.is_array())
        value = Json::array();
}

Encoder Encoder::appended()
{
    beginArray();
    Json& array = json(node());
    // Taken before the push, so it is the new element's index: 2 in an array that held two.
    std::size_t index = array.size();
    array.push_back(nullptr);
    auto steps = m_steps;
    steps.emplace_back(index);
    auto path = m_codingPath;
    path.push_back("Index " + std::to_string(index));
    return Encoder(m_document, std::move(steps), std::move(path));
}

Encoder JSONEncoder::root() const
{
    return Encoder(std::make_shared<Encoder::Document>(), {}, {});
}

Data JSONEncoder::finish(const Encoder& root) const
{
    return dataFromString(root.m_document->root.dump());
}

} // namespace Foundation
