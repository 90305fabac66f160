/*
 * Exercises UserDefaults against real files: each test points the preferences folder at a
 * temporary directory, changes a suite through one object, and checks the result through a second
 * object, another process or a direct parse of the file. Tests that need a second process start
 * this same binary with a job in its environment; a static initializer picks the job up and leaves
 * before main runs. The later tests put obstacles where the suite file, its lock or its link
 * target belongs, and check both what stays in memory and what is left on disk.
 */
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Foundation/Files/UserDefaults.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Foundation;

namespace {

// Runs in a child process started by the tests below (this binary again, with the job in the
// environment), before any test: it does its job and leaves.
//   write:<folder>  writes a few values into the suite "shared", synchronizes, exits 0
//   churn:<folder>  rewrites "counter" (and a large "payload") over and over, writing one byte to
//                   standard output after each change returns, until it is killed
[[maybe_unused]] const bool s_childJob = [] {
    // An ordinary test run has no such variable, so the initializer returns at once and the tests
    // go on.
    const char* job = std::getenv("ORVANE_USER_DEFAULTS_CHILD");
    if (!job)
        return false;
    std::string text(job);
    auto colon = text.find(':');
    // The folder has to be set before the suite is created, so that the child opens the same file
    // as the parent. The job text splits at its first colon, so a folder path may itself contain
    // colons.
    UserDefaults::setPreferencesDirectory(std::filesystem::path(text.substr(colon + 1)));
    auto defaults = UserDefaults::create("shared");
    if (text.substr(0, colon) == "write") {
        defaults->set(5, "integer");
        defaults->set(5.0, "double");
        defaults->set(true, "bool");
        defaults->set("text", "string");
        defaults->set(std::optional<AnyValue>(AnyValue::Array { 1, "two", 3.5 }), "array");
        defaults->set(std::optional<AnyValue>(Date(1000)), "date");
        // _exit ends the process here, so main and the tests never start in the child; the exit
        // status carries the result of synchronize to the parent.
        _exit(defaults->synchronize() ? 0 : 1);
    }
    std::string payload(std::size_t { 64 } * 1024, 'x');
    for (std::int64_t counter = 1;; ++counter) {
        // One byte changes per round, so each write has new content while the length stays at 64
        // KiB, which the parent checks. Counter 1 puts 'b' at index 1, and counter 26 puts 'a' at
        // index 26.
        payload[static_cast<std::size_t>(counter) % payload.size()] = static_cast<char>('a' + counter % 26);
        defaults->set(std::optional<AnyValue>(payload), "payload");
        // The counter is set after the payload and before the tick, so once n ticks have been
        // read, both keys have been set at least n times.
        defaults->set(counter, "counter");
        char tick = '.';
        if (::write(STDOUT_FILENO, &tick, 1) != 1)
            _exit(2);
    }
}();

std::string selfPath()
{
    // On Linux this link names the running executable, whatever the working directory or argv[0].
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Starts this binary with the child job; its standard output is the returned descriptor.
pid_t startChild(const std::string& job, int* output)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    // The file actions run in the child only, so the parent's own standard output stays as it is.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // The parent cannot have inherited this variable, because a process started with it runs the
    // job and never gets this far. The new entry is therefore the only one of its name.
    environment.push_back("ORVANE_USER_DEFAULTS_CHILD=" + job);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    // envp points into the strings of environment, so that vector must not change or go away
    // before the spawn below.
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = selfPath();
    // The filter excludes every test, so a child that somehow got past its job would still not run
    // the suite and start children of its own.
    std::string filter = "--gtest_filter=-*";
    char* argv[] = { path.data(), filter.data(), nullptr };
    pid_t pid = -1;
    // posix_spawn returns the error number itself, with 0 for success. The parent then closes its
    // copy of the write end in either case; while that stayed open, a read would never see the end
    // of the pipe after the child's death.
    int status = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (status != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    *output = pipeEnds[0];
    // The caller now owns both the read descriptor and the child, and must close the one and wait
    // for the other.
    return pid;
}

// Waits for the child and gives its exit status (-1 when it did not exit normally).
int waitFor(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; any other error ends the loop with
    // status still 0.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by a signal, such as the killed writer, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads `count` bytes from the descriptor; false at its end.
bool readTicks(int fd, std::size_t count)
{
    char buffer[256];
    while (count > 0) {
        // Asking for no more than is still wanted keeps count from wrapping below zero. With 300
        // wanted, the first read asks for 256 and, if that is filled, the next for 44.
        ssize_t n = ::read(fd, buffer, std::min(count, sizeof buffer));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that the write end is closed, so the child ended before it delivered enough
        // ticks.
        if (n <= 0)
            return false;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The suite file as a fresh reader sees it: the tree the file holds.
std::optional<PropertyList> fileTree(const std::filesystem::path& path)
{
    // This bypasses UserDefaults, so a test sees what is on disk and not what an object holds in
    // memory. A file that cannot be opened gives nullopt.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return PropertyListSerialization::propertyList(bytes);
}

// Gives each test an empty preferences folder of its own. m_directory is declared before m_folder
// because the path is taken from it, and both last until after TearDown, so the override is gone
// before the directory object is destroyed.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override { UserDefaults::setPreferencesDirectory(m_folder); }
    void TearDown() override { UserDefaults::setPreferencesDirectory(std::nullopt); }
    Testing::TemporaryDirectory m_directory { "orvane-defaults" };
    std::filesystem::path m_folder = m_directory.path();
};

} // namespace

TEST_F(UserDefaultsTest, KeepsEachKindInMemoryAndInTheFile)
{
    {
        auto defaults = UserDefaults::create("kinds");
        defaults->set(5, "integer");
        defaults->set(5.0, "double");
        defaults->set(5.0f, "float");
        defaults->set(true, "bool");
        defaults->set(std::optional<AnyValue>(Data { 0, 1, 2 }), "data");
        // In memory the kinds stay apart: the same number 5 comes back as an integer, a double or
        // a float, depending on how it was set.
        EXPECT_EQ(defaults->object("integer"), AnyValue(std::int64_t(5)));
        EXPECT_EQ(defaults->object("double"), AnyValue(5.0));
        EXPECT_EQ(defaults->object("float"), AnyValue(5.0f));
        EXPECT_EQ(defaults->object("bool"), AnyValue(true));

        // No synchronize comes first: set is expected to have written the file by the time it
        // returns.
        auto tree = fileTree(defaults->path());
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->find("integer")->kind(), PropertyList::Kind::integer);
        EXPECT_EQ(tree->find("double")->kind(), PropertyList::Kind::real);
        EXPECT_EQ(tree->find("bool")->kind(), PropertyList::Kind::boolean);
    }
    // Every object of the suite is gone: a new one reads the file, as the next process would.
    auto reread = UserDefaults::create("kinds");
    EXPECT_EQ(reread->object("integer"), AnyValue(std::int64_t(5)));
    EXPECT_EQ(reread->object("double"), AnyValue(5.0));
    EXPECT_EQ(reread->object("float"), AnyValue(5.0)); // a real in the file
    // 5.0 is exact in both widths, so narrowing the stored real gives back the same float.
    EXPECT_EQ(reread->float_("float"), 5.0f);
    EXPECT_EQ(reread->object("bool"), AnyValue(true));
    EXPECT_EQ(reread->data("data"), (Data { 0, 1, 2 }));
}

TEST_F(UserDefaultsTest, TypedReadsConvertAsThePlatformDoes)
{
    auto defaults = UserDefaults::create("conversions");
    // Each row lists one stored value and what every typed read must give for it. Integers
    // truncate toward zero, so -2.75 reads as -2. Text is read as far as it parses: " 12abc" gives
    // 12, and "1.5e3" gives the integer 1 but the real 1500. Text beyond the 64-bit range stops at
    // the largest integer. "YES" and "True" are true as flags yet 0 as numbers. Dates, data and
    // arrays convert to nothing.
    struct Case {
        const char* name;
        AnyValue value;
        std::optional<std::string> string;
        std::int64_t integer;
        double real;
        bool flag;
    } cases[] = {
        { "integer", 5, "5", 5, 5.0, true },
        { "negative double", -2.75, "-2.75", -2, -2.75, true },
        { "float", 0.1f, "0.1", 0, static_cast<double>(0.1f), true },
        { "zero", 0.0, "0", 0, 0.0, false },
        { "true", true, "1", 1, 1.0, true },
        { "false", false, "0", 0, 0.0, false },
        { "number text", " 12abc", " 12abc", 12, 12.0, true },
        { "real text", "1.5e3", "1.5e3", 1, 1500.0, true },
        { "signed text", "-7", "-7", -7, -7.0, true },
        { "YES", "YES", "YES", 0, 0.0, true },
        { "true text", "True", "True", 0, 0.0, true },
        { "NO", "NO", "NO", 0, 0.0, false },
        { "zero text", "0", "0", 0, 0.0, false },
        { "word", "abc", "abc", 0, 0.0, false },
        { "huge text", "99999999999999999999", "99999999999999999999",
            std::numeric_limits<std::int64_t>::max(), 1e20, true },
        { "date", Date(10), std::nullopt, 0, 0.0, false },
        { "data", Data { 1 }, std::nullopt, 0, 0.0, false },
        { "array", AnyValue::Array { 1 }, std::nullopt, 0, 0.0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows reuse one key, so each set also replaces a value that is often of another kind.
        defaults->set(std::optional<AnyValue>(c.value), "key");
        EXPECT_EQ(defaults->string("key"), c.string);
        EXPECT_EQ(defaults->integer("key"), c.integer);
        EXPECT_EQ(defaults->double_("key"), c.real);
        // The float read must equal the double narrowed; 0.1f survives this because widening it to
        // double loses nothing.
        EXPECT_EQ(defaults->float_("key"), static_cast<float>(c.real));
        EXPECT_EQ(defaults->bool_("key"), c.flag);
    }
    // A missing key reads as nullopt where the type allows it, and as 0 or false where it does
    // not.
    defaults->removeObject("key");
    EXPECT_EQ(defaults->object("key"), std::nullopt);
    EXPECT_EQ(defaults->string("key"), std::nullopt);
    EXPECT_EQ(defaults->integer("key"), 0);
    EXPECT_FALSE(defaults->bool_("key"));

    defaults->set(std::optional<AnyValue>(std::vector<std::string> { "a", "b" }), "strings");
    // One element that is no string makes stringArray refuse the whole array instead of skipping
    // it, while array still returns both elements.
    defaults->set(std::optional<AnyValue>(AnyValue::Array { "a", 1 }), "mixed");
    EXPECT_EQ(defaults->stringArray("strings"), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(defaults->stringArray("mixed"), std::nullopt);
    EXPECT_EQ(defaults->array("mixed")->size(), 2u);
    EXPECT_EQ(defaults->dictionary("mixed"), std::nullopt);
    defaults->set(std::optional<AnyValue>(AnyValue::Dictionary { { "x", 1 } }), "dictionary");
    EXPECT_EQ(defaults->dictionary("dictionary")->size(), 1u);
    EXPECT_EQ(defaults->data("dictionary"), std::nullopt);
}

TEST_F(UserDefaultsTest, ObjectsOfOneSuiteShareItsValues)
{
    auto first = UserDefaults::create("group.shared");
    auto second = UserDefaults::create("group.shared");
    auto other = UserDefaults::create("group.other");
    // Neither object synchronizes, so the change has to be visible through the second object at
    // once, and the removal below must travel the other way.
    first->set("value", "key");
    EXPECT_EQ(second->string("key"), "value");
    EXPECT_EQ(other->string("key"), std::nullopt);
    second->removeObject("key");
    EXPECT_EQ(first->object("key"), std::nullopt);
    EXPECT_EQ(first->path(), m_folder / "group.shared.plist");
}

TEST_F(UserDefaultsTest, RefusesSuiteNamesThatAreNoPlainFileName)
{
    // The refused names are the reserved global domain, the standard suite's own name, and names
    // that are empty, step out of the folder, or contain a separator or a null character. The
    // explicit length 3 keeps the null inside the last one; without it the string would be just
    // "a".
    for (std::string name :
        { std::string("NSGlobalDomain"), UserDefaults::standardSuiteName(), std::string(""), std::string("."),
            std::string(".."), std::string("../escape"), std::string("a/b"), std::string("a\0b", 3) }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(UserDefaults::create(name), nullptr);
    }
    EXPECT_NE(UserDefaults::create("group.com.example.app"), nullptr);
    // The standard suite is reached by passing no name, although its name is refused when it is
    // spelled out.
    auto standard = UserDefaults::create(std::nullopt);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->suiteName(), UserDefaults::standardSuiteName());
    standard->set(1, "launches");
    EXPECT_EQ(UserDefaults::standard()->integer("launches"), 1);
    EXPECT_TRUE(std::filesystem::exists(m_folder / (UserDefaults::standardSuiteName() + ".plist")));
}

TEST_F(UserDefaultsTest, RefusesValuesAPropertyListCannotHold)
{
    auto defaults = UserDefaults::create("refusals");
    defaults->set(std::optional<AnyValue>(Date(100)), "date");
    // A refused value must leave the earlier one in place, so the key still reads as Date(100) and
    // is not removed.
    defaults->set(std::optional<AnyValue>(Date::distantFuture()), "date");
    EXPECT_EQ(defaults->object("date"), AnyValue(Date(100)));
    defaults->set(std::optional<AnyValue>(std::string("a\0b", 3)), "text");
    EXPECT_EQ(defaults->object("text"), std::nullopt);
    // The check reaches into containers: one date that cannot be stored refuses the whole list,
    // including its good element.
    defaults->set(std::optional<AnyValue>(AnyValue::Array { "fine", Date::distantPast() }), "list");
    EXPECT_EQ(defaults->object("list"), std::nullopt);
    // Refused values leave nothing pending that would make a later save fail.
    EXPECT_TRUE(defaults->synchronize());
}

TEST_F(UserDefaultsTest, AValueThatWouldMakeTheSuiteTooLargeToReadIsRefused)
{
    auto defaults = UserDefaults::create("large values");
    defaults->set("small", "key");
    // The data alone already has the maximum size, so the file that also has to hold the key and
    // the format's own bytes would exceed it. Both memory and file must keep "small".
    defaults->set(std::optional<AnyValue>(Data(StoredFile::defaultMaximumSize, 'x')), "key");
    EXPECT_EQ(defaults->string("key"), "small");
    EXPECT_EQ(*fileTree(defaults->path())->find("key")->string(), "small");
    // What is saved is what the next start reads.
    UserDefaults::setPreferencesDirectory(m_folder);
    EXPECT_EQ(UserDefaults::create("large values")->storageProblem(), std::nullopt);
}

TEST_F(UserDefaultsTest, StoresFileURLsAsPathsAndOtherURLsAsArchives)
{
    auto defaults = UserDefaults::create("urls");
    auto web = URL::fromString("https://example.com/a?b=c");
    // A web URL is stored as data, so a plain string read is not the way to get it back; url
    // decodes it.
    defaults->setURL(web, "web");
    ASSERT_TRUE(defaults->data("web"));
    EXPECT_EQ(defaults->url("web"), web);

    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The abbreviation to "~" needs a real home folder, so this part is left out when HOME is
    // unset, empty or the root.
    if (!home.empty() && home != "/") {
        auto file = URL::fromString("file://" + home + "/My%20Files/x.txt");
        defaults->setURL(file, "file");
        // The stored text is a plain path: the home folder becomes "~" and %20 becomes a space.
        // Reading it back as a URL reverses both.
        EXPECT_EQ(defaults->string("file"), "~/My Files/x.txt");
        EXPECT_EQ(defaults->url("file"), file);
    }
    defaults->set("/tmp/a b", "path");
    // A path stored as ordinary text also reads as a file URL, with the space escaped again.
    EXPECT_EQ(defaults->url("path"), URL::fromString("file:///tmp/a%20b"));
    defaults->set(5, "number");
    EXPECT_EQ(defaults->url("number"), std::nullopt);
    defaults->set(std::optional<AnyValue>(Data { 1, 2, 3 }), "junk");
    EXPECT_EQ(defaults->url("junk"), std::nullopt);
    // Setting no URL removes the key.
    defaults->setURL(std::nullopt, "web");
    EXPECT_EQ(defaults->object("web"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesWrittenByOneProcessAreReadByTheNext)
{
    auto mine = UserDefaults::create("shared");
    // The value comes first and the key second: this stores "parent" under "mine".
    mine->set("parent", "mine");
    ASSERT_TRUE(mine->synchronize());

    int output = -1;
    pid_t child = startChild("write:" + m_folder.string(), &output);
    ASSERT_GT(child, 0);
    ::close(output);
    // The child must have finished before anything is compared. Its read end can be closed early
    // because the write job sends nothing to standard output.
    ASSERT_EQ(waitFor(child), 0);

    // The child's write kept this process's key; synchronize brings the child's values in.
    EXPECT_EQ(mine->object("integer"), std::nullopt);
    // This process still holds the values it read before the child ran, which is why "integer" is
    // missing until synchronize reads the file again.
    ASSERT_TRUE(mine->synchronize());
    EXPECT_EQ(mine->string("mine"), "parent");
    EXPECT_EQ(mine->object("integer"), AnyValue(std::int64_t(5)));
    EXPECT_EQ(mine->object("double"), AnyValue(5.0));
    EXPECT_EQ(mine->object("bool"), AnyValue(true));
    EXPECT_EQ(mine->object("string"), AnyValue("text"));
    EXPECT_EQ(mine->object("array"), AnyValue(AnyValue::Array { 1, "two", 3.5 }));
    EXPECT_EQ(mine->object("date"), AnyValue(Date(1000)));
}

TEST_F(UserDefaultsTest, AKilledWriterNeverLeavesADamagedFile)
{
    // Kill the writer after different numbers of completed changes; each time the file must read
    // whole, with at least every change that had returned.
    for (std::size_t ticks : { 1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u }) {
        SCOPED_TRACE(ticks);
        int output = -1;
        pid_t child = startChild("churn:" + m_folder.string(), &output);
        ASSERT_GT(child, 0);
        // The result is only stored here and asserted after the kill, the wait and the close, so a
        // failure does not leave a writer running.
        bool ticked = readTicks(output, ticks);
        ::kill(child, SIGKILL);
        waitFor(child);
        ::close(output);
        ASSERT_TRUE(ticked);

        auto tree = fileTree(m_folder / "shared.plist");
        ASSERT_TRUE(tree);
        ASSERT_TRUE(tree->find("counter") && tree->find("payload"));
        // The writer goes on between the last tick read and the kill, so the counter may be ahead:
        // after 5 ticks, 5, 6 or more are all right, but 4 would be a lost change.
        EXPECT_GE(*tree->find("counter")->integer(), static_cast<std::int64_t>(ticks));
        EXPECT_EQ(tree->find("payload")->string()->size(), 64u * 1024);
        // Each round has to start without a suite file, or a counter left by the round before
        // could satisfy the check.
        std::filesystem::remove(m_folder / "shared.plist");
    }
    // The next write clears the temporary files that killed writers left behind.
    UserDefaults::create("shared")->set(1, "counter");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        files.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison. The
    // lock file is expected to stay.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string> { ".shared.plist.lock", "shared.plist" }));
}

TEST_F(UserDefaultsTest, AChangeThatCannotBeWrittenIsKeptAndWrittenLater)
{
    // A file where the preferences folder should be: no write can succeed until it goes.
    std::filesystem::path blocker = m_folder / "blocker";
    // The temporary stream closes at the end of the statement, so the file exists before the
    // folder below it is tried.
    std::ofstream(blocker) << "in the way";
    UserDefaults::setPreferencesDirectory(blocker / "Preferences");
    auto defaults = UserDefaults::create("retry");
    defaults->set(1, "first");
    defaults->set(2, "second");
    // The failed writes do not undo the changes: both values can still be read from memory.
    EXPECT_EQ(defaults->integer("first"), 1);
    EXPECT_EQ(defaults->integer("second"), 2);
    EXPECT_FALSE(defaults->synchronize());

    std::filesystem::remove(blocker);
    // One synchronize has to write both changes made while the folder was blocked, not only the
    // last.
    EXPECT_TRUE(defaults->synchronize());
    auto tree = fileTree(defaults->path());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->find("first")->integer(), 1);
    EXPECT_EQ(tree->find("second")->integer(), 2);
}

TEST_F(UserDefaultsTest, WritersOnManyThreadsLoseNothing)
{
    auto defaults = UserDefaults::create("threads");
    std::vector<std::thread> writers;
    writers.reserve(4);
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            // Each thread opens its own object, so the four contend for the one suite they share
            // and not for one object.
            auto mine = UserDefaults::create("threads");
            for (int i = 0; i < 25; ++i)
                mine->set(i, std::to_string(t) + "." + std::to_string(i));
        });
    for (auto& writer : writers)
        writer.join();
    // The threads are joined first, so every change has been made before the file is counted: 4
    // threads with 25 keys each give 100, and "3.24" is the last key of the last thread.
    ASSERT_TRUE(defaults->synchronize());
    auto tree = fileTree(defaults->path());
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->dictionary()->size(), 100u);
    EXPECT_EQ(defaults->integer("3.24"), 24);
}

TEST_F(UserDefaultsTest, AFileItCannotReadIsKeptAside)
{
    std::ofstream(m_folder / "foreign.plist") << "not a property list";
    auto defaults = UserDefaults::create("foreign");
    EXPECT_EQ(defaults->object("anything"), std::nullopt);
    // The suite starts empty and can be written again, while the foreign bytes must survive
    // unchanged under the ".unreadable" name.
    defaults->set(1, "mine");
    EXPECT_EQ(fileTree(defaults->path())->find("mine")->integer(), 1);
    std::ifstream aside(m_folder / "foreign.plist.unreadable");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a property list");
}

TEST_F(UserDefaultsTest, ASuiteFileThatIsNoRegularFileIsLeftAloneAndTheValuesStayInMemory)
{
    // Each row creates something at the suite's path that must not be read as a file: opening a
    // FIFO for reading normally blocks until a writer comes, and /dev/zero never ends.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> arrange;
        const char* problem;
    } cases[] = {
        { "a directory", [](const auto& path) { std::filesystem::create_directory(path); },
            "is a directory" },
        { "a FIFO", [](const auto& path) { ::mkfifo(path.c_str(), 0600); }, "is a FIFO" },
        { "a link to a device", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
            "is a device" },
    };
    int index = 0;
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        std::string suite = "odd" + std::to_string(index++);
        auto path = m_folder / (suite + ".plist");
        current.arrange(path);
        auto defaults = UserDefaults::create(suite);
        ASSERT_TRUE(defaults->storageProblem());
        EXPECT_NE(defaults->storageProblem()->find(current.problem), std::string::npos);
        EXPECT_NE(defaults->storageProblem()->find("kept in memory only"), std::string::npos);
        defaults->set(1, "key");
        EXPECT_EQ(defaults->integer("key"), 1);
        // The set above succeeds in memory, yet synchronize has to report that nothing reached the
        // disk.
        EXPECT_FALSE(defaults->synchronize());
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".unreadable"));
        // symlink_status looks at the link itself, so this also fails if the link to the device
        // has been replaced by a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    }
}

