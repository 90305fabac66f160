#pragma once

#include "OrvaneContracts/Services/InitializableService.h"
#include "OrvaneContracts/Services/Service.h"
#include "OrvaneContracts/Services/ServiceIdentifier.h"
#include "OrvaneContracts/Services/ServiceProvider.h"
#include "OrvaneContracts/Services/ServiceType.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OrvaneContracts {

class ServiceContainer;

// What a container's failure for "nothing is registered for the pair looked up" also is (a base
// beside its own error class), so that optionalGet tells a missing service from a failing one.
class ServiceNotRegistered {
public:
    ServiceNotRegistered(ServiceType type, ServiceIdentifier::KeyPath identifier) noexcept
        : m_type(type)
        , m_identifier(identifier)
    { }
    virtual ~ServiceNotRegistered() = default;

    const ServiceType& type() const noexcept { return m_type; }
    ServiceIdentifier::KeyPath identifier() const noexcept { return m_identifier; }

protected:
    ServiceNotRegistered(const ServiceNotRegistered&) = default;
    ServiceNotRegistered& operator=(const ServiceNotRegistered&) = default;

private:
    ServiceType m_type;
    ServiceIdentifier::KeyPath m_identifier;
};

namespace detail {
template<class P> struct SharedPointee { };
template<class T> struct SharedPointee<std::shared_ptr<T>> {
    using type = T;
};
} // namespace detail

// A factory receives the container resolving it and gives a shared pointer to its instance, or null
// for none; it may throw. Its instance type is the pointee type of what it returns.
template<class F>
concept ServiceFactory = std::invocable < const std::decay_t<F>
&, ServiceContainer& > &&requires
{
    typename detail::SharedPointee<std::invoke_result_t<const std::decay_t<F>&, ServiceContainer&>>::type;
};

template<class F>
using ServiceFactoryInstance =
    typename detail::SharedPointee<std::invoke_result_t<const std::decay_t<F>&, ServiceContainer&>>::type;

// Maps (service type, identifier) pairs to factories. Two requirements, `registerErased` and
// `safeGetErased`, in type-erased form; every typed operation below is built on exactly those two.
//
// Registration forms (the instance type is a factory's pointee type, or an instance's static type):
//   register_(map, factory)                 requirement 1: one registration per map entry
//   register_(serviceType, identifier, factory)
//   register_(serviceType, factory)         the list form with one service type
//   register_(list, factory)                each service type in order under the default identifier;
//                                           the first refusal stops the loop, earlier ones stay
//   register_(instance, identifier, serviceType), register_(instance, map),
//   register_(instance, serviceType), register_(instance, list)
//                                           the same with a factory that gives that one instance
//   register_<I>(serviceType), register_<I>(list), register_<I>(map)
//                                           an initializable instance type built with I(container)
//   register_(provider)                     the provider's register_(*this); its failure propagates
// Lookups: safeGet<T>(identifier) throws the container's failure; get<T>(identifier) stops the
// program instead; optionalGet<T>(identifier) gives none when nothing is registered and throws the
// rest.
class ServiceContainer {
public:
    using RegistrationMap = std::unordered_map<ServiceIdentifier::KeyPath, ServiceType>;
    using AnyFactory = std::function<std::shared_ptr<Service>(ServiceContainer&)>;

    virtual ~ServiceContainer() = default;

    // Requirement 1: for each (identifier, service type) entry, resolve that service type under that
    // identifier with `factory`, whose instances are of `instanceType`. Throws when a registration
    // is refused.
    virtual void registerErased(
        const RegistrationMap& forTypes, const ServiceType& instanceType, AnyFactory factory)
        = 0;
    // Requirement 2: the instance for (type, identifier) as a pointer to `type`. Throws when nothing
    // is registered for the pair (a ServiceNotRegistered for that pair) or the instance cannot be
    // produced as `type`.
    virtual std::shared_ptr<void> safeGetErased(
        const ServiceType& type, ServiceIdentifier::KeyPath identifier)
        = 0;

