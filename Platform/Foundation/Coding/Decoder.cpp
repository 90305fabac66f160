/*
 * Reads typed values from an already parsed tree. A Decoder joins the shared document, a pointer
 * to one node and the path that led there; member and element step down to new Decoders, while the
 * decode methods convert the current node or throw a DecodingError carrying the path. The
 * document's format decides how null, dates, data and keys are read: property lists hold dates and
 * data natively, while JSON goes through the strategies and Base64.
 */
#include "Platform/Foundation/Coding/Decoder.h"

#include "Platform/Foundation/Coding/Base64.h"
#include "Platform/Foundation/Coding/CodingTree.h"
#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Text/Locale.h"

#include <cmath>
#include <limits>

namespace Foundation {

using detail::CodingFormat;
using detail::CodingValue;

namespace {

// The cast is unchecked, so a Decoder's node must point to a CodingValue.
const CodingValue& value(const void* pointer)
{
    return *static_cast<const CodingValue*>(pointer);
}

const char* typeName(const CodingValue& node)
{
    // The numbers follow the order of alternatives in CodingValue::Storage; reordering those
    // without changing the cases would mislabel errors with no complaint from the compiler.
    switch (node.value.index()) {
    case 0:
        return "null";
    case 1:
        return "a Boolean";
    case 2:
    case 3:
    case 4:
        return "a number";
    case 5:
        return "a string";
    case 6:
        return "data";
    case 7:
        return "a date";
    case 8:
        return "an array";
    case 9:
        return "a dictionary";
    }
    return "an unknown value";
}

bool isNull(const CodingValue& node, CodingFormat format)
{
    // In a property list the string "$null" stands for null, and a node holding nullptr does not
    // count as one. In JSON it is the other way round.
    if (format == CodingFormat::propertyList) {
        auto* text = std::get_if<std::string>(&node.value);
        return text && *text == "$null";
    }
    return std::holds_alternative<std::nullptr_t>(node.value);
}

std::string numberText(const CodingValue& node)
{
    if (auto* i = std::get_if<std::int64_t>(&node.value))
        return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&node.value))
        return std::to_string(*u);
    if (auto* d = std::get_if<double>(&node.value)) {
        char buffer[32];
        // 17 significant digits tell any two doubles apart, so 0.1 appears as 0.10000000000000001.
        // The longest result, with sign and three-digit exponent, is 24 characters and fits the
        // buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        return buffer;
    }
    return "?";
}

std::optional<Date> iso8601Date(const std::string& text)
{
    // The platform's ISO 8601 form: date, "T", time, and a "Z" or numeric zone.
    thread_local DateFormatter formatter = [] {
        DateFormatter f;
        f.setLocale(Locale("en_US_POSIX"));
        f.setTimeZone(TimeZone::utc());
        f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssXXXXX");
        return f;
    }();
    return formatter.date(text);
}

} // namespace

// The base class is initialised first, so it copies the text before the last member moves it away;
// what() and the stored description are therefore equal.
DecodingError::DecodingError(Kind kind, std::vector<std::string> codingPath, std::string debugDescription)
    : std::runtime_error(debugDescription)
    , m_kind(kind)
    , m_codingPath(std::move(codingPath))
    , m_debugDescription(std::move(debugDescription))
{ }

Decoder::Decoder(
    std::shared_ptr<const Document> document, const void* node, std::vector<std::string> codingPath)
    : m_document(std::move(document))
    , m_node(node)
    , m_codingPath(std::move(codingPath))
{ }

const CodingUserInfo& Decoder::userInfo() const noexcept
{
    return m_document->userInfo;
}

// Never returns. Decode methods end in this call with no return statement after it.
void Decoder::fail(DecodingError::Kind kind, std::string debugDescription) const
{
    throw DecodingError(kind, m_codingPath, std::move(debugDescription));
}

namespace {

[[noreturn]] void mismatch(const Decoder& decoder, const CodingValue& node, bool null, const char* expected)
{
    // Null is reported as a missing value, not a wrong type, so callers can tell the two apart by
    // kind.
    if (null)
        decoder.fail(
            DecodingError::Kind::valueNotFound, std::string("Expected ") + expected + " but found null.");
    decoder.fail(DecodingError::Kind::typeMismatch,
        std::string("Expected to decode ") + expected + " but found " + typeName(node) + " instead.");
}

} // namespace