TEST_F(UserDefaultsTest, ADamagedOrOversizedSuiteIsSetAsideAtOnceAndSaid)
{
    std::ofstream(m_folder / "damaged.plist") << "not a property list";
    // Creating the object is enough to move the damaged file aside; the checks below run before
    // any value is set.
    auto damaged = UserDefaults::create("damaged");
    ASSERT_TRUE(damaged->storageProblem());
    EXPECT_NE(damaged->storageProblem()->find("damaged.plist.unreadable"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "damaged.plist.unreadable"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "damaged.plist"));

    std::ofstream { m_folder / "large.plist" }.close();
    // Resizing reaches 17 MiB, just over the 16 MiB limit, without writing the content out.
    std::filesystem::resize_file(m_folder / "large.plist", std::uintmax_t { 17 } * 1024 * 1024);
    auto large = UserDefaults::create("large");
    ASSERT_TRUE(large->storageProblem());
    EXPECT_NE(large->storageProblem()->find("larger than 16 MiB"), std::string::npos);
    large->set(2, "key");
    // Unlike a path that is no regular file, an oversized suite does not turn saving off: the new
    // value reaches the file.
    EXPECT_TRUE(large->synchronize());
    EXPECT_EQ(fileTree(large->path())->find("key")->integer(), 2);

    // A suite that reads well has nothing to say.
    EXPECT_EQ(UserDefaults::create("fine")->storageProblem(), std::nullopt);
}

