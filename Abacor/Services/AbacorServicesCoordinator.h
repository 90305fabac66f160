#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Runtime/Object.h"

#include <memory>

namespace Abacor {

// What the host calls once at start-up, before anything needs the framework's Application service.
// Reachable at run time as "Abacor.AbacorServicesCoordinator".
class ABACOR_EXPORT AbacorServicesCoordinator : public Foundation::Object {
public:
    static std::shared_ptr<AbacorServicesCoordinator> create();
    AbacorServicesCoordinator() = default;

    // Registers one DefaultApplication, over the shared application object, for Application in the
    // framework's process-wide container. A failure (a second call) goes to the framework's assertion
    // hook, which does nothing; the first registration stays.
    void registerServices();
};

} // namespace Abacor
