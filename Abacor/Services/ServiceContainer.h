#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/Service.h"
#include "Abacor/Services/ServiceIdentifier.h"

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Abacor {

class ServiceContainer;

namespace detail {
template<class P> struct SharedPointee { };
template<class T> struct SharedPointee<std::shared_ptr<T>> {
    using type = T;
};
} // namespace detail

// A factory receives the container resolving it and gives a shared pointer to its instance (null
// for none); it may throw. Its instance type is the pointee type of what it returns.
template<class F>
concept ServiceFactory = std::invocable < const std::decay_t<F>
&, ServiceContainer& > &&requires
{
    typename detail::SharedPointee<std::invoke_result_t<const std::decay_t<F>&, ServiceContainer&>>::type;
};

template<class F>
using ServiceFactoryInstance =
    typename detail::SharedPointee<std::invoke_result_t<const std::decay_t<F>&, ServiceContainer&>>::type;

// The framework's registry of services, keyed by service type alone. Two requirements in
// type-erased form, registration and the throwing lookup; the typed forms are built on them:
//   register_(forTypes, factory)    one factory for a list of service types
//   register_(instance, forTypes)   a factory that gives that one instance every time
//   safeGet<T>()                    throws the container's failure
//   get<T>()                        stops the program instead
class ABACOR_EXPORT ServiceContainer {
public:
    using AnyFactory = std::function<std::shared_ptr<Service>(ServiceContainer&)>;

    virtual ~ServiceContainer() = default;

    // Requirement 1: each service type of `forTypes` is served by instances of `instanceType`, made by
    // `factory`. Throws when a service type is taken.
    virtual void registerErased(const std::vector<ServiceIdentifier>& forTypes,
        const ServiceIdentifier& instanceType, AnyFactory factory)
        = 0;
    // Requirement 2: the instance for `type`, as a pointer to `type`. Throws when nothing is
    // registered for it or no instance of it can be had.
    virtual std::shared_ptr<void> safeGetErased(const ServiceIdentifier& type) = 0;

    template<ServiceFactory F> void register_(const std::vector<ServiceIdentifier>& forTypes, F&& factory)
    {
        using Instance = ServiceFactoryInstance<F>;
        static_assert(std::is_convertible_v<Instance*, Service*>,
            "an instance type must reach Service exactly once: derive service contracts from `public virtual "
            "Service`");
        registerErased(forTypes, ServiceIdentifier::of<Instance>(),
            [factory = std::decay_t<F>(std::forward<F>(factory))](
                ServiceContainer& container) -> std::shared_ptr<Service> { return factory(container); });
    }
    template<class I>
    void register_(std::shared_ptr<I> instance, const std::vector<ServiceIdentifier>& forTypes)
    {
        register_(forTypes, [instance = std::move(instance)](ServiceContainer&) { return instance; });
    }

    template<class T> std::shared_ptr<T> safeGet()
    {
        return std::static_pointer_cast<T>(safeGetErased(ServiceIdentifier::of<T>()));
    }

    // The lookup for services that must exist: a failure stops the program with "Fatal error" and
    // the failure's description.
    template<class T> std::shared_ptr<T> get()
    {
        try {
            return safeGet<T>();
        } catch (...) {
            stopAfterFailedLookup(std::current_exception());
        }
    }

protected:
    ServiceContainer() = default;
    ServiceContainer(const ServiceContainer&) = default;
    ServiceContainer& operator=(const ServiceContainer&) = default;

private:
    [[noreturn]] static void stopAfterFailedLookup(std::exception_ptr failure);
};

} // namespace Abacor
