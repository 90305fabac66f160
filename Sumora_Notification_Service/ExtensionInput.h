#pragma once

#include "Sumora_Notification_Service/ExtensionProtocol.h"
#include "Sumora_Notification_Service/InputLineReader.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <thread>

namespace Sumora_Notification_Service {

// The program's input, read and parsed on a thread of its own and handed to the main queue one line
// at a time, in order. A line that is answered (a request, or a malformed line, whose error is
// its answer) waits until release() says its answer is out; at most `maximumWaiting` wait, and the
// answered lines read beyond them are held here, in order, up to `maximumReadAhead` lines and
// `maximumReadAheadBytes` of line text (at least one line), after which reading pauses. Expire lines
// and blank lines are handed over as soon as they are read, ahead of the lines held: an expire line
// reaches the running request while the answers before it wait.
//
// A stop signal (see StopSignals) ends the reading: every complete line already read, held ones
// included, is handed over all the same, then `signalled`. The thread goes on watching for a signal
// after the end of input, until stop().
class ExtensionInput {
public:
    static constexpr std::size_t maximumReadAhead = 16;
    static constexpr std::size_t maximumReadAheadBytes = std::size_t { 4 } * 1024 * 1024;

    struct Handlers {
        std::function<void(ExtensionProtocol::Input input)> input;
        std::function<void()> endOfInput;
        std::function<void(int signal)> signalled;
    };

    // Reads `fd`; `signals` is StopSignals' read end, or -1. The handlers run on the main queue.
    ExtensionInput(int fd, int signals, std::size_t maximumWaiting, Handlers handlers);
    // Stops and waits for the thread.
    ~ExtensionInput();
    ExtensionInput(const ExtensionInput&) = delete;
    ExtensionInput& operator=(const ExtensionInput&) = delete;

    // Whether the input waits for release() once handed over: requests and malformed lines.
    static bool isAnswered(const ExtensionProtocol::Input& input) noexcept;

    // One answered line handed over has its answer out. Any thread.
    void release();
    // Nothing more is read or handed over; the thread ends. Any thread.
    void stop();

private:
    struct Held {
        ExtensionProtocol::Input input;
        std::size_t bytes = 0;
    };

    void run();
    bool hasRoom() const noexcept;
    bool mayReadAhead() const noexcept;
    // Parses the complete lines read so far, handing over or holding each; those held go first
    // while there is room.
    void takeLines(bool stopping);
    void handOver(ExtensionProtocol::Input input);
    // Waits for input (when there is room for it), a signal, or a wake-up. Gives the signal, if any.
    int wait(bool readInput);
    void wake();

    int m_fd;
    int m_signals;
    std::size_t m_maximumWaiting;
    Handlers m_handlers;
    InputLineReader m_reader;
    int m_wake[2] = { -1, -1 };
    std::deque<Held> m_held; // the reading thread's own
    std::size_t m_heldBytes = 0;
    std::atomic<std::size_t> m_waiting { 0 };
    std::atomic<bool> m_stopped { false };
    std::thread m_thread;
};

} // namespace Sumora_Notification_Service
