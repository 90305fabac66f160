// What a run of the command-line host that draws nothing costs, against `bc -l` doing the same sum:
// `abacor --keys 1+1=` and `bc -l` reading "1+1", run alternately, compared by the medians of
// their CPU and wall times; with the shared objects the host loads and its peak memory.
//
// The host is timed as installed, a copy of the program, as bc is: the same bytes start a sixth to a
// fifth slower from the file the linker wrote in the build tree (the page cache holds that one in
// smaller pieces, so a start takes more page faults to map it), which is timed beside it. (bc is
// small enough that its start takes the same faults either way.)
#include "bench/ChildProcess.h"
#include "bench/Smoke.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using BenchSupport::ChildTimes;

// The host as an install writes it: a copy in the scratch folder. A --keys run reads nothing from
// beside the program, so the copy alone runs as the build tree's does.
const std::string& installedHost()
{
    static const std::string path = [] {
        auto copy = BenchSupport::scratchFolder() / "installed" / "abacor";
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(
            ORVANE_HOST_PROGRAM, copy, std::filesystem::copy_options::overwrite_existing);
        return copy.string();
    }();
    return path;
}

ChildTimes runHost(const std::string& program)
{
    // Its state goes to the scratch folder, not the user's.
    static const std::string stateFolder = (BenchSupport::scratchFolder() / "state").string();
    return BenchSupport::runChild({ program, "--state-dir", stateFolder, "--keys", "1+1=" }, "/dev/null");
}

const std::string& bcInput()
{
    static const std::string path = BenchSupport::writeTemporary("1+1\n");
    return path;
}

ChildTimes runBc()
{
    return BenchSupport::runChild({ "bc", "-l", "-q" }, bcInput().c_str());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::map<std::string, double>& summary()
{
    static std::map<std::string, double> values;
    return values;
}

// One run of the installed host, one of bc and one of the build tree's host per iteration; the
// iteration's time is the installed host's CPU time.
void HostAgainstBc(benchmark::State& state)
{
    std::vector<double> hostCpu, hostWall, bcCpu, bcWall, hostPeak, buildTreeCpu;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto host = runHost(installedHost());
        auto bc = runBc();
        auto buildTree = runHost(ORVANE_HOST_PROGRAM);
        if (host.output.find("display: 2") == std::string::npos || bc.output != "2\n"
            || buildTree.output != host.output) {
            state.SkipWithError("the host or bc did not answer 2");
            return;
        }
        state.SetIterationTime(host.cpu);
        hostCpu.push_back(host.cpu);
        buildTreeCpu.push_back(buildTree.cpu);
        hostWall.push_back(host.wall);
        bcCpu.push_back(bc.cpu);
        bcWall.push_back(bc.wall);
        hostPeak.push_back(static_cast<double>(host.peakResidentKilobytes) / 1024.0);
    }
    state.counters["host_cpu_ms"] = median(hostCpu) * 1e3;
    state.counters["host_wall_ms"] = median(hostWall) * 1e3;
    state.counters["bc_cpu_ms"] = median(bcCpu) * 1e3;
    state.counters["bc_wall_ms"] = median(bcWall) * 1e3;
    state.counters["build_tree_cpu_ms"] = median(buildTreeCpu) * 1e3;
    // A run's peak jumps by a few megabytes now and then, with the same input: the median run's,
    // and the largest.
    const double largestPeak = hostPeak.empty() ? 0 : *std::max_element(hostPeak.begin(), hostPeak.end());
    state.counters["host_peak_MB"] = median(hostPeak);
    state.counters["host_peak_max_MB"] = largestPeak;
    summary()["cpu ratio"] = median(bcCpu) > 0 ? median(hostCpu) / median(bcCpu) : 0;
    summary()["wall ratio"] = median(bcWall) > 0 ? median(hostWall) / median(bcWall) : 0;
    summary()["build tree ratio"] = median(bcCpu) > 0 ? median(buildTreeCpu) / median(bcCpu) : 0;
    summary()["peak"] = median(hostPeak);
    summary()["largest peak"] = largestPeak;
}
BENCHMARK(HostAgainstBc)
    ->UseManualTime()
    ->Iterations(BenchSupport::fullOrSmoke(21, 1))
    ->Unit(benchmark::kMillisecond);

// The shared objects the dynamic loader maps for the host before main (the vDSO not counted).
void HostSharedObjects(benchmark::State& state)
{
    std::size_t objects = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto listing = BenchSupport::runChild(
            { ORVANE_HOST_PROGRAM }, "/dev/null", { "LD_TRACE_LOADED_OBJECTS=1", "PATH=/usr/bin:/bin" });
        objects = 0;
        for (std::size_t at = 0; (at = listing.output.find('\n', at)) != std::string::npos; ++at)
            ++objects;
        if (listing.output.find("linux-vdso") != std::string::npos)
            --objects;
    }
    state.counters["shared_objects"] = static_cast<double>(objects);
    summary()["objects"] = static_cast<double>(objects);
}
BENCHMARK(HostSharedObjects)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(bcInput().c_str());
    auto& values = summary();
    if (values.count("cpu ratio"))
        std::printf("abacor --keys 1+1=: %.1fx bc -l by CPU time, %.1fx by wall time (medians; the build "
                    "tree's file %.1fx by CPU time), %.0f shared objects, %.1f MB peak (the median run's; "
                    "%.1f MB the largest)\n",
            values["cpu ratio"], values["wall ratio"], values["build tree ratio"], values["objects"],
            values["peak"], values["largest peak"]);
    return 0;
}
