#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/NonReentrantMutex.h"
#include "Abacor/Services/ServiceContainer.h"
#include "Abacor/Shared/OrvaneError.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Abacor {

// The framework's own container, older and smaller than the shared modules' one: everything is keyed
// by type alone. It records which instance type serves each service type, keeps one factory per
// instance type, builds an instance on its first lookup and keeps it for the container's life, so
// the service types one instance type serves share its instance.
//
// Any thread may register and look up: each registration and each lookup is one critical section
// of the container's lock, and factories run inside it. The lock is not re-entrant, so a factory
// must not use the container that runs it; one that does stops the program with a clear message
// rather than deadlocking.
class ABACOR_EXPORT DefaultServiceContainer final : public ServiceContainer {
    struct Token {
        explicit Token() = default;
    };

public:
    struct RegisteredServiceType {
        ServiceIdentifier instanceType;
        // "RegisteredServiceType(instanceType: ServiceIdentifier(type: Abacor::DefaultApplication))"
        std::string description() const;
    };
    struct InstanceFactory {
        AnyFactory factory;
    };
    // A table keeps its entries in the order they were first put, so descriptions are stable.
    template<class Value> using Table = std::vector<std::pair<ServiceIdentifier, Value>>;
    struct Tables {
        // Service type -> the instance type that serves it.
        Table<RegisteredServiceType> registeredTypes;
        // Instance type -> how to build it.
        Table<InstanceFactory> instanceFactories;
        // Instance type -> the instance built so far.
        Table<std::shared_ptr<Service>> instanceCache;
    };

    // Every failure of the container: already registered, not registered, no usable instance.
    class ABACOR_EXPORT Error : public std::exception, public OrvaneError {
    public:
        Error(std::string reason, std::vector<std::string> possibleCauses,
            std::vector<std::string> suggestedFixes);

        std::string reason() const override { return m_reason; }
        std::vector<std::string> possibleCauses() const override { return m_possibleCauses; }
        std::vector<std::string> suggestedFixes() const override { return m_suggestedFixes; }
        // The rendered description, which is also the localized description.
        const char* what() const noexcept override { return m_description.c_str(); }

    private:
        std::string m_reason;
        std::vector<std::string> m_possibleCauses;
        std::vector<std::string> m_suggestedFixes;
        std::string m_description;
    };

    // Empty tables.
    static std::shared_ptr<DefaultServiceContainer> create();
    // The given tables.
    static std::shared_ptr<DefaultServiceContainer> create(Tables tables);
    DefaultServiceContainer(Token, Tables tables);
    DefaultServiceContainer(const DefaultServiceContainer&) = delete;
    DefaultServiceContainer& operator=(const DefaultServiceContainer&) = delete;

    // Throws Error ("already has instance type") at the first service type already registered; the
    // service types before it in the list stay registered, and the factory is not kept.
    void registerErased(const std::vector<ServiceIdentifier>& forTypes, const ServiceIdentifier& instanceType,
        AnyFactory factory) override;
    // Throws Error when nothing is registered for the type ("Unable to get") or the factory gives
    // none or an instance that is not of the type ("Failed to cast"); what the factory throws goes
    // through unchanged. A failed lookup caches nothing.
    std::shared_ptr<void> safeGetErased(const ServiceIdentifier& type) override;

    // None of the rest fail. A copy of the three tables, taken under the lock.
    Tables tables() const;

    // "Services instance with <n> types registered."
    std::string description() const;
    // "Registered services:\n", one " - <service type> with instance type [<registered type>]" line
    // per registration, "\nThe following instances have been initialized:\n", one " - <instance type>"
    // line per built instance.
    std::string debugDescription() const;

private:
    mutable NonReentrantMutex m_lock;
    Tables m_tables;
};

} // namespace Abacor
