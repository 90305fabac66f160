#include "Platform/Swift/Diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Swift {

namespace {

struct Sink {
    std::mutex mutex; // held for each delivery, which is what serialises them
    std::vector<std::pair<std::uint64_t, DiagnosticsHandler>> handlers; // oldest first
    std::uint64_t lastId = 0;
};

Sink& sink()
{
    // Never destroyed: reports may come from threads that outlive static destruction.
    static auto* shared = new Sink;
    return *shared;
}

// Whether this thread is inside a delivery (its handler reports again).
thread_local bool t_delivering = false;

void writeLine(std::string text)
{
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

void report(Diagnostic diagnostic)
{
    // A handler that reports would wait for the lock its own delivery holds.
    if (t_delivering) {
        writeLine(std::move(diagnostic.text));
        return;
    }
    auto& shared = sink();
    std::lock_guard lock(shared.mutex);
    t_delivering = true;
    struct Delivered {
        ~Delivered() { t_delivering = false; }
    } delivered;
    for (auto each = shared.handlers.rbegin(); each != shared.handlers.rend(); ++each) {
        if (each->second(diagnostic))
            return;
    }
    writeLine(std::move(diagnostic.text));
}

std::uint64_t addDiagnosticsHandler(DiagnosticsHandler handler)
{
    auto& shared = sink();
    std::lock_guard lock(shared.mutex);
    shared.handlers.emplace_back(++shared.lastId, std::move(handler));
    return shared.lastId;
}

void removeDiagnosticsHandler(std::uint64_t id)
{
    auto& shared = sink();
    std::lock_guard lock(shared.mutex);
    std::erase_if(shared.handlers, [id](const auto& each) { return each.first == id; });
}

std::size_t diagnosticsHandlerCount()
{
    auto& shared = sink();
    std::lock_guard lock(shared.mutex);
    return shared.handlers.size();
}

} // namespace Swift
