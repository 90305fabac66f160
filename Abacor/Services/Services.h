#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Services/DefaultServiceContainer.h"
#include "Abacor/Services/ServiceContainer.h"
#include "Platform/Dispatch/TaskLocal.h"

#include <memory>
#include <string>

namespace Abacor {

// The framework's process-wide services (`Services::default_()`). Registrations go to its own
// container. A lookup asks the calling task's local container first (`localContainer()`, bound with
// `withValue` for the duration of an operation) and falls back to its own container; when both fail,
// the failure is its own container's, and `get` stops the program with it.
class ABACOR_EXPORT Services final : public ServiceContainer {
    struct Token {
        explicit Token() = default;
    };

public:
    using LocalContainer = Dispatch::TaskLocal<std::shared_ptr<DefaultServiceContainer>>;

    // The process's one, made on first use with a new, empty container, and kept for the process.
    static const std::shared_ptr<Services>& default_();
    // A Services object with a new, empty container of its own (tests, tools).
    static std::shared_ptr<Services> create();
    explicit Services(Token);

    // The task-local container lookups try first. Outside any scope that binds one, it reads as one
    // shared empty container.
    static const LocalContainer& localContainer();

    const std::shared_ptr<DefaultServiceContainer>& defaultContainer() const { return m_defaultContainer; }

    // Fail as DefaultServiceContainer's do (its Error, or what the factory throws); a lookup drops
    // whatever the local container threw and throws what its own container throws.
    void registerErased(const std::vector<ServiceIdentifier>& forTypes, const ServiceIdentifier& instanceType,
        AnyFactory factory) override;
    std::shared_ptr<void> safeGetErased(const ServiceIdentifier& type) override;

    // The texts of DefaultServiceContainer for this object's container with the calling task's local
    // container laid over it (the local entries win on equal keys). Neither container changes.
    std::string description() const;
    std::string debugDescription() const;

private:
    std::shared_ptr<DefaultServiceContainer> mergedContainer() const;

    const std::shared_ptr<DefaultServiceContainer> m_defaultContainer;
};

} // namespace Abacor
