// The process-wide hooks of Platform/OSLog a test may change only for its own length.
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/ProcessHooks.h"

#include <string>

namespace {

const Testing::WatchedProcessHook s_osLogHooksLevel("OSLog::Configuration::level",
    [] { return std::to_string(static_cast<int>(OSLog::Configuration::level())); });
const Testing::WatchedProcessHook s_osLogHooksPrivateData("OSLog::Configuration::isPrivateDataEnabled",
    [] { return std::string(OSLog::Configuration::isPrivateDataEnabled() ? "yes" : "no"); });
const Testing::WatchedProcessHook s_osLogHooksSink(
    "OSLog::Sink::current", [] { return Testing::addressText(OSLog::Sink::current().get()); });

} // namespace
