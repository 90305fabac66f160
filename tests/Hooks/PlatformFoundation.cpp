// The process-wide hooks of Platform/Foundation a test may change only for its own length.
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ProcessHooks.h"

namespace {

// The text is the identifier alone, so replacing the locale with another of the same identifier
// does not show.
const Testing::WatchedProcessHook s_foundationHooksLocale(
    "Foundation::Locale::current", [] { return Foundation::Locale::current().identifier(); });
const Testing::WatchedProcessHook s_foundationHooksTimeZone(
    "Foundation::TimeZone::current", [] { return Foundation::TimeZone::current().identifier(); });
// The folder is compared as path text, so two spellings of one folder count as different.
const Testing::WatchedProcessHook s_foundationHooksPreferences(
    "Foundation::UserDefaults::preferencesDirectory",
    [] { return Foundation::UserDefaults::preferencesDirectory().string(); });
// The main bundle is told apart by its object's address, not by its contents.
const Testing::WatchedProcessHook s_foundationHooksMainBundle(
    "Foundation::Bundle::main", [] { return Testing::addressText(Foundation::Bundle::main().get()); });

} // namespace
