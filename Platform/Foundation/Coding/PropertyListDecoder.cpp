/*
 * Turns property-list bytes into a Decoder in two steps. read parses the bytes under the caller's
 * limits and reports a parse failure as a DecodingError; root converts the resulting tree to the
 * coding tree that Decoder walks. A caller that already has a tree starts at root.
 */
#include "Platform/Foundation/Coding/PropertyListDecoder.h"

#include "Platform/Foundation/Coding/CodingTree.h"
#include "Platform/Foundation/Runtime/Error.h"

namespace Foundation {

using detail::CodingValue;

namespace {

// Copies the whole tree, recursing once per nesting level, so the Decoder does not depend on the
// caller's tree.
CodingValue codingTree(const PropertyList& value)
{
    switch (value.kind()) {
    case PropertyList::Kind::dictionary: {
        CodingValue::Object object;
        for (const auto& [key, entry] : *value.dictionary())
            object.emplace(key, codingTree(entry));
        return { std::move(object) };
    }
    case PropertyList::Kind::array: {
        CodingValue::Array array;
        array.reserve(value.array()->size());
        for (const auto& item : *value.array())
            array.push_back(codingTree(item));
        return { std::move(array) };
    }
    case PropertyList::Kind::string:
        return { *value.string() };
    case PropertyList::Kind::integer:
        return { *value.integer() };
    case PropertyList::Kind::real:
        return { *value.real() };
    case PropertyList::Kind::boolean:
        return { *value.boolean() };
    case PropertyList::Kind::date:
        return { *value.date() };
    case PropertyList::Kind::data:
        return { *value.data() };
    case PropertyList::Kind::uid:
        // The coding tree receives a UID as a plain integer; that it was a reference is lost here.
        return { static_cast<std::int64_t>(value.uid()->value) };
    }
    return {};
}

} // namespace

PropertyList PropertyListDecoder::read(std::span<const std::uint8_t> data) const
{
    try {
        return PropertyListSerialization::propertyList(data, limits);
    } catch (const Error& error) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
            "The given data was not a valid property list. " + error.localizedDescription());
    }
}

Decoder PropertyListDecoder::root(const PropertyList& tree) const
{
    auto document = std::make_shared<Decoder::Document>();
    document->root = codingTree(tree);
    document->format = detail::CodingFormat::propertyList;
    document->userInfo = userInfo;
    // The address is taken before the pointer is moved away. Moving a shared_ptr leaves the
    // Document where it is, so node stays valid as long as the Decoder's document lives.
    const CodingValue* node = &document->root;
    return Decoder(std::move(document), node, {});
}

} // namespace Foundation
