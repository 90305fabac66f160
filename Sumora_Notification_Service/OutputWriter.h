#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Sumora_Notification_Service {

// The program's answer lines, written whole and in order to a descriptor by a thread of its own, so
// that the main thread never waits for whoever reads them: a reader that stops reading holds up the
// answers, never the program's reaction to a stop signal.
//
// Each line is written with write(2) until all of it is out (a line and its newline); its
// `written` handler is then told. A write that fails ends the writing: `failed` is told the error
// number once, and the lines waiting then or given later are dropped. Handlers run on the writer's
// thread, never after finish() has returned.
class OutputWriter {
public:
    using Clock = std::chrono::steady_clock;

    struct Handlers {
        // A line is out; `request` is what write() was given with it.
        std::function<void(const std::optional<std::string>& request)> written;
        std::function<void(int error)> failed;
        // Every line given so far is out.
        std::function<void()> drained;
    };

    OutputWriter(int fd, Handlers handlers);
    // finish() at once; a thread caught in a write is left to end by itself.
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Adds a line (without its newline), with the identifier of the request it answers, if any. Any
    // thread.
    void write(std::string line, std::optional<std::string> request);
    // Every line given is out, or the writing failed.
    bool isDrained() const;
    // Waits until every line given is out or the writing failed, or until `deadline`; from then on
    // nothing more is written and no handler is called. Gives the requests of the lines that were not
    // written whole (dropped ones included), in the order they were given.
    std::vector<std::string> finish(std::optional<Clock::time_point> deadline = std::nullopt);

private:
    struct Line {
        std::string text;
        std::optional<std::string> request;
    };
    // Shared with the thread, which may outlive this object when a write never returns.
    struct State {
        int fd = -1;
        Handlers handlers;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Line> lines;
        std::optional<Line> writing;
        std::vector<std::string> dropped; // the requests of lines a failed write left unwritten
        bool failed = false;
        bool closed = false;
    };

    static void run(const std::shared_ptr<State>& state);
    static void drop(State& state, Line line);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace Sumora_Notification_Service
