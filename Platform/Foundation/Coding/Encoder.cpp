#include "Platform/Foundation/Coding/Encoder.h"

#include "Platform/Foundation/Coding/Base64.h"
#include "Platform/Foundation/Coding/CodingTree.h"
#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Foundation {

using detail::CodingFormat;
using detail::CodingValue;

namespace {

CodingValue& value(void* pointer)
{
    return *static_cast<CodingValue*>(pointer);
}

std::string iso8601Text(Date date)
{
    thread_local DateFormatter formatter = [] {
        DateFormatter f;
        f.setLocale(Locale("en_US_POSIX"));
        f.setTimeZone(TimeZone::utc());
        f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssXXXXX");
        return f;
    }();
    return formatter.string(date);
}

// The document's key for a key the type encodes, as the key strategy makes it (JSON only).
std::string convertedKey(const Encoder::Document& document, const Encoder& encoder, std::string_view key)
{
    if (document.format != CodingFormat::json)
        return std::string(key);
    switch (document.keyStrategy.kind()) {
    case JSONEncoder::KeyEncodingStrategy::Kind::useDefaultKeys:
        break;
    case JSONEncoder::KeyEncodingStrategy::Kind::convertToSnakeCase:
        return JSONEncoder::KeyEncodingStrategy::snakeCaseConverted(key);
    case JSONEncoder::KeyEncodingStrategy::Kind::custom: {
        auto keyPath = encoder.codingPath();
        keyPath.emplace_back(key);
        return document.keyStrategy.customConvert()(keyPath);
    }
    }
    return std::string(key);
}

} // namespace

// One step: a member by its key in the document (and, when the key strategy changed it, the key as
// the type gave it, for the coding path), or an element by its index.
struct Encoder::Position {
    std::shared_ptr<const Position> parent;
    bool isElement = false;
    std::size_t index = 0;
    std::string key;
    std::string typeKey;
    // A member's node, found without walking from the root while the document's generation is
    // the one it was made in: map entries stay where they are until a container holding them is
    // replaced, which moves the generation on. Elements are found through their parent, since an
    // array moves its elements as it grows.
    CodingValue* member = nullptr;
    std::uint64_t generation = 0;
};

Encoder::Encoder(
    std::shared_ptr<Document> document, std::vector<Step> steps, std::vector<std::string> codingPath)
    : m_document(std::move(document))
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto position = std::make_shared<Position>();
        position->parent = std::move(m_position);
        if (auto* key = std::get_if<std::string>(&steps[i])) {
            position->key = *key;
            if (i < codingPath.size() && codingPath[i] != *key)
                position->typeKey = codingPath[i];
        } else {
            position->isElement = true;
            position->index = std::get<std::size_t>(steps[i]);
        }
        m_position = std::move(position);
    }
}

Encoder::Encoder(std::shared_ptr<Document> document, std::shared_ptr<const Position> position)
    : m_document(std::move(document))
    , m_position(std::move(position))
{ }

const CodingUserInfo& Encoder::userInfo() const noexcept
{
    return m_document->userInfo;
}

const std::vector<std::string>& Encoder::codingPath() const
{
    if (!m_codingPath) {
        std::vector<std::string> path;
        for (const Position* position = m_position.get(); position; position = position->parent.get()) {
            if (position->isElement)
                path.push_back("Index " + std::to_string(position->index));
            else
                path.push_back(position->typeKey.empty() ? position->key : position->typeKey);
        }
        std::reverse(path.begin(), path.end());
        m_codingPath = std::move(path);
    }
    return *m_codingPath;
}

void* Encoder::nodeAt(Document& document, const Position* position)
{
    if (!position)
        return &document.root;
    if (position->member && position->generation == document.generation)
        return position->member;
    CodingValue& parent = value(nodeAt(document, position->parent.get()));
    if (position->isElement)
        return &std::get<CodingValue::Array>(parent.value)[position->index];
    return &std::get<CodingValue::Object>(parent.value).find(position->key)->second;
}

void* Encoder::node() const
{
    return nodeAt(*m_document, m_position.get());
}

// Members found through a cached node (Position) rely on arrays moving their elements, maps and all,
// rather than copying them, as they grow.
static_assert(std::is_nothrow_move_constructible_v<CodingValue>);

