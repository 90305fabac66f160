// The process-wide hooks of Platform/WatchConnectivity a test may change only for its own length.
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/WatchConnectivity/Session.h"

#include <string>

namespace {

const Testing::WatchedProcessHook s_watchConnectivityHooksSupported("WatchConnectivity::Session::isSupported",
    [] { return std::string(WatchConnectivity::Session::isSupported() ? "yes" : "no"); });

} // namespace
