#pragma once

#include <optional>

namespace Sumora_Notification_Service {

// SIGTERM, SIGINT and SIGHUP turned into bytes on a pipe (the self-pipe way: the handler does nothing
// but write the signal's number), so that a thread can wait for them with poll among other
// descriptors. Installed once per process; later calls give the same pipe.
namespace StopSignals {

// The pipe's read end (non-blocking), or -1 when the pipe could not be made; the handlers are
// installed from then on.
int install();

// Reads one signal number from the read end; none when nothing is waiting.
std::optional<int> take(int readEnd);

// "SIGTERM", "SIGINT", "SIGHUP"; "a signal" for any other.
const char* name(int signal);

} // namespace StopSignals

} // namespace Sumora_Notification_Service