    template<ServiceFactory F> void register_(const RegistrationMap& forTypes, F&& factory)
    {
        registerErased(
            forTypes, ServiceType::of<ServiceFactoryInstance<F>>(), erase(std::forward<F>(factory)));
    }
    template<ServiceFactory F>
    void register_(const ServiceType& forType, ServiceIdentifier::KeyPath identifier, F&& factory)
    {
        register_(RegistrationMap { { identifier, forType } }, std::forward<F>(factory));
    }
    template<ServiceFactory F> void register_(const ServiceType& forType, F&& factory)
    {
        register_(std::vector<ServiceType> { forType }, std::forward<F>(factory));
    }
    template<ServiceFactory F> void register_(const std::vector<ServiceType>& forTypes, F&& factory)
    {
        auto instanceType = ServiceType::of<ServiceFactoryInstance<F>>();
        auto erased = erase(std::forward<F>(factory));
        for (const auto& forType : forTypes)
            registerErased(
                RegistrationMap { { ServiceIdentifier::default_, forType } }, instanceType, erased);
    }

    template<class I>
    void register_(
        std::shared_ptr<I> instance, ServiceIdentifier::KeyPath identifier, const ServiceType& forType)
    {
        register_(std::move(instance), RegistrationMap { { identifier, forType } });
    }
    template<class I> void register_(std::shared_ptr<I> instance, const RegistrationMap& forTypes)
    {
        register_(forTypes, giving(std::move(instance)));
    }
    template<class I> void register_(std::shared_ptr<I> instance, const ServiceType& forType)
    {
        register_(std::move(instance), std::vector<ServiceType> { forType });
    }
    template<class I> void register_(std::shared_ptr<I> instance, const std::vector<ServiceType>& forTypes)
    {
        register_(forTypes, giving(std::move(instance)));
    }

    template<IsInitializableService I> void register_(const ServiceType& forType)
    {
        register_(forType, building<I>());
    }
    template<IsInitializableService I> void register_(const std::vector<ServiceType>& forTypes)
    {
        register_(forTypes, building<I>());
    }
    template<IsInitializableService I> void register_(const RegistrationMap& forTypes)
    {
        register_(forTypes, building<I>());
    }

    void register_(ServiceProvider& provider) { provider.register_(*this); }

    template<class T>
    std::shared_ptr<T> safeGet(ServiceIdentifier::KeyPath identifier = ServiceIdentifier::default_)
    {
        return std::static_pointer_cast<T>(safeGetErased(ServiceType::of<T>(), identifier));
    }

    // The lookup for services that may be missing: none when nothing is registered for (T,
    // identifier). Every other failure propagates as from safeGet: a factory's own, a cast failure,
    // and a service missing that the factory itself needs.
    template<class T>
    std::shared_ptr<T> optionalGet(ServiceIdentifier::KeyPath identifier = ServiceIdentifier::default_)
    {
        try {
            return safeGet<T>(identifier);
        } catch (const ServiceNotRegistered& missing) {
            if (missing.type() != ServiceType::of<T>() || missing.identifier() != identifier)
                throw;
            return nullptr;
        }
    }

    // The lookup for services that must exist: a failure stops the program with "Fatal error" and
    // the failure's description.
    template<class T>
    std::shared_ptr<T> get(ServiceIdentifier::KeyPath identifier = ServiceIdentifier::default_)
    {
        return std::static_pointer_cast<T>(getErased(ServiceType::of<T>(), identifier));
    }

protected:
    ServiceContainer() = default;
    ServiceContainer(const ServiceContainer&) = default;
    ServiceContainer& operator=(const ServiceContainer&) = default;

private:
    template<ServiceFactory F> static AnyFactory erase(F&& factory)
    {
        using Instance = ServiceFactoryInstance<F>;
        static_assert(std::is_convertible_v<Instance*, Service*>,
            "an instance type must reach Service exactly once: derive service contracts from `public virtual "
            "Service`");
        return [factory = std::decay_t<F>(std::forward<F>(factory))](
                   ServiceContainer& container) -> std::shared_ptr<Service> { return factory(container); };
    }
    template<class I> static auto giving(std::shared_ptr<I> instance)
    {
        return [instance = std::move(instance)](ServiceContainer&) { return instance; };
    }
    template<class I> static auto building()
    {
        return [](ServiceContainer& container) { return std::make_shared<I>(container); };
    }

    std::shared_ptr<void> getErased(const ServiceType& type, ServiceIdentifier::KeyPath identifier);
};

} // namespace OrvaneContracts
