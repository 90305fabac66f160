// The cache's back store under SIGKILL: a child process (CrashWriter/CacheCrashWriter.cpp) writes,
// rewrites and removes payload entries in a loop, through the layers or through the controller and
// its queue, and is killed at random moments, many times over the same directory. After every kill the
// database must pass PRAGMA integrity_check, every row's payload file must be whole, every completed write
// must still be there, and nothing whose removal had completed may come back.
//
// The kill moment is chosen by progress, not by time: the child reports each completed step with one
// byte on a pipe, the test waits for a random number of them and then spins a random while before
// it kills, so the kill lands anywhere inside a step (or while the child is still opening).

#include "CacheTestSupport.h"
#include "Platform/Testing/Sanitizers.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using CacheTesting::RawDatabase;
using Group = std::optional<std::string>;

namespace {

constexpr bool sanitized = Testing::sanitized;

// What the child's log says it completed, or began.
struct Log {
    std::map<std::string, Group> written;
    std::set<std::string> removing;
    std::set<std::string> removed;
    std::set<std::string> wiping;
    std::set<std::string> wiped;
};

Log readLog(const std::filesystem::path& path)
{
    Log log;
    std::string text = CacheTesting::readFile(path).value_or("");
    std::size_t start = 0;
    // A line cut off by the kill has no line feed yet: it is not read.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line(text.data() + start, end - start);
        std::string_view rest = line.substr(2);
        switch (line[0]) {
        case 'W': {
            auto space = rest.find(' ');
            std::string group(rest.substr(space + 1));
            log.written[std::string(rest.substr(0, space))] = group == "-" ? Group() : Group(group);
            break;
        }
        case 'r':
            log.removing.emplace(rest);
            break;
        case 'R':
            log.removed.emplace(rest);
            break;
        case 'g':
            log.wiping.emplace(rest);
            break;
        case 'G':
            log.wiped.emplace(rest);
            break;
        default:
            ADD_FAILURE() << "unreadable log line " << line;
        }
    }
    return log;
}

std::filesystem::path payloadPath(
    const std::filesystem::path& base, const std::string& key, const Group& group)
{
    auto folder = group && !group->empty() ? base / QVFrameworkCoreLogic::hashSha1(*group) : base;
    return folder / QVFrameworkCoreLogic::hashSha1(key);
}

// Random bytes followed by the 40 hexadecimal digits of their SHA-1.
bool isWhole(const std::string& contents)
{
    if (contents.size() < 40)
        return false;
    std::string_view body(contents.data(), contents.size() - 40);
    return QVFrameworkCoreLogic::hashSha1(Foundation::dataFromString(body))
        == contents.substr(contents.size() - 40);
}

struct Row {
    std::string key;
    Group group;
};

std::vector<Row> payloadRows(RawDatabase& raw)
{
    std::vector<Row> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(
                  raw.handle(), "SELECT id, groupName, cacheType FROM cache", -1, &statement, nullptr),
        SQLITE_OK);
    Swift::SQLiteStatementHandle owner(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        EXPECT_EQ(sqlite3_column_int(statement, 2), 1);
        Row row { reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), std::nullopt };
        if (sqlite3_column_type(statement, 1) != SQLITE_NULL)
            row.group = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The temporary payload files in the payload folder and its group folders.
std::size_t temporaryPayloadFiles(const std::filesystem::path& base)
{
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(base, error), end; !error && it != end;
         it.increment(error))
        count += it->path().filename().string().starts_with(".tmp.") ? 1 : 0;
    return count;
}

// Everything the back store promises after a crash. Returns the number of live rows. A controller
// clears the temporary files of killed writers at start, before its first write: after a kill there
// is at most the one of the write it cut off (`startsClean`).
std::size_t verify(const std::filesystem::path& directory, bool startsClean)
{
    const auto base = directory / "QVCentralCacheController";
    Log log = readLog(directory / "log");
    if (startsClean) {
        EXPECT_LE(temporaryPayloadFiles(base), 1u) << "temporary files of killed writers pile up";
    }
    RawDatabase raw(directory / "centralcache.db");
    EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string> { "ok" });
    // Killed while it made the file for the first time: the next start rebuilds it, and nothing
    // was written yet that could be lost.
    bool complete
        = raw.integer("SELECT count(*) FROM sqlite_master WHERE name IN ('cache', 'db_metadata')") == 2
        && raw.integer("SELECT count(*) FROM db_metadata") == 1;
    if (!complete) {
        EXPECT_TRUE(log.written.empty());
        return 0;
    }
    EXPECT_EQ(raw.column("SELECT quote(id) || ' ' || version FROM db_metadata"),
        std::vector<std::string> { "NULL 3" });

    auto rows = payloadRows(raw);
    std::map<std::string, Group> live;
    for (const auto& row : rows) {
        auto contents = CacheTesting::readFile(payloadPath(base, row.key, row.group));
        EXPECT_TRUE(contents && isWhole(*contents)) << "payload of " << row.key;
        live.emplace(row.key, row.group);
    }
    for (const auto& key : log.removed) {
        EXPECT_FALSE(live.contains(key)) << "removed row came back: " << key;
        auto written = log.written.find(key);
        if (written != log.written.end()) {
            EXPECT_FALSE(std::filesystem::exists(payloadPath(base, key, written->second)))
                << "removed file: " << key;
        }
    }
    for (const auto& group : log.wiped) {
        for (const auto& [key, rowGroup] : live)
            EXPECT_NE(rowGroup, group) << "row of a wiped group came back: " << key;
        auto folder = base / QVFrameworkCoreLogic::hashSha1(group);
        EXPECT_TRUE(CacheTesting::entryNames(folder).empty()) << "files of wiped group " << group;
    }
    for (const auto& [key, group] : log.written) {
        bool leaving = log.removing.contains(key) || (group && log.wiping.contains(*group));
        if (!leaving) {
            EXPECT_TRUE(live.contains(key)) << "written entry lost: " << key;
        }
    }
    return rows.size();
}

