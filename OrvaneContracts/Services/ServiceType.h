#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "Platform/Swift/TypeValue.h"

#include <functional>
#include <typeindex>

namespace OrvaneContracts {

// A runtime type value: a service type under which something is registered and looked up, or the
// instance type a factory produces. Cheap to copy; equal when the types are the same type.
class ServiceType : public Swift::TypeValue<Service> {
public:
    template<class T> static ServiceType of() { return ServiceType(TypeValue::of<T>()); }

private:
    explicit ServiceType(TypeValue value) noexcept
        : TypeValue(value)
    { }
};

} // namespace OrvaneContracts

template<> struct std::hash<OrvaneContracts::ServiceType> {
    std::size_t operator()(const OrvaneContracts::ServiceType& type) const noexcept
    {
        return std::hash<std::type_index> {}(type.type());
    }
};