namespace {

bool isContainer(const CodingValue& node)
{
    return std::holds_alternative<CodingValue::Object>(node.value)
        || std::holds_alternative<CodingValue::Array>(node.value);
}

// Gives the node a new value; a container it held takes its entries along, so positions into
// them are found afresh.
template<class T> void store(Encoder::Document& document, CodingValue& node, T&& newValue)
{
    if (isContainer(node))
        ++document.generation;
    node.value = std::forward<T>(newValue);
}

} // namespace

void Encoder::encodeNil()
{
    if (m_document->format == CodingFormat::propertyList)
        store(*m_document, value(node()), std::string("$null"));
    else
        store(*m_document, value(node()), nullptr);
}

void Encoder::encodeBool(bool flag)
{
    store(*m_document, value(node()), flag);
}

void Encoder::encodeInt64(std::int64_t number)
{
    store(*m_document, value(node()), number);
}

void Encoder::encodeUInt64(std::uint64_t number)
{
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        store(*m_document, value(node()), static_cast<std::int64_t>(number));
        return;
    }
    if (m_document->format == CodingFormat::propertyList)
        throw EncodingError(EncodingError::Kind::invalidValue, codingPath(),
            "Unable to encode " + std::to_string(number) + " in a property list.");
    store(*m_document, value(node()), number);
}

void Encoder::encodeDouble(double number)
{
    if (m_document->format == CodingFormat::json && !std::isfinite(number))
        throw EncodingError(EncodingError::Kind::invalidValue, codingPath(),
            "Unable to encode " + std::to_string(number) + " directly in JSON.");
    store(*m_document, value(node()), number);
}

void Encoder::encodeString(const std::string& text)
{
    store(*m_document, value(node()), text);
}

void Encoder::encodeDate(Date date)
{
    if (m_document->format == CodingFormat::propertyList) {
        store(*m_document, value(node()), date);
        return;
    }
    const auto& strategy = m_document->dateStrategy;
    switch (strategy.kind()) {
    case JSONEncoder::DateEncodingStrategy::Kind::deferredToDate:
        encodeDouble(date.timeIntervalSinceReferenceDate());
        return;
    case JSONEncoder::DateEncodingStrategy::Kind::secondsSince1970:
        encodeDouble(date.timeIntervalSince1970());
        return;
    case JSONEncoder::DateEncodingStrategy::Kind::millisecondsSince1970:
        encodeDouble(date.timeIntervalSince1970() * 1000.0);
        return;
    case JSONEncoder::DateEncodingStrategy::Kind::iso8601:
        encodeString(iso8601Text(date));
        return;
    case JSONEncoder::DateEncodingStrategy::Kind::custom:
        strategy.customEncode()(date, *this);
        return;
    }
}

void Encoder::encodeData(const Data& data)
{
    if (m_document->format == CodingFormat::propertyList)
        store(*m_document, value(node()), data);
    else
        store(*m_document, value(node()), base64EncodedString(data));
}

namespace {

// The node as an object, made one when it is another kind of value.
CodingValue::Object& asObject(Encoder::Document& document, CodingValue& node)
{
    if (!std::holds_alternative<CodingValue::Object>(node.value))
        store(document, node, CodingValue::Object());
    return std::get<CodingValue::Object>(node.value);
}

CodingValue::Array& asArray(Encoder::Document& document, CodingValue& node)
{
    if (!std::holds_alternative<CodingValue::Array>(node.value))
        store(document, node, CodingValue::Array());
    return std::get<CodingValue::Array>(node.value);
}

} // namespace

void Encoder::beginObject()
{
    asObject(*m_document, value(node()));
}

Encoder Encoder::member(std::string_view key)
{
    auto& object = asObject(*m_document, value(node()));
    auto position = std::make_shared<Position>();
    position->parent = m_position;
    position->key = convertedKey(*m_document, *this, key);
    if (position->key != key)
        position->typeKey = std::string(key);
    // The member exists from now on, null until encoded.
    position->member = &object.try_emplace(position->key).first->second;
    position->generation = m_document->generation;
    return Encoder(m_document, std::move(position));
}

void Encoder::beginArray()
{
    asArray(*m_document, value(node()));
}

Encoder Encoder::appended()
{
    auto& array = asArray(*m_document, value(node()));
    auto position = std::make_shared<Position>();
    position->parent = m_position;
    position->isElement = true;
    position->index = array.size();
    array.emplace_back();
    return Encoder(m_document, std::move(position));
}

} // namespace Foundation
