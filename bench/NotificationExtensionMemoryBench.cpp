// The extension program over a long run: 2,000 requests of 200 KB each (user info without media; 300
// in the suite's brief run), fed as fast as the pipe takes them while the answers are read. Reports
// the program's resident memory after the first quarter of the answers, at the end, and its peak
// (VmHWM), in MiB: flat means the end is no higher than after the first quarter. A gate as well: the
// program exits 1 when the peak is above 60 MiB (code that kept every request reached 105 at 200
// requests) or when an answer is missing.
#include "Platform/Testing/TemporaryDirectory.h"
#include "bench/Smoke.h"
#include "tests/Sumora_Notification_Service/ExtensionProcess.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

const int kRequests = BenchSupport::fullOrSmoke(2000, 300);
constexpr std::size_t kRequestSize = std::size_t { 200 } * 1024;
constexpr double kPeakLimitMiB = 60;

bool s_failed = false;

// The content of a request of about `size` bytes: user info of many small keyed texts, as payloads
// carry them.
std::string content(std::size_t size)
{
    nlohmann::json userInfo = nlohmann::json::object();
    std::string text(80, 'v');
    for (int key = 0; userInfo.dump().size() < size && key < 100000; key += 100) {
        for (int i = key; i < key + 100; ++i)
            userInfo[std::string("key").append(std::to_string(i))] = text;
    }
    return nlohmann::json { { "title", "Long run" }, { "userInfo", std::move(userInfo) } }.dump();
}

// A "Vm...:" figure of /proc/<pid>/status, in MiB; 0 when it cannot be read.
double statusMebibytes(pid_t pid, const std::string& field)
{
    std::ifstream status(std::string("/proc/").append(std::to_string(pid)).append("/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

void BM_LongRunResidentMemory(benchmark::State& state)
{
    Testing::TemporaryDirectory folder("orvane-extension-memory");
    auto info = folder.path() / "Info.plist";
    std::ofstream(info) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>NSExtensionPrincipalClass</key><string>NotificationService</string>
<key>engagementAccountId</key><string>BENCH-000-001</string>
<key>engagementAccountToken</key><string>bench-1</string>
</dict></plist>
)";
    // The same content for every request: building 400 MB of JSON is not measured.
    auto body = content(kRequestSize);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        ExtensionTesting::ExtensionProcess process({ ORVANE_EXTENSION_PROGRAM, "--info", info.string() },
            (folder.path() / "stderr.txt").string(), { "TMPDIR=" + folder.path().string() });
        std::thread writer([&] {
            for (int number = 0; number < kRequests; ++number) {
                // Appended piece by piece: GCC 12 at -O3 reports a false overlap for "..." + std::string.
                std::string line = R"({"identifier":"n)";
                line += std::to_string(number);
                line += R"(","content":)";
                line += body;
                line += '}';
                process.writeLine(line);
            }
        });
        double afterFirst = 0;
        int answers = 0;
        while (answers < kRequests) {
            auto answer = process.readLine();
            if (!answer || answer->starts_with(R"({"error")"))
                break;
            if (++answers == kRequests / 4)
                afterFirst = statusMebibytes(process.pid(), "VmRSS");
        }
        writer.join();
        double atEnd = statusMebibytes(process.pid(), "VmRSS");
        double peak = statusMebibytes(process.pid(), "VmHWM");
        std::vector<std::string> rest;
        if (answers != kRequests || process.finish(rest) != 0) {
            s_failed = true;
            state.SkipWithError("the program did not answer every request");
        } else if (peak > kPeakLimitMiB) {
            s_failed = true;
            state.SkipWithError("the program's peak resident memory is above 60 MiB");
        }
        state.counters["rss_after_quarter_MiB"] = afterFirst;
        state.counters["rss_at_end_MiB"] = atEnd;
        state.counters["peak_rss_MiB"] = peak;
    }
    state.SetBytesProcessed(state.iterations() * kRequests * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_LongRunResidentMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

// BENCHMARK_MAIN, with the gate's exit status.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return s_failed ? 1 : 0;
}
