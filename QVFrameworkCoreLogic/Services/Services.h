#pragma once

#include "OrvaneContracts/Services/ServiceContainer.h"
#include "Platform/Dispatch/TaskLocal.h"
#include "QVFrameworkCoreLogic/Services/DefaultServiceContainer.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace QVFrameworkCoreLogic {

// The process-wide container (`Services::default_()`) through which modules register and resolve
// services. Registrations always go to its own container. A lookup asks the calling task's override
// container first (bound by `withDependencies`) and falls back to its own container; when both fail,
// the failure is its own container's.
class Services final : public OrvaneContracts::ServiceContainer {
public:
    using OverrideContainer = Dispatch::TaskLocal<std::shared_ptr<DefaultServiceContainer>>;

    // A Services object with a new, empty container of its own.
    static std::shared_ptr<Services> create();
    // The process-wide one, made on first use and kept for the process.
    static const std::shared_ptr<Services>& default_();

    // The task-local override container. Outside any `withDependencies` scope it reads as one empty
    // container that nothing registers into.
    static const OverrideContainer& overrideContainer();

    void registerErased(const RegistrationMap& forTypes, const OrvaneContracts::ServiceType& instanceType,
        AnyFactory factory) override;
    std::shared_ptr<void> safeGetErased(const OrvaneContracts::ServiceType& type,
        OrvaneContracts::ServiceIdentifier::KeyPath identifier) override;

    // The texts of DefaultServiceContainer for the union of this object's container and the calling
    // task's override container (the override's entries win on equal keys).
    std::string description() const;
    std::string debugDescription() const;

private:
    Services();

    const std::shared_ptr<DefaultServiceContainer> m_defaultContainer;
};

// Runs `operation` with a new container as the calling task's override container: `configure`
// receives the empty container first (it may register into it, or replace it) and `operation` then
// runs with it bound. The former binding is restored afterwards, also when `operation` throws. What
// `configure` or `operation` throws propagates; when `configure` throws, `operation` does not run.
// Lookups through `Services` made by the operation on this thread, and by the tasks it starts
// (Dispatch::Task), see the override; other threads and plain queue blocks do not. A nested call
// replaces the outer override for its operation (the two are not merged).
template<class Configure, class Operation>
requires std::invocable < Configure&, std::shared_ptr<DefaultServiceContainer>
& > &&std::invocable<Operation&> std::invoke_result_t<Operation&> withDependencies(
    Configure&& configure, Operation&& operation)
{
    auto container = DefaultServiceContainer::create();
    configure(container);
    if (!container) // replaced by nothing: bind an empty container rather than none
        container = DefaultServiceContainer::create();
    return Services::overrideContainer().withValue(std::move(container), operation);
}

} // namespace QVFrameworkCoreLogic
