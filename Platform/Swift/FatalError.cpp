/*
 * Prints a message and aborts, first calling the process-wide hook if one is set; when the hook
 * returns, the abort still follows.
 */
#include "Platform/Swift/FatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Swift {

namespace {
std::atomic<FatalErrorHook> s_hook { nullptr };
}

void setFatalErrorHook(FatalErrorHook hook) noexcept
{
    s_hook.store(hook);
}

void fatalError(std::string_view message)
{
    if (auto hook = s_hook.load())
        hook(message);
    // The precision bounds the read, as a string_view need not be null-terminated.
    std::fprintf(stderr, "Fatal error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace Swift
