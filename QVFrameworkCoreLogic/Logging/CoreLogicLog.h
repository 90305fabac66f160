#pragma once

#include <string_view>

namespace QVFrameworkCoreLogic::CoreLogicLog {

// The unified log's subsystem of the module's own reports (the subsystem of OrvaneLoggers::CL, whose
// level operations write nothing).
inline constexpr std::string_view subsystem = "com.orvanelabs.corelogic";

// Writes one failure of the module's to the unified log at error level, under the category ("Cache",
// "Keychain"), as public text so that a user's log shows it: what failed and why (paths, statuses, the
// system's texts), never a key or a value. Safe from any thread, also while the process exits.
void error(std::string_view category, std::string_view message);

} // namespace QVFrameworkCoreLogic::CoreLogicLog
