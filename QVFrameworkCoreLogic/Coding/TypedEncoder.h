#pragma once

#include "QVFrameworkCoreLogic/Coding/PlainTypeName.h"
#include "QVFrameworkCoreLogic/Coding/TypedEncoderProtocol.h"

#include <string>
#include <typeindex>
#include <utility>

namespace QVFrameworkCoreLogic {

// Names the values of T: by T's plain type name, or by a given name.
template<class T> class TypedEncoder final : public TypedEncoderProtocol {
public:
    TypedEncoder()
        : m_typeName(plainTypeName<T>())
    { }
    static TypedEncoder withName(std::string name) { return TypedEncoder(std::move(name)); }

    std::string typeName() const override { return m_typeName; }
    // T itself only: no base or derived type.
    bool isType(std::type_index type) const override { return type == std::type_index(typeid(T)); }

private:
    explicit TypedEncoder(std::string name)
        : m_typeName(std::move(name))
    { }
    const std::string m_typeName;
};

} // namespace QVFrameworkCoreLogic
