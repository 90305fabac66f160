#pragma once

#include <string>
#include <typeindex>

namespace QVFrameworkCoreLogic {

// Names the values of one type in a CodableTypedCollection.
class TypedEncoderProtocol {
public:
    virtual ~TypedEncoderProtocol() = default;
    // The name written for values of the type.
    virtual std::string typeName() const = 0;
    // Whether `type` (the run-time type of a value) is this encoder's type.
    virtual bool isType(std::type_index type) const = 0;
};

} // namespace QVFrameworkCoreLogic
