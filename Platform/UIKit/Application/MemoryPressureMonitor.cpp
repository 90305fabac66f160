/*
 * Turns the kernel's running total of memory stall time into memory warnings. start makes the
 * shared State and takes a first sample; each sample reads the file, compares total and clock with
 * the previous reading, queues a warning on the main queue if the share is reached, and schedules
 * the next sample. The scheduled blocks hold the State weakly and check its stopped flag, so the
 * chain ends once the monitor is destroyed.
 */
#include "Platform/UIKit/Application/MemoryPressureMonitor.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/UIKit/Application/Application.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace UIKit {

namespace {

// Returns none when the file cannot be opened, a read fails or the text grows too long; an empty
// file gives an empty string.
std::optional<std::string> readText(const std::filesystem::path& path)
{
    // The kernel's files report no size: read until the end, a small buffer at a time.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[512];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ::close(fd);
            if (count < 0)
                return std::nullopt;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // Past 65,536 bytes the whole text is dropped, which bounds the memory used on a file that
        // does not end.
        if (text.size() > 64 * 1024) {
            ::close(fd);
            return std::nullopt;
        }
    }
}

} // namespace

struct MemoryPressureMonitor::State : std::enable_shared_from_this<MemoryPressureMonitor::State> {
    // The parameter hides the member and has been moved from, so the queue is chosen through
    // this->options. That works because options is declared, and so initialized, before queue.
    explicit State(Options options)
        : options(std::move(options))
        , queue(this->options.queue ? this->options.queue : Dispatch::Queue::create("uikit.memorypressure"))
    { }

    void scheduleNext()
    {
        queue->asyncAfter(options.interval, [weak = weak_from_this()] {
            if (auto self = weak.lock(); self && !self->stopped.load())
                self->sample();
        });
    }

    void sample()
    {
        auto text = readText(options.path);
        auto stalled = text ? stalledMicroseconds(*text) : std::nullopt;
        Dispatch::TimePoint now = Dispatch::Clock::now();
        if (stalled && last) {
            // With the default options, readings 2 s apart give 2,000,000 microseconds elapsed, so
            // a rise of 200,000 or more in the total warns.
            auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - lastTime).count();
            // A counter that went back (another pressure file, a reset) starts over.
            if (*stalled >= *last && elapsed > 0
                && static_cast<double>(*stalled - *last)
                    >= options.stalledShare * static_cast<double>(elapsed))
                Dispatch::Queue::main()->async([] { Application::shared()->receiveMemoryWarning(); });
        }
        // A failed reading stores none, so the next good one only sets a new base: a warning needs
        // two good readings in a row.
        last = stalled;
        lastTime = now;
        // The next sample is scheduled only after this one is done, so samples do not overlap.
        scheduleNext();
    }

    const Options options;
    const std::shared_ptr<Dispatch::Queue> queue;
    std::atomic<bool> stopped { false };
    // Touched on the queue only.
    std::optional<std::uint64_t> last;
    Dispatch::TimePoint lastTime {};
};

std::unique_ptr<MemoryPressureMonitor> MemoryPressureMonitor::start(Options options)
{
    auto state = std::make_shared<State>(std::move(options));
    // The first reading is the base the next is compared with.
    if (state->queue == Dispatch::Queue::main() && Dispatch::MainLoop::isMainThread())
        state->sample();
    else
        state->queue->sync([&] { state->sample(); });
    return std::unique_ptr<MemoryPressureMonitor>(new MemoryPressureMonitor(std::move(state)));
}

MemoryPressureMonitor::MemoryPressureMonitor(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

MemoryPressureMonitor::~MemoryPressureMonitor()
{
    // The flag is set before the wait below, so a block that runs later finds it and takes no
    // sample. On the main thread with the main queue the wait is skipped, as it would wait for
    // itself.
    m_state->stopped.store(true);
    // A reading under way finishes before the monitor is gone; none starts after.
    if (!(m_state->queue == Dispatch::Queue::main() && Dispatch::MainLoop::isMainThread()))
        m_state->queue->sync([] {});
}

std::optional<std::uint64_t> MemoryPressureMonitor::stalledMicroseconds(std::string_view text)
{
    // "some avg10=0.00 avg60=0.00 avg300=0.00 total=12345"
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline passes npos as the length, which takes the rest of the
        // text.
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.starts_with("some "))
            continue;
        auto at = line.find(" total=");
        if (at == std::string_view::npos)
            return std::nullopt;
        // 7 is the length of " total=". Parsing stops at the first character that is not a digit,
        // so the example line gives 12345.
        std::string_view digits = line.substr(at + 7);
        std::uint64_t value = 0;
        auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // No digits, or a number too large for 64 bits, counts as no reading.
        if (error != std::errc() || rest == digits.data())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace UIKit
