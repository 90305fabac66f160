#pragma once

#include "Platform/Swift/TypeName.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Swift {

// A run-time type value (the language's metatype) for class types under a common base: the type,
// its names, and a cast of a base pointer to it. Cheap to copy; equal when the types are the same
// type. The facts of a type are made on its first use and kept for the process.
template<class Base> class TypeValue {
public:
    template<class T> static TypeValue of()
    {
        using Type = std::remove_cv_t<T>;
        static_assert(std::is_class_v<Type>, "type values are made of classes");
        static const Info* info = makeInfo(typeid(Type), [](const std::shared_ptr<Base>& instance) {
            return std::shared_ptr<void>(std::dynamic_pointer_cast<Type>(instance));
        });
        return TypeValue(info);
    }

    std::type_index type() const noexcept { return m_info->type; }
    // The type's own name, without namespaces or enclosing types ("KeyedStorageService").
    const std::string& name() const noexcept { return m_info->name; }
    // The fully qualified name ("QVFrameworkCoreLogic::KeyedStorageService").
    const std::string& fullName() const noexcept { return m_info->fullName; }

    // `instance` as a pointer to this type (sharing its ownership), or null when it is not one.
    std::shared_ptr<void> cast(const std::shared_ptr<Base>& instance) const { return m_info->cast(instance); }

    friend bool operator==(const TypeValue& a, const TypeValue& b) noexcept { return a.type() == b.type(); }

private:
    using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<Base>&);
    struct Info {
        std::type_index type;
        std::string name;
        std::string fullName;
        Caster cast;
    };
    explicit TypeValue(const Info* info) noexcept
        : m_info(info)
    { }
    static const Info* makeInfo(const std::type_info& type, Caster cast)
    {
        std::string fullName = typeName(type);
        std::string name = ownTypeName(fullName);
        return new Info { std::type_index(type), std::move(name), std::move(fullName), cast };
    }

    const Info* m_info;
};

} // namespace Swift
