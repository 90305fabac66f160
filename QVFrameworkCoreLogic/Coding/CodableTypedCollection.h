#pragma once

#include "Platform/Foundation/Coding/CodingUserInfoKey.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/Decoder.h"
#include "Platform/Foundation/Coding/Encoder.h"
#include "QVFrameworkCoreLogic/Coding/AnyCodable.h"
#include "QVFrameworkCoreLogic/Coding/DecoderType.h"
#include "QVFrameworkCoreLogic/Coding/EncoderType.h"
#include "QVFrameworkCoreLogic/Coding/TypedDecoderProtocol.h"
#include "QVFrameworkCoreLogic/Coding/TypedEncoderProtocol.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace QVFrameworkCoreLogic {

// Codes a list of values of different types as one list of items {"type": name, "data": value}, the
// names telling the decoder how to read each value back.
class CodableTypedCollection {
public:
    // The errors of decoding a collection, besides the coder's own.
    class Errors final : public std::exception {
    public:
        enum Case { noTypes, unknownType, userInfoKeyNotAvailable };

        Errors(Case value) noexcept // NOLINT(google-explicit-constructor): written as a case
            : m_case(value)
        { }
        Case case_() const noexcept { return m_case; }
        const char* what() const noexcept override;
        bool operator==(const Errors& other) const noexcept { return m_case == other.m_case; }

    private:
        Case m_case;
    };

    using TypedEncoders = std::vector<std::shared_ptr<const TypedEncoderProtocol>>;
    using TypedDecoders = std::vector<std::shared_ptr<const TypedDecoderProtocol>>;
    // What decoding puts into the decoder's user info: the decoder of each type name.
    using DecoderTable = std::map<std::string, std::shared_ptr<const TypedDecoderProtocol>>;

    // The user-info key "decoders", made once.
    static const std::optional<Foundation::CodingUserInfoKey>& userInfoKey();

    // Names each value by the first of `types` that claims its type, else by its plain type name,
    // and codes the list. Throws the coder's error.
    template<EncoderType E>
    static Foundation::Data encode(
        const std::vector<AnyCodable>& items, const std::optional<TypedEncoders>& types, const E& encoder)
    {
        std::vector<ItemWrapper> wrapped;
        wrapped.reserve(items.size());
        for (const auto& item : items)
            wrapped.push_back(ItemWrapper { typeName(item, types), item });
        return encoder.encode(wrapped);
    }

    // Decodes the list with the decoder of each item's name (the first of `types` to list a name keeps
    // it) and gives the values that are a T, in order; the others are dropped. T may be AnyCodable, for
    // every value. The decoder's user info holds the decoder table under "decoders" afterwards.
    // Throws Errors, or the coder's error.
    template<class T, DecoderType D>
    static std::vector<T> decode(const Foundation::Data& data, const TypedDecoders& types, D& decoder)
    {
        const auto& key = userInfoKey();
        if (!key)
            throw Errors(Errors::userInfoKeyNotAvailable);
        decoder.userInfo[*key] = decoderTable(types);
        auto items = decoder.template decode<std::vector<ItemWrapper>>(data);
        std::vector<T> values;
        for (auto& item : items) {
            if constexpr (std::is_same_v<T, AnyCodable>) {
                values.push_back(item.data);
            } else if (const T* value = item.data.template get<T>()) {
                values.push_back(*value);
            }
        }
        return values;
    }

private:
    class ItemWrapper {
    public:
        std::string type;
        AnyCodable data;

        void encode(Foundation::Encoder& encoder) const;
        static ItemWrapper decode(const Foundation::Decoder& decoder);
    };

    static std::string typeName(const AnyCodable& item, const std::optional<TypedEncoders>& types);
    static DecoderTable decoderTable(const TypedDecoders& types);
};

} // namespace QVFrameworkCoreLogic
