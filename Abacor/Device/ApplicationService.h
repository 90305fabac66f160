#pragma once

#include "Abacor/Services/Application.h"

#include <functional>
#include <memory>

namespace Abacor {

// Where the framework's device facts get the `Application` service from: the framework's container
// once it is connected here, keyed by the service type alone. Until a provider is set, a lookup stops
// the program with the container's text for a missing Application service.
using ApplicationServiceProvider = std::function<std::shared_ptr<Application>()>;

// The service; a provider that gives none also stops the program. Any thread.
std::shared_ptr<Application> applicationService();
// Null goes back to the unconnected default. Any thread.
void setApplicationServiceProvider(ApplicationServiceProvider provider);

} // namespace Abacor
