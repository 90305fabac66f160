#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Foundation {

// A class that host code can find by its run-time name and make instances of with its parameterless
// constructor, without naming it at compile time. Modules register their runtime-visible classes
// under module-qualified names ("QVFrameworkCoreLogic.BridgedApplication") when their code is loaded.
class RuntimeClass {
public:
    using Constructor = std::function<std::shared_ptr<Object>()>;
    // Throws a null pointer of the class's own type (see isKindOf).
    using KindProbe = void (*)();

    // A later registration of the same name replaces the earlier one. Safe from any thread. A
    // constructor whose result names the class (std::shared_ptr<T>, T an Object) also records what
    // the class derives from, for isKindOf.
    template<class F>
    requires std::invocable<F&> && std::derived_from<typename std::invoke_result_t<F&>::element_type, Object>
    static void registerClass(std::string name, F constructor)
    {
        using Made = typename std::invoke_result_t<F&>::element_type;
        registerClass(std::move(name), Constructor(std::move(constructor)), &probe<Made>);
    }
    static void registerClass(std::string name, Constructor constructor, KindProbe kindProbe = nullptr);

    const std::string& name() const noexcept { return m_name; }
    // A new instance, as its parameterless constructor makes it.
    std::shared_ptr<Object> createInstance() const { return m_constructor(); }

    // Whether the class is Base or publicly derives from it, told without making an instance (which
    // may do anything its class does when made). False when the registration did not name the class.
    template<class Base> bool isKindOf() const
    {
        if (!m_kindProbe)
            return false;
        // A handler for a pointer to a base catches a thrown pointer to a derived class.
        try {
            m_kindProbe();
        } catch (const Base*) {
            return true;
        } catch (...) { }
        return false;
    }

private:
    friend std::optional<RuntimeClass> classFromString(std::string_view name);
    RuntimeClass(std::string name, Constructor constructor, KindProbe kindProbe)
        : m_name(std::move(name))
        , m_constructor(std::move(constructor))
        , m_kindProbe(kindProbe)
    { }

    template<class T> static void probe() { throw static_cast<T*>(nullptr); }

    std::string m_name;
    Constructor m_constructor;
    KindProbe m_kindProbe;
};

// The class registered under that name, or none.
std::optional<RuntimeClass> classFromString(std::string_view name);

// Registers a class at load time: `static const RuntimeClassRegistration r("Module.Name", factory);`.
struct RuntimeClassRegistration {
    template<class F> RuntimeClassRegistration(std::string name, F constructor)
    {
        RuntimeClass::registerClass(std::move(name), std::move(constructor));
    }
};

} // namespace Foundation
