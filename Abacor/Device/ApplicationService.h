#pragma once

#include "Abacor/Services/Application.h"

#include <functional>
#include <memory>

namespace Abacor {

// Where the framework's device facts get the `Application` service from: the framework's process-wide
// container (Services::default_()), unless a provider is set here (tests set one). A missing service
// stops the program with the container's text for a missing Application service.
using ApplicationServiceProvider = std::function<std::shared_ptr<Application>()>;

// The service; a provider that gives none also stops the program. Any thread.
std::shared_ptr<Application> applicationService();
// Null goes back to the unconnected default. Any thread.
void setApplicationServiceProvider(ApplicationServiceProvider provider);

} // namespace Abacor
