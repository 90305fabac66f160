#include "Platform/Swift/Diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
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

} // namespace

void report(Diagnostic diagnostic)
{
    auto& shared = sink();
    std::lock_guard lock(shared.mutex);
    for (auto each = shared.handlers.rbegin(); each != shared.handlers.rend(); ++each) {
        if (each->second(diagnostic))
            return;
    }
    diagnostic.text += '\n';
    std::fwrite(diagnostic.text.data(), 1, diagnostic.text.size(), stderr);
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
