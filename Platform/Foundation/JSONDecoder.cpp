/*
 * Reads JSON into typed values through light cursors over one parsed tree. JSONDecoder::root
 * parses the bytes and stores the tree with the date and key strategies in a shared Document; the
 * Decoder it returns points at the tree's top node. member and element step down to a child,
 * sharing the Document and extending the coding path, and the decode methods check the node's kind
 * before converting it. A failed check throws a DecodingError carrying the path to that node.
 */
#include "Platform/Foundation/JSONDecoder.h"

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Foundation {

using Json = nlohmann::json;

// Shared by every Decoder made from one root call, so a child stays usable after its parent is
// gone.
struct Decoder::Document {
    // Decoders hold raw addresses into this tree, so it must not change once root has handed it
    // out.
    Json root;
    JSONDecoder::DateDecodingStrategy dateStrategy;
    JSONDecoder::KeyDecodingStrategy keyStrategy;
};

namespace {

// The cast is right only for the address of a Json, which is what root, member and element pass
// on.
const Json& node(const void* pointer)
{
    return *static_cast<const Json*>(pointer);
}

const char* typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a Boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "a dictionary";
    default:
        return "an unknown value";
    }
}

std::optional<Date> iso8601Date(const std::string& text)
{
    // The platform's ISO 8601 form: date, "T", time, and a "Z" or numeric zone.
    thread_local DateFormatter formatter = [] {
        // Built once per thread, on that thread's first ISO 8601 date, and then reused.
        DateFormatter f;
        f.setLocale(Locale("en_US_POSIX"));
        f.setTimeZone(TimeZone::utc());
        f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssXXXXX");
        return f;
    }();
    return formatter.date(text);
}

} // namespace

// The base class is initialised first, so it copies the text before the last member takes it by
// move.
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

// Does not return: the decode methods rely on the throw instead of returning a value after the
// call.
void Decoder::fail(DecodingError::Kind kind, std::string debugDescription) const
{
    throw DecodingError(kind, m_codingPath, std::move(debugDescription));
}

namespace {

[[noreturn]] void mismatch(const Decoder& decoder, const Json& value, const char* expected)
{
    // Null gets its own kind, so a caller can tell a missing value from one of the wrong type.
    if (value.is_null())
        decoder.fail(
            DecodingError::Kind::valueNotFound, std::string("Expected ") + expected + " but found null.");
    decoder.fail(DecodingError::Kind::typeMismatch,
        std::string("Expected to decode ") + expected + " but found " + typeName(value) + " instead.");
}

} // namespace

bool Decoder::decodeNil() const
{
    return node(m_node).is_null();
}

bool Decoder::decodeBool() const
{
    const Json& value = node(m_node);
    if (!value.is_boolean())
        mismatch(*this, value, "a Boolean");
    return value.get<bool>();
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 is
// dataCorrupted and "3" is typeMismatch.
std::int64_t Decoder::decodeInt64() const
{
    const Json& value = node(m_node);
    // The parser stores 5 as unsigned and -5 as signed, and is_number_integer is true for both,
    // hence the second test.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // The upper bound is exclusive because 2^63 is a double but not an int64, and casting it
        // would be undefined. NaN fails the first comparison.
        if (std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
    } else {
        mismatch(*this, value, "an integer");
    }
    fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number <" + value.dump() + "> does not fit.");
}

std::uint64_t Decoder::decodeUInt64() const
{
    const Json& value = node(m_node);
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (std::trunc(d) == d && d >= 0 && d < 18446744073709551616.0)
            return static_cast<std::uint64_t>(d);
    } else if (!value.is_number_integer()) {
        // A negative integer such as -5 skips this and reaches the dataCorrupted error below: it
        // is a number, only out of range.
        mismatch(*this, value, "an integer");
    }
    fail(DecodingError::Kind::dataCorrupted, "Parsed JSON number <" + value.dump() + "> does not fit.");
}

double Decoder::decodeDouble() const
{
    const Json& value = node(m_node);
    if (!value.is_number())
        mismatch(*this, value, "a number");
    // Integers convert too; beyond 2^53 they may be rounded.
    return value.get<double>();
}

std::string Decoder::decodeString() const
{
    const Json& value = node(m_node);
    if (!value.is_string())
        mismatch(*this, value, "a string");
    return value.get<std::string>();
}

Date Decoder::decodeDate() const
{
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
        // A null or a number already throws inside decodeString; only a string the formatter
        // rejects reaches the error below.
        if (auto date = iso8601Date(decodeString()))
            return *date;
        fail(DecodingError::Kind::dataCorrupted, "Expected date string to be ISO8601-formatted.");
    }
    case JSONDecoder::DateDecodingStrategy::Kind::custom:
        // The custom function gets this same decoder, so it may read the node in whatever form it
        // expects.
        return strategy.customDecode()(*this);
    }
    fail(DecodingError::Kind::dataCorrupted, "Unknown date decoding strategy.");
}

