/*
 * Checks a list of mixed types stored as items of the form {"type": name, "data": value}. Encoding
 * takes the name from the first typed encoder that claims the value's type, or else from the type
 * itself. Decoding turns the given typed decoders into a table from name to decoder, puts it into
 * the user info of the caller's decoder, where the items look it up, and returns only the items of
 * the asked type. Names without a decoder and a table that never arrives raise the collection's
 * own errors, while those of the underlying coder pass through.
 */
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"
#include "QVFrameworkCoreLogic/Coding/CodableTypedCollection.h"
#include "QVFrameworkCoreLogic/Coding/TypedDecoder.h"
#include "QVFrameworkCoreLogic/Coding/TypedEncoder.h"

#include <any>
#include <gtest/gtest.h>

using namespace QVFrameworkCoreLogic;
using Foundation::Data;
using Foundation::JSONDecoder;
using Foundation::JSONEncoder;
using Errors = CodableTypedCollection::Errors;

namespace Pets {

// Dog and Cat share no key, so reading one as the other fails on a missing key and cannot succeed
// by accident.
struct Dog {
    std::string name;
    bool operator==(const Dog&) const = default;
    void encode(Foundation::Encoder& encoder) const { encoder.encode("name", name); }
    static Dog decode(const Foundation::Decoder& decoder) { return { decoder.decode<std::string>("name") }; }
};

struct Cat {
    std::int64_t lives = 9;
    bool operator==(const Cat&) const = default;
    void encode(Foundation::Encoder& encoder) const { encoder.encode("lives", lives); }
    static Cat decode(const Foundation::Decoder& decoder)
    {
        return { decoder.decode<std::int64_t>("lives") };
    }
};

} // namespace Pets

using Pets::Cat;
using Pets::Dog;

namespace {

// Hides the item type behind the common protocol, so that decoders of different types fit into one
// list.
template<class T> std::shared_ptr<const TypedDecoderProtocol> decoderFor(TypedDecoder<T> decoder = {})
{
    return std::make_shared<TypedDecoder<T>>(std::move(decoder));
}

// Gives the case of the collection error that the call throws. Exceptions of other types are not
// caught and fail the test by themselves.
Errors::Case failure(const std::function<void()>& decodeSomething)
{
    try {
        decodeSomething();
    } catch (const Errors& error) {
        return error.case_();
    }
    ADD_FAILURE() << "no CodableTypedCollection error";
    // Only a value to return: the failure recorded above fails the test even where the caller
    // expects noTypes.
    return Errors::noTypes;
}

// A decoder type whose user info never reaches the values it decodes.
struct ForgetfulDecoder {
    // The table is put in here, but decode starts a fresh JSONDecoder each time, so the items find
    // none.
    Foundation::CodingUserInfo userInfo;
    template<class T> T decode(const Data& bytes) const { return JSONDecoder().decode<T>(bytes); }
};

std::string json(const Data& data)
{
    return std::string(Foundation::stringView(data));
}

} // namespace

TEST(CodableTypedCollection, NamesEachItemByItsTypeOrByTheFirstEncoderThatClaimsIt)
{
    // Without typed encoders the names are the bare type names: "Dog" has no Pets namespace, and a
    // std::string is called "string".
    std::vector<AnyCodable> items { Dog { "Rex" }, Cat { 7 }, std::string("note") };
    EXPECT_EQ(json(CodableTypedCollection::encode(items, std::nullopt, JSONEncoder())),
        R"([{"data":{"name":"Rex"},"type":"Dog"},{"data":{"lives":7},"type":"Cat"},)"
        R"({"data":"note","type":"string"}])");

    // Both encoders claim Dog and the first one names it; no encoder claims Cat, which falls back
    // to its type name.
    CodableTypedCollection::TypedEncoders types {
        std::make_shared<TypedEncoder<Dog>>(TypedEncoder<Dog>::withName("dog.v2")),
        std::make_shared<TypedEncoder<Dog>>(TypedEncoder<Dog>::withName("ignored")),
    };
    std::vector<AnyCodable> pets { Dog { "Rex" }, Cat { 7 } };
    EXPECT_EQ(json(CodableTypedCollection::encode(pets, types, JSONEncoder())),
        R"([{"data":{"name":"Rex"},"type":"dog.v2"},{"data":{"lives":7},"type":"Cat"}])");
    // An empty list of encoders gives the same result as no list.
    EXPECT_EQ(
        json(CodableTypedCollection::encode(pets, CodableTypedCollection::TypedEncoders {}, JSONEncoder())),
        R"([{"data":{"name":"Rex"},"type":"Dog"},{"data":{"lives":7},"type":"Cat"}])");
    EXPECT_EQ(TypedEncoder<Dog>().typeName(), "Dog");
    EXPECT_TRUE(TypedEncoder<Dog>().isType(typeid(Dog)));
    EXPECT_FALSE(TypedEncoder<Dog>().isType(typeid(Cat)));
}

