#pragma once

#include "Sumora_Notification_Service/InputLineReader.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

namespace Sumora_Notification_Service {

// The program's input, read on a thread of its own and handed to the main queue line by line, never
// more than `maximumWaiting` lines ahead: each line handed over waits until release() says it was
// dealt with (a request, once it is answered), and reading pauses while that many wait. A stop signal
// (see StopSignals) ends the reading: the complete lines already read are handed over all the same,
// then `signalled`. The thread goes on watching for a signal after the end of input, until stop().
class ExtensionInput {
public:
    struct Handlers {
        std::function<void(InputLineReader::Line line)> line;
        std::function<void()> endOfInput;
        std::function<void(int signal)> signalled;
    };

    // Reads `fd`; `signals` is StopSignals' read end, or -1. The handlers run on the main queue.
    ExtensionInput(int fd, int signals, std::size_t maximumWaiting, Handlers handlers);
    // Stops and waits for the thread.
    ~ExtensionInput();
    ExtensionInput(const ExtensionInput&) = delete;
    ExtensionInput& operator=(const ExtensionInput&) = delete;

    // One line handed over has been dealt with. Any thread.
    void release();
    // Nothing more is read or handed over; the thread ends. Any thread.
    void stop();

private:
    void run();
    bool hasRoom() const noexcept;
    void handOver(InputLineReader::Line line);
    // Waits for input (when there is room for it), a signal, or a wake-up. Gives the signal, if any.
    int wait(bool readInput);
    void wake();

    int m_fd;
    int m_signals;
    std::size_t m_maximumWaiting;
    Handlers m_handlers;
    InputLineReader m_reader;
    int m_wake[2] = { -1, -1 };
    std::atomic<std::size_t> m_waiting { 0 };
    std::atomic<bool> m_stopped { false };
    std::thread m_thread;
};

} // namespace Sumora_Notification_Service