namespace {

// The document's key as the key strategy presents it.
std::string convertedKey(
    const Decoder::Document& document, const std::vector<std::string>& path, const std::string& key)
{
    switch (document.keyStrategy.kind()) {
    case JSONDecoder::KeyDecodingStrategy::Kind::useDefaultKeys:
        return key;
    case JSONDecoder::KeyDecodingStrategy::Kind::convertFromSnakeCase:
        return JSONDecoder::KeyDecodingStrategy::snakeCaseConverted(key);
    case JSONDecoder::KeyDecodingStrategy::Kind::custom: {
        // The function sees the whole path with the raw key last, for example {"user",
        // "first_name"}. The earlier entries are the keys as callers asked for them, or "Index 0"
        // for array elements.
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
    const Json& value = node(m_node);
    // Unlike allKeys and member, a node that is no dictionary gives false here instead of an
    // error.
    if (!value.is_object())
        return false;
    for (auto& [name, member] : value.items()) {
        (void)member;
        // Compares the converted name: with snake case conversion, "first_name" in the document is
        // found as "firstName". A member whose value is null counts as present.
        if (convertedKey(*m_document, m_codingPath, name) == key)
            return true;
    }
    return false;
}

std::vector<std::string> Decoder::allKeys() const
{
    const Json& value = node(m_node);
    if (!value.is_object())
        mismatch(*this, value, "a dictionary");
    std::vector<std::string> keys;
    for (auto& [name, member] : value.items()) {
        (void)member;
        // Two document keys can convert to the same name, as "user_name" and "userName" do, and
        // the name is then listed twice.
        keys.push_back(convertedKey(*m_document, m_codingPath, name));
    }
    return keys;
}

Decoder Decoder::member(std::string_view key) const
{
    const Json& value = node(m_node);
    if (!value.is_object())
        mismatch(*this, value, "a dictionary");
    // Keys are converted one by one, so a lookup is linear. The first match wins, in the tree's
    // sorted order of raw keys: "userName" comes before "user_name".
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (convertedKey(*m_document, m_codingPath, it.key()) == key) {
            auto path = m_codingPath;
            path.emplace_back(key);
            return Decoder(m_document, &*it, std::move(path));
        }
    }
    fail(DecodingError::Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
}

std::size_t Decoder::count() const
{
    const Json& value = node(m_node);
    if (!value.is_array())
        mismatch(*this, value, "an array");
    return value.size();
}

Decoder Decoder::element(std::size_t index) const
{
    const Json& value = node(m_node);
    if (!value.is_array())
        mismatch(*this, value, "an array");
    // Needed before the indexing below, which does no bounds check on a const array.
    if (index >= value.size())
        fail(DecodingError::Kind::valueNotFound, "Unkeyed container is at end.");
    auto path = m_codingPath;
    path.push_back("Index " + std::to_string(index));
    return Decoder(m_document, &value[index], std::move(path));
}

// Underscores at either end are kept and only inner ones join words: "_first_name__" has the core
// "first_name" and gives "_firstName__".
std::string JSONDecoder::KeyDecodingStrategy::snakeCaseConverted(std::string_view key)
{
    std::size_t first = key.find_first_not_of('_');
    // Empty, or nothing but underscores: there is no word to convert.
    if (first == std::string_view::npos)
        return std::string(key);
    std::size_t last = key.find_last_not_of('_');
    std::string_view core = key.substr(first, last - first + 1);
    // A single word keeps its case, so "URL" stays "URL", whereas "my_URL" becomes "myUrl".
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
            // toupper and tolower are undefined for negative values, which a plain char can hold.
            auto c = static_cast<unsigned char>(word[i]);
            out.push_back(static_cast<char>(!firstWord && i == 0 ? std::toupper(c) : std::tolower(c)));
        }
        // Doubled underscores give an empty word that adds nothing: "a__b" becomes "aB".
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
    // The final false makes the parser return a discarded value instead of throwing its own
    // exception, so bad or empty input surfaces as a DecodingError. The strategies are copied, so
    // later changes to this JSONDecoder do not affect decoders already made.
    auto document = std::make_shared<Decoder::Document>(Decoder::Document {
        Json::parse(data.begin(), data.end(), nullptr, false), dateDecodingStrategy, keyDecodingStrategy });
    if (document->root.is_discarded())
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON.");
    // Taken before the move below empties the pointer; the tree itself stays where it is.
    const Json* root = &document->root;
    return Decoder(std::move(document), root, {});
}

} // namespace Foundation
