#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Service.h"
#include "Platform/Swift/TypeValue.h"

#include <string>
#include <type_traits>

namespace Abacor {

// A runtime type value naming a registration of the framework's container: a service type, or the
// instance type a factory makes. Equal when the types are the same type. None of these fail.
class ABACOR_EXPORT ServiceIdentifier : public Swift::TypeValue<Service> {
public:
    template<class T> static ServiceIdentifier of()
    {
        static_assert(
            std::is_polymorphic_v<std::remove_cv_t<T>>, "service types are classes with virtual members");
        return ServiceIdentifier(TypeValue::of<T>());
    }

    // "ServiceIdentifier(type: Abacor::Application)"
    std::string description() const;

private:
    explicit ServiceIdentifier(TypeValue value) noexcept
        : TypeValue(value)
    { }
};

} // namespace Abacor
