// The process-wide hooks of QVFrameworkCoreUI a test may change only for its own length.
#include "Platform/Testing/ProcessHooks.h"
#include "QVFrameworkCoreUI/Logging/OrvaneLoggersCU.h"
#include "QVFrameworkCoreUI/Text/NSStringDrawing.h"

namespace {

const Testing::WatchedProcessHook s_coreUIHooksLogger("OrvaneLoggers::CU",
    [] { return Testing::addressText(QVFrameworkCoreLogic::OrvaneLoggers::CU().get()); });
const Testing::WatchedProcessHook s_coreUIHooksStringDrawing(
    "QVFrameworkCoreUI::StringDrawingTools::installed",
    [] { return Testing::addressText(QVFrameworkCoreUI::StringDrawingTools::installed().get()); });
} // namespace
