#pragma once

#include <string_view>

namespace Swift {

// Stops the process the way the language runtime does: "Fatal error: <message>" on standard error,
// then abort. Every fixed-text fatal stop of the system goes through here, so death tests can match it.
[[noreturn]] void fatalError(std::string_view message);

// Replaces what fatalError does before it aborts (tests of code that must not die use it sparingly).
using FatalErrorHook = void (*)(std::string_view message);
void setFatalErrorHook(FatalErrorHook hook) noexcept;

} // namespace Swift
