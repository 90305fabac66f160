/*
 * Binds a type T to the names its items may carry and to a function that reads a T from a decoder.
 * CodableTypedCollection asks for the names when it builds its table, then calls decode for each
 * item whose name leads here. The value goes back wrapped in an AnyCodable, from which the
 * collection later takes the T.
 */
#pragma once

#include "Platform/Foundation/Coding/Decoder.h"
#include "QVFrameworkCoreLogic/Coding/AnyCodable.h"
#include "QVFrameworkCoreLogic/Coding/PlainTypeName.h"
#include "QVFrameworkCoreLogic/Coding/TypedDecoderProtocol.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QVFrameworkCoreLogic {

// Decodes the items of T that arrive under T's plain type name, or under the given names.
template<class T> class TypedDecoder final : public TypedDecoderProtocol {
public:
    using Decode = std::function<T(const Foundation::Decoder&)>;

    TypedDecoder()
        : TypedDecoder(std::vector<std::string> { plainTypeName<T>() })
    { }
    // With an empty list the decoder enters no row in the collection's table and is never chosen.
    static TypedDecoder withNames(std::vector<std::string> names) { return TypedDecoder(std::move(names)); }
    static TypedDecoder withName(std::string name)
    {
        return TypedDecoder(std::vector<std::string> { std::move(name) });
    }

    std::vector<std::string> typeNames() const override { return m_typeNames; }
    const Decode& decoder() const noexcept { return m_decoder; }

    AnyCodable decode(const Foundation::Decoder& container) const override
    {
        return AnyCodable(m_decoder(container));
    }

private:
    explicit TypedDecoder(std::vector<std::string> names)
        : m_typeNames(std::move(names))
        , m_decoder([](const Foundation::Decoder& container) { return container.template decode<T>(); })
    { }

    const std::vector<std::string> m_typeNames;
    const Decode m_decoder;
};

} // namespace QVFrameworkCoreLogic
