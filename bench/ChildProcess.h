#pragma once

// Running a peer program from a benchmark: its output, wall time and CPU time, and its cost beyond
// its start-up by paired medians.

#include "Platform/Testing/TemporaryDirectory.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

struct ChildTimes {
    double wall = 0;
    double cpu = 0; // user and system
    long peakResidentKilobytes = 0;
    std::string output;
};

// Runs `arguments` (the program looked up on PATH) with standard input from `inputPath` and the
// given environment (this process's when empty); all zero when it cannot be started.
inline ChildTimes runChild(
    std::vector<std::string> arguments, const char* inputPath, std::vector<std::string> environment = {})
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath, O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawnp(
        &child, argv[0], &actions, nullptr, argv.data(), environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    ChildTimes times;
    if (spawned != 0) {
        close(pipeEnds[0]);
        return times;
    }
    char buffer[65536];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        times.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    times.peakResidentKilobytes = usage.ru_maxrss;
    return times;
}

// A new temporary file holding `text`; its path, or empty on failure.
// The benchmark process's own scratch folder in $TMPDIR, removed with everything in it when the
// process ends: what a benchmark writes for a peer to read leaves nothing behind.
inline const std::filesystem::path& scratchFolder()
{
    static const Testing::TemporaryDirectory folder { "abacor-bench" };
    return folder.path();
}

// A file of the scratch folder holding `text`; empty when it could not be written.
inline std::string writeTemporary(const std::string& text)
{
    std::string path = (scratchFolder() / "input-XXXXXX").string();
    int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return {};
    auto written = write(descriptor, text.data(), text.size());
    close(descriptor);
    return written == static_cast<ssize_t>(text.size()) ? path : std::string();
}

// What a peer's work costs beyond its start-up: `run(full)` and `run(empty)` one after the other,
// `pairs` times, and the median of the differences (wall and CPU each). A start-up that varies from
// run to run is then taken off as it was next to the work, not at its fastest.
struct PairedCost {
    double wall = 0;
    double cpu = 0;
    std::string output; // of the last full run
};

template<class Run>
PairedCost pairedMedianCost(Run&& run, const std::string& full, const std::string& empty, int pairs)
{
    std::vector<double> walls, cpus;
    PairedCost cost;
    for (int pair = 0; pair < pairs; ++pair) {
        ChildTimes bare = run(empty);
        ChildTimes work = run(full);
        walls.push_back(work.wall - bare.wall);
        cpus.push_back(work.cpu - bare.cpu);
        cost.output = std::move(work.output);
    }
    auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : std::max(0.0, values[values.size() / 2]);
    };
    cost.wall = median(walls);
    cost.cpu = median(cpus);
    return cost;
}

} // namespace BenchSupport
