#pragma once

#include "OrvaneContracts/Services/Service.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace OrvaneContracts {

// A runtime type value: a service type under which something is registered and looked up, or the
// instance type a factory produces. Cheap to copy; equal when the types are the same type.
class ServiceType {
public:
    template<class T> static ServiceType of();

    std::type_index type() const noexcept { return m_info->type; }
    // The type's own name, without namespaces or enclosing types ("KeyedStorageService").
    const std::string& name() const noexcept { return m_info->name; }
    // The fully qualified name ("QVFrameworkCoreLogic::KeyedStorageService").
    const std::string& fullName() const noexcept { return m_info->fullName; }

    // `instance` as a pointer to this type (sharing its ownership), or null when it is not one.
    std::shared_ptr<void> cast(const std::shared_ptr<Service>& instance) const
    {
        return m_info->cast(instance);
    }

    friend bool operator==(const ServiceType& a, const ServiceType& b) noexcept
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
    explicit ServiceType(const Info* info) noexcept
        : m_info(info)
    { }
    // Made once per type and kept for the process.
    static const Info* makeInfo(const std::type_info& type, Caster cast);

    const Info* m_info;
};

template<class T> ServiceType ServiceType::of()
{
    using Type = std::remove_cv_t<T>;
    static_assert(std::is_class_v<Type>, "services are classes");
    static const Info* info = makeInfo(typeid(Type), [](const std::shared_ptr<Service>& instance) {
        return std::shared_ptr<void>(std::dynamic_pointer_cast<Type>(instance));
    });
    return ServiceType(info);
}

} // namespace OrvaneContracts

template<> struct std::hash<OrvaneContracts::ServiceType> {
    std::size_t operator()(const OrvaneContracts::ServiceType& type) const noexcept
    {
        return std::hash<std::type_index> {}(type.type());
    }
};