TEST_F(UserDefaultsTest, OpeningASuiteClearsTheTemporaryFilesOfKilledWritersAndWritesThroughALink)
{
    // This leftover bears the link's name and the one below bears the target's. Saves go to the
    // target, so only leftovers named after real.plist, in its folder, belong to this suite.
    std::ofstream(m_folder / ".linked.plist.Zq8x1W") << "half";
    std::filesystem::create_directory(m_folder / "elsewhere");
    // The target is relative, so it resolves from the folder that holds the link.
    std::filesystem::create_symlink("elsewhere/real.plist", m_folder / "linked.plist");
    {
        std::ofstream real(m_folder / "elsewhere" / "real.plist", std::ios::binary);
        // An empty dictionary is a valid suite, so the link is accepted and writing through it is
        // allowed.
        auto bytes = PropertyListSerialization::data(PropertyList(PropertyList::Dictionary {}));
        real.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream(m_folder / "elsewhere" / ".real.plist.Zq8x1W") << "half";
    auto defaults = UserDefaults::create("linked");
    EXPECT_EQ(defaults->storageProblem(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(m_folder / ".linked.plist.Zq8x1W")); // another file's name
    EXPECT_FALSE(std::filesystem::exists(m_folder / "elsewhere" / ".real.plist.Zq8x1W"));
    defaults->set(3, "key");
    // A save that replaced the path itself would turn the link into a regular file and leave
    // real.plist without the key.
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder / "linked.plist"));
    EXPECT_EQ(fileTree(m_folder / "elsewhere" / "real.plist")->find("key")->integer(), 3);
}

