// The process-wide hooks of QVFrameworkCoreLogic a test may change only for its own length.
#include "Platform/Testing/ProcessHooks.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"

#include <string>

namespace {

// (The process-wide service container cannot take a registration back, so its registrations are
// not watched: a test registers into a `withDependencies` container of its own.)

const Testing::WatchedProcessHook s_coreLogicHooksCaches("QVFrameworkCoreLogic::CachesDirectory::url", [] {
    auto directory = QVFrameworkCoreLogic::CachesDirectory::url();
    return directory ? directory->string() : std::string("none");
});
} // namespace
