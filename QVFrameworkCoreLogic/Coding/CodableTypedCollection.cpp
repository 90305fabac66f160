/*
 * Writes and reads list items that carry a type name beside their value. When writing, an item is
 * named by the first encoder that claims its type and becomes an object with "type" and "data".
 * When reading, the table from name to decoder reaches each item through the decoder's user info,
 * because an item's decode receives a Foundation::Decoder and no list of types.
 */
#include "QVFrameworkCoreLogic/Coding/CodableTypedCollection.h"

#include <any>

namespace QVFrameworkCoreLogic {

const char* CodableTypedCollection::Errors::what() const noexcept
{
    switch (m_case) {
    case noTypes:
        return "CodableTypedCollection.Errors.noTypes";
    case unknownType:
        return "CodableTypedCollection.Errors.unknownType";
    case userInfoKeyNotAvailable:
        return "CodableTypedCollection.Errors.userInfoKeyNotAvailable";
    }
    return "CodableTypedCollection.Errors";
}

const std::optional<Foundation::CodingUserInfoKey>& CodableTypedCollection::userInfoKey()
{
    static const std::optional<Foundation::CodingUserInfoKey> key
        = Foundation::CodingUserInfoKey::fromRawValue("decoders");
    return key;
}

std::string CodableTypedCollection::typeName(
    const AnyCodable& item, const std::optional<TypedEncoders>& types)
{
    // A missing list, null entries and a type that no encoder claims all lead to the item's own
    // type name.
    if (types) {
        for (const auto& encoder : *types)
            if (encoder && encoder->isType(item.type()))
                return encoder->typeName();
    }
    return item.typeName();
}

CodableTypedCollection::DecoderTable CodableTypedCollection::decoderTable(const TypedDecoders& types)
{
    DecoderTable table;
    for (const auto& decoder : types) {
        if (!decoder)
            continue;
        for (const auto& name : decoder->typeNames())
            table.emplace(name, decoder); // a name already listed keeps its first decoder
    }
    return table;
}

void CodableTypedCollection::ItemWrapper::encode(Foundation::Encoder& encoder) const
{
    encoder.beginObject();
    encoder.encode("type", type);
    Foundation::Encoder nested = encoder.member("data");
    data.encode(nested);
}

CodableTypedCollection::ItemWrapper CodableTypedCollection::ItemWrapper::decode(
    const Foundation::Decoder& decoder)
{
    (void)decoder.allKeys(); // the item must be a keyed container before anything else is asked
    const auto& key = userInfoKey();
    if (!key)
        throw Errors(Errors::userInfoKeyNotAvailable);
    auto entry = decoder.userInfo().find(*key);
    if (entry == decoder.userInfo().end())
        throw Errors(Errors::noTypes);
    // The pointer form of any_cast gives null instead of throwing, so an entry of another type
    // under this key ends as noTypes.
    const auto* table = std::any_cast<DecoderTable>(&entry->second);
    if (!table)
        throw Errors(Errors::noTypes);
    std::string type = decoder.decode<std::string>("type");
    // The name is looked up before "data" is read: an unlisted name throws, and the item is not
    // skipped.
    auto found = table->find(type);
    if (found == table->end())
        throw Errors(Errors::unknownType);
    AnyCodable value = found->second->decode(decoder.member("data"));
    return ItemWrapper { std::move(type), std::move(value) };
}

} // namespace QVFrameworkCoreLogic
