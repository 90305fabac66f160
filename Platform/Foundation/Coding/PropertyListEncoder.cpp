/*
 * Carries an encoded value from the Encoder's document to property-list bytes. root makes an
 * Encoder over an empty document, the caller encodes into it, finish converts the document's tree
 * and refuses a bare scalar at the top, and write serializes the result. finish must run after the
 * encoding, since it reads the document that the encoding filled.
 */
#include "Platform/Foundation/Coding/PropertyListEncoder.h"

#include "Platform/Foundation/Coding/CodingTree.h"
#include "Platform/Foundation/Runtime/Error.h"

namespace Foundation {

using detail::CodingValue;

namespace {

// Visits the variant and recurses into arrays and objects. The branches are chosen at compile
// time, so each alternative needs only the conversion that fits its type.
PropertyList propertyListTree(const CodingValue& value)
{
    return std::visit(
        [](const auto& v) -> PropertyList {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, CodingValue::Array>) {
                PropertyList::Array items;
                items.reserve(v.size());
                for (const auto& element : v)
                    items.push_back(propertyListTree(element));
                return items;
            } else if constexpr (std::is_same_v<V, CodingValue::Object>) {
                PropertyList::Dictionary entries;
                for (const auto& [key, member] : v)
                    entries.emplace(key, propertyListTree(member));
                return entries;
            } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
                // A member that nothing was encoded into, as nil.
                return "$null";
            } else if constexpr (std::is_same_v<V, std::uint64_t>) {
                // The encoder refuses unsigned values above the signed range.
                return static_cast<std::int64_t>(v);
            } else {
                // The remaining alternatives convert through PropertyList's implicit constructors;
                // a new alternative without such a constructor fails to compile here.
                return v;
            }
        },
        value.value);
}

// Null means that the value may stand at the top level; otherwise the result is the word for the
// error text.
const char* fragmentKind(const PropertyList& value)
{
    switch (value.kind()) {
    case PropertyList::Kind::integer:
    case PropertyList::Kind::real:
    case PropertyList::Kind::boolean:
        return "number";
    case PropertyList::Kind::string:
        return "string";
    case PropertyList::Kind::date:
        return "date";
    case PropertyList::Kind::data:
        return "data";
    case PropertyList::Kind::dictionary:
    case PropertyList::Kind::array:
    case PropertyList::Kind::uid:
        break;
    }
    return nullptr;
}

} // namespace

Encoder PropertyListEncoder::root() const
{
    auto document = std::make_shared<Encoder::Document>();
    document->format = detail::CodingFormat::propertyList;
    document->userInfo = userInfo;
    return Encoder(std::move(document), {}, {});
}

PropertyList PropertyListEncoder::finish(const Encoder& root) const
{
    PropertyList value = propertyListTree(root.m_document->root);
    // A top-level 5 gives "number" and is refused. A top-level nil has become the text "$null" by
    // now, so it is refused as a "string".
    if (const char* kind = fragmentKind(value))
        throw EncodingError(EncodingError::Kind::invalidValue, {},
            std::string("Top-level value encoded as ") + kind + " property list fragment.");
    return value;
}

Data PropertyListEncoder::write(const PropertyList& value) const
{
    try {
        return PropertyListSerialization::data(value, outputFormat);
    } catch (const Error& error) {
        throw EncodingError(EncodingError::Kind::invalidValue, {}, error.localizedDescription());
    }
}

} // namespace Foundation
