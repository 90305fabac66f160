/*
 * Hands lines from callers to one writing thread through a queue in State, guarded by its mutex.
 * The thread takes a line out, writes it without the lock, then takes the lock again to record the
 * result and call the handlers. finish() closes the state, which both the thread and later write()
 * calls check before doing more.
 */
#include "Sumora_Notification_Service/OutputWriter.h"

#include <cerrno>
#include <unistd.h>

namespace Sumora_Notification_Service {

namespace {

// Writes the text whole; gives the error number of a failed write, 0 on success.
int writeWhole(int fd, const std::string& text)
{
    // write(2) may take only part of the text, so each round goes on from what is already out.
    for (std::size_t done = 0; done < text.size();) {
        ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno; EIO stands for it, since 0 would mean success.
        if (put <= 0)
            return put < 0 ? errno : EIO;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

} // namespace

void OutputWriter::drop(State& state, Line line)
{
    // A line without a request leaves no trace when dropped.
    if (line.request)
        state.dropped.push_back(std::move(*line.request));
}

OutputWriter::OutputWriter(int fd, Handlers handlers)
    : m_state(std::make_shared<State>())
{
    // Set before the thread starts, so no lock is needed yet.
    m_state->fd = fd;
    m_state->handlers = std::move(handlers);
    m_thread = std::thread([state = m_state] { run(state); });
}

OutputWriter::~OutputWriter()
{
    // The deadline has already passed, so this closes the state without waiting for the output.
    finish(Clock::now());
    bool writing = false;
    {
        std::lock_guard lock(m_state->mutex);
        writing = m_state->writing.has_value();
    }
    // Caught in a write that may never return: it ends with the process. Otherwise it has seen the
    // writer closed, or will, and ends.
    if (writing)
        m_thread.detach();
    else
        m_thread.join();
}

void OutputWriter::run(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->closed || !state->lines.empty(); });
        if (state->closed)
            return;
        // Kept in the state during the unlocked write, so that isDrained() and finish() still
        // count this line.
        state->writing = std::move(state->lines.front());
        state->lines.pop_front();
        auto text = state->writing->text + "\n";
        lock.unlock();
        int error = writeWhole(state->fd, text);
        lock.lock();
        auto line = std::move(*state->writing);
        state->writing.reset();
        // finish() may have closed the state during the write; it has then reported this line
        // itself, and no handler may run.
        if (state->closed)
            return;
        if (error) {
            state->failed = true;
            drop(*state, std::move(line));
            while (!state->lines.empty()) {
                drop(*state, std::move(state->lines.front()));
                state->lines.pop_front();
            }
            // Handlers are called with the mutex held, so finish() cannot return in the middle of
            // one. A handler must not call this writer directly, as the mutex is not recursive.
            if (state->handlers.failed)
                state->handlers.failed(error);
        } else if (state->handlers.written) {
            state->handlers.written(line.request);
        }
        // Also reached after a failure, since the queue was emptied above.
        if (state->lines.empty() && state->handlers.drained)
            state->handlers.drained();
        state->changed.notify_all();
    }
}

void OutputWriter::write(std::string line, std::optional<std::string> request)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->closed)
        return;
    if (m_state->failed) {
        drop(*m_state, { std::move(line), std::move(request) });
        return;
    }
    m_state->lines.push_back({ std::move(line), std::move(request) });
    m_state->changed.notify_all();
}

bool OutputWriter::isDrained() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->failed || (m_state->lines.empty() && !m_state->writing);
}

std::vector<std::string> OutputWriter::finish(std::optional<Clock::time_point> deadline)
{
    auto& state = *m_state;
    std::unique_lock lock(state.mutex);
    auto drained = [&] { return state.closed || state.failed || (state.lines.empty() && !state.writing); };
    if (deadline)
        state.changed.wait_until(lock, *deadline, drained);
    else
        state.changed.wait(lock, drained);
    std::vector<std::string> unwritten;
    // Only the first call gives requests; on a closed state the list stays empty.
    if (!state.closed) {
        unwritten = std::move(state.dropped);
        // Copied, because the thread will still move this line out. With "a" in the write and "b"
        // and "c" queued at the deadline, the result is a, b, c.
        if (state.writing && state.writing->request)
            unwritten.push_back(*state.writing->request);
        for (const auto& line : state.lines) {
            if (line.request)
                unwritten.push_back(*line.request);
        }
    }
    state.closed = true;
    state.lines.clear();
    state.changed.notify_all();
    return unwritten;
}

} // namespace Sumora_Notification_Service