bool Decoder::decodeNil() const
{
    return isNull(value(m_node), m_document->format);
}

bool Decoder::decodeBool() const
{
    const CodingValue& node = value(m_node);
    // Numbers are not converted: 1 is a type mismatch here, not true.
    if (auto* flag = std::get_if<bool>(&node.value))
        return *flag;
    mismatch(*this, node, decodeNil(), "a Boolean");
}

std::int64_t Decoder::decodeInt64() const
{
    const CodingValue& node = value(m_node);
    if (auto* i = std::get_if<std::int64_t>(&node.value))
        return *i;
    if (auto* u = std::get_if<std::uint64_t>(&node.value)) {
        // A larger value falls through to the failure at the end: it is a number, so it counts as
        // corrupted data and not as a type mismatch.
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*u);
    } else if (auto* d = std::get_if<double>(&node.value)) {
        // 3.0 is accepted and 3.5 is not. The upper bound is exclusive because 2^63 is a double
        // but no int64, while -2^63 is both; NaN fails the first comparison and infinities the
        // bounds.
        if (std::trunc(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    } else {
        mismatch(*this, node, decodeNil(), "an integer");
    }
    fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number <" + numberText(node) + "> does not fit.");
}

std::uint64_t Decoder::decodeUInt64() const
{
    const CodingValue& node = value(m_node);
    if (auto* u = std::get_if<std::uint64_t>(&node.value))
        return *u;
    if (auto* i = std::get_if<std::int64_t>(&node.value)) {
        // Negative numbers fall through to the error about a number that does not fit.
        if (*i >= 0)
            return static_cast<std::uint64_t>(*i);
    } else if (auto* d = std::get_if<double>(&node.value)) {
        // The bound is 2^64, exclusive for the same reason as in decodeInt64.
        if (std::trunc(*d) == *d && *d >= 0 && *d < 18446744073709551616.0)
            return static_cast<std::uint64_t>(*d);
    } else {
        mismatch(*this, node, decodeNil(), "an integer");
    }
    fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number <" + numberText(node) + "> does not fit.");
}

double Decoder::decodeDouble() const
{
    const CodingValue& node = value(m_node);
    if (auto* d = std::get_if<double>(&node.value))
        return *d;
    // Integers beyond 2^53 may be rounded without an error: 9007199254740993 becomes
    // 9007199254740992.
    if (auto* i = std::get_if<std::int64_t>(&node.value))
        return static_cast<double>(*i);
    if (auto* u = std::get_if<std::uint64_t>(&node.value))
        return static_cast<double>(*u);
    mismatch(*this, node, decodeNil(), "a number");
}

std::string Decoder::decodeString() const
{
    const CodingValue& node = value(m_node);
    // The null test matters for property lists, where "$null" is held as a string but must be
    // reported as a missing value.
    if (auto* text = std::get_if<std::string>(&node.value); text && !decodeNil())
        return *text;
    mismatch(*this, node, decodeNil(), "a string");
}

Date Decoder::decodeDate() const
{
    // Property lists take only a native date and ignore the date strategy.
    if (m_document->format == CodingFormat::propertyList) {
        const CodingValue& node = value(m_node);
        if (auto* date = std::get_if<Date>(&node.value))
            return *date;
        mismatch(*this, node, decodeNil(), "a date");
    }
    const auto& strategy = m_document->dateStrategy;
    switch (strategy.kind()) {
    case JSONDecoder::DateDecodingStrategy::Kind::deferredToDate:
        return Date(decodeDouble());
    case JSONDecoder::DateDecodingStrategy::Kind::secondsSince1970:
        return Date::fromTimeIntervalSince1970(decodeDouble());
    case JSONDecoder::DateDecodingStrategy::Kind::millisecondsSince1970:
        // 1500 becomes 1.5 seconds.
        return Date::fromTimeIntervalSince1970(decodeDouble() / 1000.0);
    case JSONDecoder::DateDecodingStrategy::Kind::iso8601: {
        if (auto date = iso8601Date(decodeString()))
            return *date;
        fail(DecodingError::Kind::dataCorrupted, "Expected date string to be ISO8601-formatted.");
    }
    case JSONDecoder::DateDecodingStrategy::Kind::custom:
        // The closure gets this same decoder, so calling decodeDate on it would come straight back
        // here and recurse without end.
        return strategy.customDecode()(*this);
    }
    fail(DecodingError::Kind::dataCorrupted, "Unknown date decoding strategy.");
}

Data Decoder::decodeData() const
{
    const CodingValue& node = value(m_node);
    if (m_document->format == CodingFormat::propertyList) {
        if (auto* data = std::get_if<Data>(&node.value))
            return *data;
        mismatch(*this, node, decodeNil(), "data");
    }
    // A node that is no string throws from decodeString, so the error below concerns only text
    // that is not strict Base64. An empty string gives empty data.
    if (auto data = base64Decoded(decodeString()))
        return *data;
    fail(DecodingError::Kind::dataCorrupted, "Encountered Data is not valid Base64.");
}

namespace {

// The document's key as the key strategy presents it (JSON only).
std::string convertedKey(
    const Decoder::Document& document, const std::vector<std::string>& path, const std::string& key)
{
    if (document.format != CodingFormat::json)
        return key;
    switch (document.keyStrategy.kind()) {
    case JSONDecoder::KeyDecodingStrategy::Kind::useDefaultKeys:
        return key;
    case JSONDecoder::KeyDecodingStrategy::Kind::convertFromSnakeCase:
        return JSONDecoder::KeyDecodingStrategy::snakeCaseConverted(key);
    case JSONDecoder::KeyDecodingStrategy::Kind::custom: {
        // The closure sees the whole path: the parents as member and element recorded them, then
        // the document's own key last.
        auto keyPath = path;
        keyPath.push_back(key);
        return document.keyStrategy.customConvert()(keyPath);
    }
    }
    return key;
}

} // namespace

bool Decoder::contains(std::string_view key) const
{
    // A node that is no dictionary answers false here, whereas allKeys and member throw for it.
    auto* object = std::get_if<CodingValue::Object>(&value(m_node).value);
    if (!object)
        return false;
    // Conversion runs from the document's key to the caller's, so the map cannot be searched
    // directly and each lookup scans its entries.
    for (const auto& entry : *object)
        if (convertedKey(*m_document, m_codingPath, entry.first) == key)
            return true;
    return false;
}

std::vector<std::string> Decoder::allKeys() const
{
    const CodingValue& node = value(m_node);
    auto* object = std::get_if<CodingValue::Object>(&node.value);
    if (!object)
        mismatch(*this, node, decodeNil(), "a dictionary");
    std::vector<std::string> keys;
    keys.reserve(object->size());
    // Two document keys may convert to the same text, which then appears twice; member takes the
    // first of them in sorted order.
    for (const auto& entry : *object)
        keys.push_back(convertedKey(*m_document, m_codingPath, entry.first));
    return keys;
}

Decoder Decoder::member(std::string_view key) const
{
    const CodingValue& node = value(m_node);
    auto* object = std::get_if<CodingValue::Object>(&node.value);
    if (!object)
        mismatch(*this, node, decodeNil(), "a dictionary");
    for (const auto& [name, member] : *object) {
        if (convertedKey(*m_document, m_codingPath, name) == key) {
            auto path = m_codingPath;
            // The path records the key the caller asked for, not the document's spelling.
            path.emplace_back(key);
            // The child points into the tree, and its share of the document keeps that tree alive
            // even after the parent decoder is gone.
            return Decoder(m_document, &member, std::move(path));
        }
    }
    fail(DecodingError::Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
}

std::size_t Decoder::count() const
{
    const CodingValue& node = value(m_node);
    auto* array = std::get_if<CodingValue::Array>(&node.value);
    if (!array)
        mismatch(*this, node, decodeNil(), "an array");
    return array->size();
}

Decoder Decoder::element(std::size_t index) const
{
    const CodingValue& node = value(m_node);
    auto* array = std::get_if<CodingValue::Array>(&node.value);
    if (!array)
        mismatch(*this, node, decodeNil(), "an array");
    // An index equal to the size is already past the end, so an empty array fails at 0.
    if (index >= array->size())
        fail(DecodingError::Kind::valueNotFound, "Unkeyed container is at end.");
    auto path = m_codingPath;
    // Indices count from zero, so the first element appears in error paths as "Index 0".
    path.push_back("Index " + std::to_string(index));
    return Decoder(m_document, &(*array)[index], std::move(path));
}

} // namespace Foundation
