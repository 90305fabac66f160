// The process-wide hooks of Platform/Swift a test may change only for its own length.
#include "Platform/Swift/Diagnostics.h"
#include "Platform/Testing/ProcessHooks.h"

#include <string>

namespace {

// Report handlers come and go with the capture scopes (Testing::DiagnosticsCapture) of one test.
const Testing::WatchedProcessHook s_swiftHooksDiagnosticsHandlers(
    "Swift::report handlers", [] { return std::to_string(Swift::diagnosticsHandlerCount()); });

} // namespace