TEST(CodableTypedCollection, DecodesTheItemsOfTheAskedTypeInOrder)
{
    std::vector<AnyCodable> items { Dog { "Rex" }, Cat { 1 }, Dog { "Fido" }, Cat { 2 } };
    Data data = CodableTypedCollection::encode(items, std::nullopt, JSONEncoder());
    // Both decoders are needed even when only dogs are asked for: a name missing from the table is
    // an error, not an item to skip.
    CodableTypedCollection::TypedDecoders types { decoderFor<Dog>(), decoderFor<Cat>() };
    JSONDecoder decoder;
    EXPECT_EQ(CodableTypedCollection::decode<Dog>(data, types, decoder),
        (std::vector<Dog> { { "Rex" }, { "Fido" } }));
    EXPECT_EQ(CodableTypedCollection::decode<Cat>(data, types, decoder), (std::vector<Cat> { { 1 }, { 2 } }));
    // Asking for AnyCodable filters nothing out, so all four items come back in their stored order
    // and index 3 is the second cat.
    auto all = CodableTypedCollection::decode<AnyCodable>(data, types, decoder);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(*all[3].get<Cat>(), Cat { 2 });

    // The table stays in the caller's decoder.
    const auto& key = *CodableTypedCollection::userInfoKey();
    EXPECT_EQ(key.rawValue(), "decoders");
    // An ASSERT, since at() below would throw if the table were missing.
    ASSERT_TRUE(decoder.userInfo.count(key));
    // any_cast throws unless the stored type is exactly DecoderTable, so the line checks the type
    // as well.
    auto table = std::any_cast<CodableTypedCollection::DecoderTable>(decoder.userInfo.at(key));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.count("Dog") && table.count("Cat"));
}

TEST(CodableTypedCollection, TheEarlierDecoderOfANameWins)
{
    Data data = Foundation::dataFromString(R"([{"type":"pet","data":{"name":"Rex"}}])");
    JSONDecoder decoder;
    // Both decoders answer to "pet"; the first also answers to "dog", as one decoder may have
    // several names.
    CodableTypedCollection::TypedDecoders dogFirst {
        decoderFor<Dog>(TypedDecoder<Dog>::withNames({ "pet", "dog" })),
        decoderFor<Cat>(TypedDecoder<Cat>::withName("pet")),
    };
    EXPECT_EQ(CodableTypedCollection::decode<Dog>(data, dogFirst, decoder).size(), 1u);
    // The same two decoders in the opposite order, so the order alone decides the outcome.
    CodableTypedCollection::TypedDecoders catFirst { dogFirst[1], dogFirst[0] };
    // The cat decoder reads the item and fails on its missing "lives".
    EXPECT_THROW(CodableTypedCollection::decode<Dog>(data, catFirst, decoder), Foundation::DecodingError);
}

TEST(CodableTypedCollection, RefusesUnknownNamesAndMissingTables)
{
    Data data
        = Foundation::dataFromString(R"([{"type":"Dog","data":{"name":"Rex"}},{"type":"Parrot","data":{}}])");
    JSONDecoder decoder;
    CodableTypedCollection::TypedDecoders dogs { decoderFor<Dog>() };
    // The first item is a good dog, yet the unknown "Parrot" fails the whole call and no partial
    // list is returned.
    EXPECT_EQ(
        failure([&] { CodableTypedCollection::decode<Dog>(data, dogs, decoder); }), Errors::unknownType);

    ForgetfulDecoder forgetful;
    static_assert(DecoderType<ForgetfulDecoder>);
    Data good = Foundation::dataFromString(R"([{"type":"Dog","data":{"name":"Rex"}}])");
    // The data and the decoders are both in order here; only the table fails to reach the items.
    EXPECT_EQ(failure([&] { CodableTypedCollection::decode<Dog>(good, dogs, forgetful); }), Errors::noTypes);

    // Coder errors pass through.
    EXPECT_THROW(CodableTypedCollection::decode<Dog>(Foundation::dataFromString("{"), dogs, decoder),
        Foundation::DecodingError);
    // This item has "data" but no "type"; the one after it is a number where a dictionary is
    // needed.
    EXPECT_THROW(
        CodableTypedCollection::decode<Dog>(Foundation::dataFromString(R"([{"data":{}}])"), dogs, decoder),
        Foundation::DecodingError);
    EXPECT_THROW(CodableTypedCollection::decode<Dog>(Foundation::dataFromString("[5]"), dogs, decoder),
        Foundation::DecodingError);
}

TEST(CodableTypedCollection, RoundTripsAsAPropertyList)
{
    std::vector<AnyCodable> items { Cat { 3 }, Dog { "Rex" }, Cat { 4 } };
    Data data = CodableTypedCollection::encode(items, std::nullopt, Foundation::PropertyListEncoder());
    // The opening bytes of a binary property list, which show that the items went through that
    // format and not through JSON.
    EXPECT_EQ(Foundation::stringView(data).substr(0, 8), "bplist00");
    Foundation::PropertyListDecoder decoder;
    CodableTypedCollection::TypedDecoders types { decoderFor<Dog>(), decoderFor<Cat>() };
    EXPECT_EQ(CodableTypedCollection::decode<Cat>(data, types, decoder), (std::vector<Cat> { { 3 }, { 4 } }));
    EXPECT_TRUE(decoder.userInfo.count(*CodableTypedCollection::userInfoKey()));
}
