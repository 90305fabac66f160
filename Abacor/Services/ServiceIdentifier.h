#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Service.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Abacor {

// A runtime type value naming a registration of the framework's container: a service type, or the
// instance type a factory makes. Equal when the types are the same type.
class ABACOR_EXPORT ServiceIdentifier {
public:
    template<class T> static ServiceIdentifier of();

    std::type_index type() const noexcept { return m_info->type; }
    // The type's own name, without namespaces or enclosing types ("Application").
    const std::string& name() const noexcept { return m_info->name; }
    // The qualified name ("Abacor::Application").
    const std::string& fullName() const noexcept { return m_info->fullName; }
    // "ServiceIdentifier(type: Abacor::Application)"
    std::string description() const;

    // `instance` as a pointer to this type (sharing its ownership), or null when it is not one.
    std::shared_ptr<void> cast(const std::shared_ptr<Service>& instance) const
    {
        return m_info->cast(instance);
    }

    friend bool operator==(const ServiceIdentifier& a, const ServiceIdentifier& b) noexcept
    {
        return a.type() == b.type();
    }

private:
    using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<Service>&);
    struct Info {
        std::type_index type;
        std::string name;
        std::string fullName;
        Caster cast;
    };
    explicit ServiceIdentifier(const Info* info) noexcept
        : m_info(info)
    { }
    // Made once per type and kept for the process.
    static const Info* makeInfo(const std::type_info& type, Caster cast);

    const Info* m_info;
};

template<class T> ServiceIdentifier ServiceIdentifier::of()
{
    using Type = std::remove_cv_t<T>;
    static_assert(std::is_polymorphic_v<Type>, "service types are classes with virtual members");
    static const Info* info = makeInfo(typeid(Type), [](const std::shared_ptr<Service>& instance) {
        return std::shared_ptr<void>(std::dynamic_pointer_cast<Type>(instance));
    });
    return ServiceIdentifier(info);
}

} // namespace Abacor
