/*
 * Builds an in-memory tree of values for a JSON document or a property list, one position at a
 * time. An Encoder holds the shared document and the steps from its root to its own position;
 * beginning objects and arrays shapes the tree, and encoding fills the value at the position. The
 * steps are walked again on each access, so containers may grow while child Encoders are in use,
 * but an ancestor must not be replaced by another kind of value. The document's format decides how
 * nulls, dates, data and extreme numbers are stored.
 */
#include "Platform/Foundation/Encoder.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/CodingTree.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

#include <cmath>
#include <limits>

namespace Foundation {

using detail::CodingFormat;
using detail::CodingValue;

namespace {

// The cast holds only for pointers that come from node(), which the header types as void*.
CodingValue& value(void* pointer)
{
    return *static_cast<CodingValue*>(pointer);
}

std::string iso8601Text(Date date)
{
    // Built on a thread's first date and then reused by that thread alone. The fixed locale and
    // UTC keep the text independent of the user's settings.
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
std::string convertedKey(
    const Encoder::Document& document, const std::vector<std::string>& path, std::string_view key)
{
    if (document.format != CodingFormat::json)
        return std::string(key);
    switch (document.keyStrategy.kind()) {
    case JSONEncoder::KeyEncodingStrategy::Kind::useDefaultKeys:
        break;
    case JSONEncoder::KeyEncodingStrategy::Kind::convertToSnakeCase:
        return JSONEncoder::KeyEncodingStrategy::snakeCaseConverted(key);
    case JSONEncoder::KeyEncodingStrategy::Kind::custom: {
        // The strategy gets the whole path with this key last, in the types' own names, not the
        // converted ones. For member b in the first element of a, below a root with an empty path,
        // that is a, Index 0, b.
        auto keyPath = path;
        keyPath.emplace_back(key);
        return document.keyStrategy.customConvert()(keyPath);
    }
    }
    return std::string(key);
}

} // namespace

Encoder::Encoder(
    std::shared_ptr<Document> document, std::vector<Step> steps, std::vector<std::string> codingPath)
    : m_document(std::move(document))
    , m_steps(std::move(steps))
    , m_codingPath(std::move(codingPath))
{ }

const CodingUserInfo& Encoder::userInfo() const noexcept
{
    return m_document->userInfo;
}

// Each step must already exist: member and appended create the entry before handing out its
// Encoder, so the result of find is used unchecked. Without steps this is the root. Use the
// pointer at once, since a growing array may move its elements.
void* Encoder::node() const
{
    CodingValue* current = &m_document->root;
    for (const auto& step : m_steps) {
        if (auto* key = std::get_if<std::string>(&step)) {
            auto& object = std::get<CodingValue::Object>(current->value);
            current = &object.find(*key)->second;
        } else {
            current = &std::get<CodingValue::Array>(current->value)[std::get<std::size_t>(step)];
        }
    }
    return current;
}

void Encoder::encodeNil()
{
    // A property list has no null, so this string takes its place.
    if (m_document->format == CodingFormat::propertyList)
        value(node()).value = std::string("$null");
    else
        value(node()).value = nullptr;
}

void Encoder::encodeBool(bool flag)
{
    value(node()).value = flag;
}

void Encoder::encodeInt64(std::int64_t number)
{
    value(node()).value = number;
}

void Encoder::encodeUInt64(std::uint64_t number)
{
    // What fits a signed 64-bit integer is stored as signed. 9223372036854775807 is the last such
    // number; 9223372036854775808 stays unsigned in JSON and throws in a property list.
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        value(node()).value = static_cast<std::int64_t>(number);
        return;
    }
    if (m_document->format == CodingFormat::propertyList)
        throw EncodingError(EncodingError::Kind::invalidValue, m_codingPath,
            "Unable to encode " + std::to_string(number) + " in a property list.");
    value(node()).value = number;
}

void Encoder::encodeDouble(double number)
{
    if (m_document->format == CodingFormat::json && !std::isfinite(number))
        throw EncodingError(EncodingError::Kind::invalidValue, m_codingPath,
            "Unable to encode " + std::to_string(number) + " directly in JSON.");
    value(node()).value = number;
}

void Encoder::encodeString(const std::string& text)
{
    value(node()).value = text;
}

void Encoder::encodeDate(Date date)
{
    if (m_document->format == CodingFormat::propertyList) {
        value(node()).value = date;
        return;
    }
    const auto& strategy = m_document->dateStrategy;
    switch (strategy.kind()) {
    case JSONEncoder::DateEncodingStrategy::Kind::deferredToDate:
        // Going through encodeDouble applies its check for non-finite numbers to dates too.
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
        // The closure writes through this same Encoder, so its value lands at the date's own
        // position.
        strategy.customEncode()(date, *this);
        return;
    }
}

void Encoder::encodeData(const Data& data)
{
    if (m_document->format == CodingFormat::propertyList)
        value(node()).value = data;
    else
        value(node()).value = base64EncodedString(data);
}

void Encoder::beginObject()
{
    // An existing object is kept, so repeated member calls add to it; a value of another kind is
    // dropped.
    CodingValue& current = value(node());
    if (!std::holds_alternative<CodingValue::Object>(current.value))
        current.value = CodingValue::Object();
}

Encoder Encoder::member(std::string_view key)
{
    beginObject();
    // Two keys that convert to the same document key share one member, as try_emplace keeps what
    // is there.
    std::string documentKey = convertedKey(*m_document, m_codingPath, key);
    // The member exists from now on, null until encoded.
    std::get<CodingValue::Object>(value(node()).value).try_emplace(documentKey);
    // The steps take the converted key, which node() looks up; the coding path takes the type's
    // own key, for errors and custom key strategies.
    auto steps = m_steps;
    steps.emplace_back(std::move(documentKey));
    auto path = m_codingPath;
    path.emplace_back(key);
    return Encoder(m_document, std::move(steps), std::move(path));
}

void Encoder::beginArray()
{
    CodingValue& current = value(node());
    if (!std::holds_alternative<CodingValue::Array>(current.value))
        current.value = CodingValue::Array();
}

Encoder Encoder::appended()
{
    beginArray();
    auto& array = std::get<CodingValue::Array>(value(node()).value);
    // Taken before the append, so it is the new element's index: in an array of two, the step is 2
    // and the path ends in "Index 2".
    std::size_t index = array.size();
    array.emplace_back();
    auto steps = m_steps;
    steps.emplace_back(index);
    auto path = m_codingPath;
    path.push_back("Index " + std::to_string(index));
    return Encoder(m_document, std::move(steps), std::move(path));
}

} // namespace Foundation
