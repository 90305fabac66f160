#pragma once

#include "Platform/Foundation/Coding/Decoder.h"
#include "QVFrameworkCoreLogic/Coding/AnyCodable.h"

#include <string>
#include <vector>

namespace QVFrameworkCoreLogic {

// Decodes the items of one type in a CodableTypedCollection.
class TypedDecoderProtocol {
public:
    virtual ~TypedDecoderProtocol() = default;
    // Every name under which items of the type may arrive.
    virtual std::vector<std::string> typeNames() const = 0;
    // Decodes one value from a single-value container; throws the container's error.
    virtual AnyCodable decode(const Foundation::Decoder& container) const = 0;
};

} // namespace QVFrameworkCoreLogic
