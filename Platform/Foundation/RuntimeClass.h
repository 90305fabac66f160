#pragma once

#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Foundation {

// A class that host code can find by its run-time name and make instances of with its parameterless
// constructor, without naming it at compile time. Modules register their runtime-visible classes
// under module-qualified names ("QVFrameworkCoreLogic.BridgedApplication") when their code is loaded.
class RuntimeClass {
public:
    using Constructor = std::function<std::shared_ptr<Object>()>;

    // A later registration of the same name replaces the earlier one. Safe from any thread.
    static void registerClass(std::string name, Constructor constructor);

    const std::string& name() const noexcept { return m_name; }
    // A new instance, as its parameterless constructor makes it.
    std::shared_ptr<Object> createInstance() const { return m_constructor(); }

private:
    friend std::optional<RuntimeClass> classFromString(std::string_view name);
    RuntimeClass(std::string name, Constructor constructor)
        : m_name(std::move(name))
        , m_constructor(std::move(constructor))
    { }

    std::string m_name;
    Constructor m_constructor;
};

// The class registered under that name, or none.
std::optional<RuntimeClass> classFromString(std::string_view name);

// Registers a class at load time: `static const RuntimeClassRegistration r("Module.Name", factory);`.
struct RuntimeClassRegistration {
    RuntimeClassRegistration(std::string name, RuntimeClass::Constructor constructor)
    {
        RuntimeClass::registerClass(std::move(name), std::move(constructor));
    }
};

} // namespace Foundation
