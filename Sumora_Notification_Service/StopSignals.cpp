/*
 * Carries stop signals from a handler to ordinary code through a pipe. install() makes the pipe
 * and sets the handlers, onSignal() writes one byte per signal, and take() reads them back one at
 * a time.
 */
#include "Sumora_Notification_Service/StopSignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Sumora_Notification_Service::StopSignals {

namespace {

constexpr std::array kSignals { SIGTERM, SIGINT, SIGHUP };

// Stays -1 until the pipe exists; the handler then writes nothing.
std::atomic<int> s_writeEnd { -1 };

// Only async-signal-safe calls: one write, errno kept.
void onSignal(int signal)
{
    int saved = errno;
    auto number = static_cast<unsigned char>(signal);
    int writeEnd = s_writeEnd.load(std::memory_order_relaxed);
    if (writeEnd >= 0 && write(writeEnd, &number, 1) < 0) {
        // A full pipe already holds a signal that stops the program.
    }
    errno = saved;
}

int makePipe()
{
    int ends[2];
    // Non-blocking at both ends: the handler must not hang on a full pipe, nor take() on an empty
    // one.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    // Stored before the handlers are set, or a signal arriving in between would be lost.
    s_writeEnd.store(ends[1]);
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    return ends[0];
}

} // namespace

int install()
{
    // Initialized once, even with several threads calling; a failure is kept too, so later calls
    // give -1 again.
    static int readEnd = makePipe();
    return readEnd;
}

std::optional<int> take(int readEnd)
{
    unsigned char number = 0;
    for (;;) {
        ssize_t got = read(readEnd, &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1)
            return std::nullopt;
        return number;
    }
}

const char* name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace Sumora_Notification_Service::StopSignals