// The directory to run in: memory-backed when there is one. A killed process loses nothing the
// kernel already has, so syncing to a disk adds only time here, not coverage.
std::filesystem::path scratchRoot()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// Runs kill cycles until `kills` are done or the time is up, but never fewer than `minimum` however
// slow the machine; returns how many were survived.
int killRepeatedly(
    const char* journalMode, int minimum, int kills, std::chrono::seconds timeLimit, std::uint64_t seed)
{
    Testing::TemporaryDirectory directory { "orvane-crash", scratchRoot() };
    std::mt19937_64 random(seed);
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int survived = 0;
    std::size_t largestStore = 0;
    for (int cycle = 0; cycle < kills && (survived < minimum || std::chrono::steady_clock::now() < deadline);
         ++cycle) {
        int channel[2];
        if (pipe(channel) != 0) {
            ADD_FAILURE() << "pipe";
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, channel[0]);
        posix_spawn_file_actions_addclose(&actions, channel[1]);
        std::string childSeed = std::to_string(cycle + 1);
        std::string path = directory.path().string();
        const char* arguments[]
            = { ORVANE_CACHE_CRASH_WRITER, path.c_str(), journalMode, childSeed.c_str(), nullptr };
        pid_t child = 0;
        int spawned = posix_spawn(&child, ORVANE_CACHE_CRASH_WRITER, &actions, nullptr,
            const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            ADD_FAILURE() << "cannot start " << ORVANE_CACHE_CRASH_WRITER;
            break;
        }

        // One cycle in eight kills the child while it opens; the others after 1 to 12 steps.
        int steps = random() % 8 == 0 ? 0 : static_cast<int>(1 + random() % 12);
        bool alive = true;
        for (int step = 0; step < steps && alive; ++step) {
            char byte;
            alive = read(channel[0], &byte, 1) == 1;
        }
        volatile std::uint64_t spin = random() % 200'000;
        while (spin > 0)
            spin = spin - 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(channel[0]);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "the writer stopped by itself with status " << status << " in cycle " << cycle;
            break;
        }
        if (!std::filesystem::exists(directory.path() / "centralcache.db"))
            continue; // killed before it made the file: nothing to check yet
        largestStore
            = std::max(largestStore, verify(directory.path(), std::string_view(journalMode) == "controller"));
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "after kill " << cycle + 1;
            break;
        }
        ++survived;
    }
    std::cout << "[ crash    ] " << journalMode
              << (std::string(journalMode) == "controller" ? "'s queue" : " journal") << ": survived "
              << survived << " kills (at most " << largestStore << " live rows)" << std::endl;
    return survived;
}

} // namespace

TEST(CacheCrash, RollbackJournalSurvivesKillsAtRandomMoments)
{
    int survived = killRepeatedly("rollback", 25, sanitized ? 120 : 300, std::chrono::seconds(15), 19);
    testing::Test::RecordProperty("kills", survived);
    EXPECT_GE(survived, 25);
}

// The same through the controller's queue: a step the child acknowledged (its queue had run it when
// waitForBackgroundTasks returned) is never lost.
TEST(CacheCrash, TheControllersQueueLosesNothingAcknowledgedWhenKilled)
{
    int survived = killRepeatedly("controller", 25, sanitized ? 60 : 150, std::chrono::seconds(8), 21);
    testing::Test::RecordProperty("kills", survived);
    EXPECT_GE(survived, 25);
}

TEST(CacheCrash, WriteAheadLogSurvivesKillsAtRandomMoments)
{
    int survived = killRepeatedly("wal", 25, sanitized ? 60 : 150, std::chrono::seconds(8), 20);
    testing::Test::RecordProperty("kills", survived);
    EXPECT_GE(survived, 25);
}