TEST_F(UserDefaultsTest, ALinkToAnythingButASuiteIsNeitherWrittenThroughNorMoved)
{
    struct Case {
        const char* name;
        // The dangling case creates nothing, not even the folder, so the test can tell later
        // whether UserDefaults made one.
        std::function<void(const std::filesystem::path& folder)> arrange;
        const char* problem;
    } cases[] = {
        { "a dangling link", [](const auto&) {}, "which does not exist" },
        { "a link to a file that is no property list",
            [](const auto& folder) {
                std::filesystem::create_directories(folder);
                std::ofstream(folder / "target") << "notes of the user's";
            },
            "which is no property list" },
    };
    int index = 0;
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        std::string suite = "linked" + std::to_string(index++);
        // The index has already advanced, so suite "linked0" points into "elsewhere1". Each row
        // still gets a folder of its own.
        auto folder = m_folder / ("elsewhere" + std::to_string(index)) / "deeper";
        current.arrange(folder);
        std::filesystem::create_symlink(folder / "target", m_folder / (suite + ".plist"));
        auto defaults = UserDefaults::create(suite);
        ASSERT_TRUE(defaults->storageProblem());
        EXPECT_NE(defaults->storageProblem()->find(current.problem), std::string::npos)
            << *defaults->storageProblem();
        EXPECT_NE(defaults->storageProblem()->find("kept in memory only"), std::string::npos);
        defaults->set(1, "key");
        EXPECT_EQ(defaults->integer("key"), 1);
        EXPECT_FALSE(defaults->synchronize());
        // Saves are off, which is no failed write of a change: storageProblem says it.
        EXPECT_EQ(defaults->writeFailure(), std::nullopt);
        EXPECT_TRUE(std::filesystem::is_symlink(m_folder / (suite + ".plist")));
        EXPECT_FALSE(std::filesystem::exists(folder / "target.unreadable"));
        // Not even a lock file may appear beside a target that is not the suite's own.
        EXPECT_FALSE(std::filesystem::exists(folder / ".target.lock"));
        if (std::filesystem::exists(folder / "target")) {
            std::ifstream file(folder / "target");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "notes of the user's");
        } else {
            // A dangling link must not cause the missing folders to be created.
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
    }
}

TEST_F(UserDefaultsTest, AChangeThatCannotBeWrittenSaysWhyUntilItIsWritten)
{
    // A folder where the suite's lock file goes: no write can take the lock until it goes.
    std::filesystem::path blocker = m_folder / ".failing.plist.lock";
    // Only the lock's name is taken; the folder is still writable and the suite has no file yet,
    // so storageProblem stays empty and the failure shows up with the first change.
    std::filesystem::create_directory(blocker);
    auto defaults = UserDefaults::create("failing");
    EXPECT_EQ(defaults->writeFailure(), std::nullopt);
    defaults->set(1, "first");
    ASSERT_TRUE(defaults->writeFailure());
    EXPECT_NE(defaults->writeFailure()->find("cannot lock"), std::string::npos) << *defaults->writeFailure();
    EXPECT_EQ(defaults->storageProblem(), std::nullopt);
    std::filesystem::remove(blocker);
    // The next change writes the pending one too: "first" reaches the file and the failure message
    // is cleared.
    defaults->set(2, "second");
    EXPECT_EQ(defaults->writeFailure(), std::nullopt);
    EXPECT_EQ(fileTree(defaults->path())->find("first")->integer(), 1);
}
