// What a piped session of the command-line host costs when it keeps its state: 1,000 one-term lines
// ("1", then "+ 1", the last "+ 1 =") with the state folder on a memory filesystem (/dev/shm), on
// the scratch folder's filesystem ($TMPDIR) and with none, for the standard and the fraction
// calculator. A session saves its whole state after every line it answers, so the first two cost
// what a save of a growing equation costs, a thousand times over.
#include "bench/ChildProcess.h"
#include "bench/Smoke.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

enum class Calculator { standard, fraction };
enum class Folder { memory, scratch, none };

int sessionLines()
{
    return BenchSupport::fullOrSmoke(1000, 20);
}

const std::string& sessionInput()
{
    static const std::string path = [] {
        std::string text = "1\n";
        for (int line = 1; line < sessionLines() - 1; ++line)
            text += "+ 1\n";
        text += "+ 1 =\n";
        return BenchSupport::writeTemporary(text);
    }();
    return path;
}

// A folder of its own on the memory filesystem, removed when the bench ends; empty when there is
// none that may be written.
class MemoryFolder {
public:
    MemoryFolder()
    {
        std::string pattern = "/dev/shm/abacor-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~MemoryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const MemoryFolder& memoryFolder()
{
    static const MemoryFolder folder;
    return folder;
}

void HostSession(benchmark::State& state)
{
    const auto calculator = static_cast<Calculator>(state.range(0));
    const auto folder = static_cast<Folder>(state.range(1));
    std::filesystem::path base;
    if (folder == Folder::memory) {
        base = memoryFolder().path();
        if (base.empty()) {
            state.SkipWithError("no memory filesystem at /dev/shm");
            return;
        }
    } else if (folder == Folder::scratch) {
        base = BenchSupport::scratchFolder();
    }
    // The sum, as the display writes it (1,000 or 1000, by the locale) or as a fraction.
    const std::string sum = std::to_string(sessionLines());
    const std::string grouped
        = sum.size() > 3 ? std::string(sum, 0, sum.size() - 3).append(",").append(sum, sum.size() - 3) : sum;
    auto line = [](std::string_view label, const std::string& value) {
        std::string text(label);
        text.append(value).append("\n");
        return text;
    };
    const std::vector<std::string> answers = calculator == Calculator::standard
        ? std::vector<std::string> { line("display: ", sum), line("display: ", grouped) }
        : std::vector<std::string> { line("result (mixed): ", sum) };
    std::vector<double> cpu;
    int run = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::vector<std::string> arguments { ORVANE_HOST_PROGRAM };
        if (calculator == Calculator::fraction)
            arguments.emplace_back("--fraction");
        std::vector<std::string> environment;
        if (folder == Folder::none) {
            environment = { "PATH=/usr/bin:/bin" }; // no home: the host keeps nothing
        } else {
            // A fresh folder for every run, so that each starts from an empty state.
            auto stateFolder = base / std::string("state-").append(std::to_string(run++));
            arguments.insert(arguments.end(), { "--state-dir", stateFolder.string() });
        }
        auto times = BenchSupport::runChild(arguments, sessionInput().c_str(), environment);
        const bool answered = std::any_of(answers.begin(), answers.end(),
            [&](const std::string& answer) { return times.output.find(answer) != std::string::npos; });
        if (!answered) {
            state.SkipWithError("the session did not end at the sum of its lines");
            return;
        }
        state.SetIterationTime(times.wall);
        cpu.push_back(times.cpu);
    }
    double total = 0;
    for (double value : cpu)
        total += value;
    state.counters["cpu_s"] = cpu.empty() ? 0 : total / static_cast<double>(cpu.size());
    state.counters["lines"] = sessionLines();
}

void sessionCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({ "fraction", "folder" });
    for (int calculator : { 0, 1 })
        for (int folder : { 0, 1, 2 })
            bench->Args({ calculator, folder });
}
// Wall time per session; folder 0 is the memory filesystem, 1 the scratch folder's, 2 none.
BENCHMARK(HostSession)
    ->Apply(sessionCases)
    ->UseManualTime()
    ->Iterations(BenchSupport::fullOrSmoke(3, 1))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
