#pragma once

#include "OrvaneContracts/Services/ServiceContainer.h"
#include "QVFrameworkCoreLogic/Errors/OrvaneError.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace QVFrameworkCoreLogic {

// The service container of the shared modules. It records which instance type serves each
// (service type, identifier) pair, keeps one factory per (instance type, identifier), builds the
// instance on its first lookup and keeps it for the container's life: every service type that one
// instance type serves under an identifier reaches the same instance.
//
// Any thread may register and look up. A registration (test, put type, put factory) is one critical
// section. A first lookup runs the factory with nothing locked, so the factory may resolve its own
// dependencies through this container; concurrent first lookups of one instance wait for that one
// construction (others are not held up). Nothing is cached when a factory gives nothing or throws: a
// later lookup calls it again. A factory that needs the instance it is building (directly, through
// other factories or through other threads waiting on each other) fails with an Error instead of
// waiting on itself.
class DefaultServiceContainer : public OrvaneContracts::ServiceContainer {
public:
    using KeyPath = OrvaneContracts::ServiceIdentifier::KeyPath;
    using ServiceType = OrvaneContracts::ServiceType;

    // A table key: a service or instance type under an identifier.
    struct TypeIdentifier {
        ServiceType type;
        KeyPath identifier;

        friend bool operator==(const TypeIdentifier&, const TypeIdentifier&) = default;
        // "TypeIdentifier(type: Module::P, identifier: \ServiceIdentifier.default)"
        std::string description() const;
        struct Hash {
            std::size_t operator()(const TypeIdentifier& key) const noexcept;
        };
    };
    struct InstanceIdentifier {
        ServiceType type;
        // "InstanceIdentifier(type: Module::Impl)"
        std::string description() const;
    };
    struct RegisteredServiceType {
        InstanceIdentifier instanceType;
    };
    struct InstanceFactory {
        AnyFactory factory;
    };

    // Every failure of the container: already registered, not registered (which is also an
    // OrvaneContracts::ServiceNotRegistered), cast failure, and a factory that needs its own
    // instance. A factory's own failure is passed on unchanged instead.
    class Error : public std::exception, public OrvaneError {
    public:
        Error(std::string reason, std::vector<std::string> possibleCauses,
            std::vector<std::string> suggestedFixes);

        std::string reason() const override { return m_reason; }
        std::vector<std::string> possibleCauses() const override { return m_possibleCauses; }
        std::vector<std::string> suggestedFixes() const override { return m_suggestedFixes; }
        // The rendered description.
        const char* what() const noexcept override { return m_description.c_str(); }

    private:
        std::string m_reason;
        std::vector<std::string> m_possibleCauses;
        std::vector<std::string> m_suggestedFixes;
        std::string m_description;
    };

    static std::shared_ptr<DefaultServiceContainer> create();
    ~DefaultServiceContainer() override;
    DefaultServiceContainer(const DefaultServiceContainer&) = delete;
    DefaultServiceContainer& operator=(const DefaultServiceContainer&) = delete;

    void registerErased(
        const RegistrationMap& forTypes, const ServiceType& instanceType, AnyFactory factory) override;
    std::shared_ptr<void> safeGetErased(const ServiceType& type, KeyPath identifier) override;

    // A new container holding this one's entries over copies of `base`'s (this one's win on equal
    // keys). Neither input changes.
    std::shared_ptr<DefaultServiceContainer> merging(const DefaultServiceContainer& base) const;

    // "Services instance with <n> types registered."
    std::string description() const;
    // "Registered services:\n", one " - <key> with instance type [<instance type>]" line per
    // registration, "\nThe following instances have been initialized:\n", one " - <key>" line per
    // built instance; in registration and construction order.
    std::string debugDescription() const;

private:
    friend class Services;
    DefaultServiceContainer();

    // Whether a lookup of (type, identifier) would find a registration.
    bool isRegistered(const ServiceType& type, KeyPath identifier) const;

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace QVFrameworkCoreLogic
