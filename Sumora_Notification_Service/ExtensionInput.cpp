/*
 * Reads protocol lines on a thread of its own and hands the parsed inputs to handlers on the main
 * queue. Requests and malformed lines count as waiting from their handover until release is
 * called, so each needs one release. At the maximum, further ones are held back in order while
 * other inputs pass them. The thread sleeps in a single poll over a wake-up pipe, the signals and
 * the input; a signal ends the reading.
 */
#include "Sumora_Notification_Service/ExtensionInput.h"

#include "Platform/Dispatch/Queue.h"
#include "Sumora_Notification_Service/ExtensionProtocol.h"
#include "Sumora_Notification_Service/StopSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace Sumora_Notification_Service {

ExtensionInput::ExtensionInput(int fd, int signals, std::size_t maximumWaiting, Handlers handlers)
    : m_fd(fd)
    , m_signals(signals)
    , m_maximumWaiting(maximumWaiting)
    , m_handlers(std::move(handlers))
    , m_reader(fd, ExtensionProtocol::maximumLineLength)
{
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("the input's wake-up pipe could not be made");
    // Started last, because run uses the pipe and the reader at once.
    m_thread = std::thread([this] { run(); });
}

ExtensionInput::~ExtensionInput()
{
    // The thread may be asleep in poll without a timeout, so it must be woken before the join. The
    // pipe is closed after the join, as the thread still polls it until then.
    stop();
    m_thread.join();
    close(m_wake[0]);
    close(m_wake[1]);
}

void ExtensionInput::release()
{
    // Lowered before the wake-up, so the woken thread already sees the room.
    m_waiting.fetch_sub(1);
    wake();
}

void ExtensionInput::stop()
{
    m_stopped = true;
    wake();
}

void ExtensionInput::wake()
{
    char byte = 0;
    if (write(m_wake[1], &byte, 1) < 0) {
        // A full pipe wakes the thread all the same.
    }
}

bool ExtensionInput::isAnswered(const ExtensionProtocol::Input& input) noexcept
{
    return std::holds_alternative<ExtensionProtocol::Request>(input)
        || std::holds_alternative<ExtensionProtocol::Malformed>(input);
}

bool ExtensionInput::hasRoom() const noexcept
{
    return m_waiting.load() < m_maximumWaiting;
}

bool ExtensionInput::mayReadAhead() const noexcept
{
    return m_held.size() < maximumReadAhead && m_heldBytes < maximumReadAheadBytes;
}

void ExtensionInput::handOver(ExtensionProtocol::Input input)
{
    // Counted before the handler is queued, so its release cannot come ahead of the count.
    if (isAnswered(input))
        m_waiting.fetch_add(1);
    // The block owns a copy of the handler and does not refer to this object, which may be gone
    // when it runs.
    Dispatch::Queue::main()->async(
        [handler = m_handlers.input, input = std::move(input)]() mutable { handler(std::move(input)); });
}

// With a maximum of 2 and three requests followed by an unanswered input, two requests go over,
// the third is held and the last input passes it. Stopping ignores both the room and the
// read-ahead limits.
void ExtensionInput::takeLines(bool stopping)
{
    if (m_stopped)
        return;
    while (!m_held.empty() && (stopping || hasRoom())) {
        m_heldBytes -= m_held.front().bytes;
        handOver(std::move(m_held.front().input));
        m_held.pop_front();
    }
    while (stopping || mayReadAhead()) {
        auto line = m_reader.nextBuffered();
        if (!line)
            break;
        auto input = line->overlong ? ExtensionProtocol::Input(ExtensionProtocol::overlongLine())
                                    : ExtensionProtocol::parse(line->text);
        // Room alone is not enough: a release may come during this loop, and a new request must
        // not overtake a held one.
        if (!isAnswered(input) || stopping || (m_held.empty() && hasRoom())) {
            handOver(std::move(input));
        } else {
            m_heldBytes += line->text.size();
            m_held.push_back({ std::move(input), line->text.size() });
        }
    }
}

int ExtensionInput::wait(bool readInput)
{
    // poll ignores a negative descriptor, which is how reading is switched off.
    pollfd ready[3]
        = { { m_wake[0], POLLIN, 0 }, { m_signals, POLLIN, 0 }, { readInput ? m_fd : -1, POLLIN, 0 } };
    // An interrupted poll counts as no signal; the caller's loop comes round again.
    if (poll(ready, 3, -1) < 0)
        return 0;
    if (ready[0].revents) {
        char drained[64];
        // The pipe does not block, so the read fails once it is empty and ends the loop.
        while (read(m_wake[0], drained, sizeof drained) > 0) { }
    }
    if (ready[1].revents)
        return StopSignals::take(m_signals).value_or(0);
    if (ready[2].revents)
        m_reader.fill();
    return 0;
}

void ExtensionInput::run()
{
    bool ended = false;
    while (!m_stopped) {
        takeLines(false);
        // Ended once every line is handed over, held ones included.
        if (!ended && m_reader.atEnd() && m_held.empty()) {
            // Queued after the last line's handler, and at most once.
            ended = true;
            Dispatch::Queue::main()->async(m_handlers.endOfInput);
        }
        // At its end the input would report ready at once every time and keep the loop spinning,
        // so it is left out.
        if (int signal = wait(!m_reader.atEnd() && mayReadAhead() && !m_stopped)) {
            // What was read whole is answered, room or not; nothing more is read.
            if (!m_stopped)
                takeLines(true);
            Dispatch::Queue::main()->async([handler = m_handlers.signalled, signal] { handler(signal); });
            break;
        }
    }
    // Signals that come later are not acted on: the program is already stopping.
    while (!m_stopped)
        wait(false);
}

} // namespace Sumora_Notification_Service
