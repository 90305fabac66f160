/*
 * Exercises the file-backed item store through its public calls and, from outside, through the
 * files it leaves on disk. A typical test opens a store in a temporary folder, adds items, closes
 * it, damages or replaces a file, then reopens the folder and checks statuses, values and what
 * stayed on disk. The helpers reach the item file over their own SQLite connection. This binary
 * also serves as its own second process: a static initializer looks for an environment variable
 * and, if it is set, does its work and exits before the tests start.
 */
#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Security/FileItemStore.h"
#include "Platform/Swift/CHandlesSQLite.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Security;
using Foundation::dataFromString;

namespace {

constexpr const char* s_probeVariable = "ORVANE_KEYCHAIN_PROBE";

// The items share one service name, so within a test the account alone tells them apart.
GenericPasswordQuery item(std::string account)
{
    return { "com.example.app", std::move(account), std::nullopt, false };
}

// Folds every failure into nullopt; tests that care which error came back call copyMatching
// themselves.
std::optional<std::string> read(ItemStore& store, const std::string& account)
{
    auto result = store.copyMatching(item(account));
    if (result.status != errSecSuccess)
        return std::nullopt;
    return std::string(Foundation::stringView(result.item->valueData));
}

// Started with $ORVANE_KEYCHAIN_PROBE set to a keychain folder, this binary is the second process of
// SurvivesIntoASecondProcess: it prints the value of "first", adds "second" and exits before any test.
const int s_probe = [] {
    // Runs during static initialization, before main. In an ordinary test run the variable is
    // unset and the initializer just returns 0.
    const char* directory = std::getenv(s_probeVariable);
    if (!directory)
        return 0;
    auto store = FileItemStore::open(directory);
    auto first = read(*store, "first");
    std::printf("first=%s\n", first ? first->c_str() : "(none)");
    OSStatus added
        = store->add(item("second"), { dataFromString("written by the second process"), std::nullopt });
    // _Exit skips the flushing that a normal exit does, so without this the line would be lost
    // when stdout is a pipe.
    std::fflush(stdout);
    // The exit status carries the result of the add to the parent, which expects 0.
    std::_Exit(added == errSecSuccess ? 0 : 1);
}();

// Looks at the path itself, without following a link. The mask drops the file type bits: a regular
// file with st_mode 0100600 gives 0600. If lstat fails, the zeroed struct gives 0, which matches
// none of the expected modes.
unsigned mode(const std::filesystem::path& path)
{
    struct stat status { };
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// A missing file reads as an empty string, which lets a test compare a file's absence before and
// after with the same call.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Runs a statement on the item file directly, as someone with the file but not the key could.
void tamper(const std::filesystem::path& file, const char* sql)
{
    // The ASSERT macros return from the enclosing function, so this helper must return void. A
    // failed ASSERT here ends only the helper; the calling test goes on.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    Swift::SQLiteDatabaseHandle owner(database);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message was allocated by SQLite and must go back to it, after the line above has printed
    // it. It is null on success, which sqlite3_free accepts.
    sqlite3_free(message);
}

// Flips one bit of a stored value.
void flipBit(const std::filesystem::path& file, const std::string& account, int index)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    Swift::SQLiteDatabaseHandle owner(database);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT data FROM genp WHERE account = ?1", -1, &select, nullptr),
        SQLITE_OK);
    Swift::SQLiteStatementHandle selectOwner(select);
    sqlite3_bind_text(select, 1, account.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(select, 0));
    // The blob pointer belongs to the statement and dies with it, so the bytes are copied before
    // selectOwner is reset.
    std::string data(
        reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    selectOwner.reset();
    // An offset past the end fails the test here instead of writing outside the string.
    ASSERT_LT(static_cast<std::size_t>(index), data.size());
    // Exclusive or with 1 changes the byte whatever it holds: 0x40 becomes 0x41, and 0x41 becomes
    // 0x40. Calling this twice with the same index would restore the value.
    data[static_cast<std::size_t>(index)] ^= 1;
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(database, "UPDATE genp SET data = ?1 WHERE account = ?2", -1, &update, nullptr),
        SQLITE_OK);
    Swift::SQLiteStatementHandle updateOwner(update);
    sqlite3_bind_blob(update, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, account.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
}

} // namespace

TEST(FileItemStore, KeepsItsFolderAndFilesToTheUser)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    // Neither folder exists yet, so opening the store has to create both levels, and both are
    // checked for mode 0700 below.
    auto directory = temporary.path() / "data" / "keychain";
    auto store = FileItemStore::open(directory);
    ASSERT_TRUE(store->isAvailable());
    ASSERT_EQ(store->add(item("a"), { dataFromString("v"), std::nullopt }), errSecSuccess);
    EXPECT_EQ(mode(directory), 0700u);
    EXPECT_EQ(mode(temporary.path() / "data"), 0700u);
    EXPECT_EQ(mode(directory / FileItemStore::itemFileName), 0600u);
    EXPECT_EQ(mode(directory / FileItemStore::keyFileName), 0600u);
    EXPECT_EQ(std::filesystem::file_size(directory / FileItemStore::keyFileName), 32u);

    // Opened again with wider modes: narrowed back.
    store.reset();
    ::chmod(directory.c_str(), 0755);
    ::chmod((directory / FileItemStore::itemFileName).c_str(), 0644);
    ::chmod((directory / FileItemStore::keyFileName).c_str(), 0644);
    // The first store was released before the modes were widened, so it is this open that has to
    // narrow them. The read at the end shows that the key and item survived it.
    store = FileItemStore::open(directory);
    ASSERT_TRUE(store->isAvailable());
    EXPECT_EQ(mode(directory), 0700u);
    EXPECT_EQ(mode(directory / FileItemStore::itemFileName), 0600u);
    EXPECT_EQ(mode(directory / FileItemStore::keyFileName), 0600u);
    EXPECT_EQ(read(*store, "a"), "v");
}

TEST(FileItemStore, StoresNoValueInTheClear)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    auto store = FileItemStore::open(temporary.path());
    // All three texts stored below contain "horse battery", so one search covers the added values,
    // the replaced one and its replacement.
    const std::string secret = "correct horse battery staple";
    ASSERT_EQ(store->add(item("a"), { dataFromString(secret), std::nullopt }), errSecSuccess);
    ASSERT_EQ(store->add(item("b"), { dataFromString("first " + secret), std::nullopt }), errSecSuccess);
    // An update is included because the text it replaces must not be left readable in the folder
    // either.
    ASSERT_EQ(store->update(item("b"), { dataFromString("second " + secret), std::nullopt }), errSecSuccess);
    EXPECT_EQ(read(*store, "a"), secret);
    std::size_t files = 0;
    // Scans whatever is in the folder while the store is still open, so side files that SQLite
    // keeps next to the database are searched too.
    for (const auto& entry : std::filesystem::directory_iterator(temporary.path())) {
        SCOPED_TRACE(entry.path().string());
        ++files;
        std::string bytes = contents(entry.path());
        EXPECT_EQ(bytes.find("horse battery"), std::string::npos);
    }
    // Guards against a loop that passes because it saw nothing: at least the key file and the item
    // file must have been read.
    EXPECT_GE(files, 2u);
}

TEST(FileItemStore, AChangedOrMovedValueDoesNotOpenAndTheOthersStillRead)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    auto file = temporary.path() / FileItemStore::itemFileName;
    auto store = FileItemStore::open(temporary.path());
    for (const char* account : { "a", "b", "c", "d" })
        ASSERT_EQ(
            store->add(item(account), { dataFromString(std::string("value of ") + account), std::nullopt }),
            errSecSuccess);

    // A bit of a's ciphertext and of e's tag flipped; b's sealed value copied onto c (right key,
    // wrong item).
    ASSERT_EQ(store->add(item("e"), { dataFromString("value of e"), std::nullopt }), errSecSuccess);
    // The offsets suit ten-byte texts such as "value of a". A longer text would push the tag
    // further back, and byte 30 could then land in the ciphertext.
    flipBit(file, "a", 14);
    flipBit(file, "e", 30);
    // The copied bytes are intact and sealed with the right key, so c can only be refused if the
    // seal is also tied to the item it was made for.
    tamper(file, "UPDATE genp SET data = (SELECT data FROM genp WHERE account = 'b') WHERE account = 'c'");
    EXPECT_EQ(store->copyMatching(item("a")).status, errSecDecode);
    EXPECT_EQ(store->copyMatching(item("c")).status, errSecDecode);
    EXPECT_EQ(store->copyMatching(item("e")).status, errSecDecode);
    // Being the source of the copy does b no harm, and d was never touched: damage stays confined
    // to its own row.
    EXPECT_EQ(read(*store, "b"), "value of b");
    EXPECT_EQ(read(*store, "d"), "value of d");

    // Without its key no value is readable, and no new key takes its place.
    store.reset();
    std::filesystem::remove(temporary.path() / FileItemStore::keyFileName);
    store = FileItemStore::open(temporary.path());
    // A freshly made key could not open the existing items, so the store reports errSecDecode and
    // leaves the key file absent, which lets the user put the old one back.
    EXPECT_EQ(store->copyMatching(item("b")).status, errSecDecode);
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / FileItemStore::keyFileName));
}

TEST(FileItemStore, AStoreThatCannotBeOpenedAnswersWhyToEveryCallAndLosesNothing)
{
    // Each case names a kind of damage, the function that inflicts it on a closed store's folder,
    // and the status that all later calls must return.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        OSStatus status;
    } cases[] = {
        { "a truncated key file",
            [](const std::filesystem::path& folder) {
                // 17 bytes remain of the 32, so the key has the wrong length.
                std::filesystem::resize_file(folder / FileItemStore::keyFileName, 17);
            },
            errSecDecode },
        { "a replaced key file",
            [](const std::filesystem::path& folder) {
                // This key has the right length but the wrong bytes, so a length check alone would
                // not notice it. The temporary stream closes at the end of the statement, so the
                // bytes are on disk before the store is reopened.
                std::ofstream(folder / FileItemStore::keyFileName, std::ios::trunc) << std::string(32, 'r');
            },
            errSecDecode },
        { "a missing key file beside items",
            [](const std::filesystem::path& folder) {
                std::filesystem::remove(folder / FileItemStore::keyFileName);
            },
            errSecDecode },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        Testing::TemporaryDirectory temporary { "orvane-security" };
        {
            // The inner scope closes this store before its files are read and damaged.
            auto store = FileItemStore::open(temporary.path());
            ASSERT_EQ(store->add(item("kept"), { dataFromString("value"), std::nullopt }), errSecSuccess);
        }
        // The items are captured before the damage and the key after it. The comparisons at the
        // end therefore ask whether reopening changed anything, not whether the damage did.
        std::string items = contents(temporary.path() / FileItemStore::itemFileName);
        current.damage(temporary.path());
        std::string key = contents(temporary.path() / FileItemStore::keyFileName);

        auto store = FileItemStore::open(temporary.path());
        // open still returns a store object when it fails, so callers can ask it for the status
        // and reason; add, update, copyMatching and delete_ then answer with that same status.
        EXPECT_FALSE(store->isAvailable());
        EXPECT_EQ(store->unavailableStatus(), current.status);
        EXPECT_FALSE(store->unavailableReason().empty());
        EXPECT_EQ(store->add(item("new"), { dataFromString("v"), std::nullopt }), current.status);
        EXPECT_EQ(store->update(item("kept"), { dataFromString("v"), std::nullopt }), current.status);
        EXPECT_EQ(store->copyMatching(item("kept")).status, current.status);
        EXPECT_EQ(store->delete_(item("kept")), current.status);
        // Nothing was replaced: the key (or its absence) and the item file stay.
        EXPECT_EQ(contents(temporary.path() / FileItemStore::keyFileName), key);
        EXPECT_EQ(contents(temporary.path() / FileItemStore::itemFileName), items);
    }
}

TEST(FileItemStore, AnItemFileThatIsNoDatabaseIsSetAsideAndMadeAnewWithALine)
{
    // The sink and level are in place before the store opens, so the line logged while opening is
    // caught.
    auto sink = std::make_shared<Testing::RecordingLogSink>();
    Testing::Restoring<std::shared_ptr<OSLog::Sink>> capturing(&OSLog::Sink::replace, sink);
    Testing::Restoring<OSLog::Configuration::Level> level(
        &OSLog::Configuration::level, &OSLog::Configuration::setLevel, OSLog::Configuration::Level::default_);
    Testing::TemporaryDirectory temporary { "orvane-security" };
    const auto itemFile = temporary.path() / FileItemStore::itemFileName;
    {
        auto store = FileItemStore::open(temporary.path());
        ASSERT_EQ(store->add(item("lost"), { dataFromString("secret value"), std::nullopt }), errSecSuccess);
    }
    // A run of x lacks the header that SQLite files start with, so the file can't be taken for a
    // database with damaged pages.
    const std::string garbage(8192, 'x');
    std::ofstream(itemFile, std::ios::trunc) << garbage;
    const std::string key = contents(temporary.path() / FileItemStore::keyFileName);

    auto store = FileItemStore::open(temporary.path());
    EXPECT_TRUE(store->isAvailable()) << store->unavailableReason();
    // Not found rather than errSecDecode: the new item file is empty, and the old item went with
    // the file set aside.
    EXPECT_EQ(store->copyMatching(item("lost")).status, errSecItemNotFound);
    EXPECT_EQ(store->add(item("new"), { dataFromString("v"), std::nullopt }), errSecSuccess);
    EXPECT_EQ(read(*store, "new"), "v");
    // The old file is kept for the user to look at; the key is the same key.
    EXPECT_EQ(contents(itemFile.string() + ".unreadable"), garbage);
    EXPECT_EQ(contents(temporary.path() / FileItemStore::keyFileName), key);
    std::vector<std::string> lines;
    // Only error entries are collected, so lines at other levels don't upset the count of exactly
    // one.
    for (const auto& entry : sink->entries()) {
        if (entry.type == OSLog::LogType::error)
            lines.push_back(entry.message);
    }
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(
        lines.front().find("was no database: it was set aside as keychain.db.unreadable"), std::string::npos)
        << lines.front();
    // The log line may name the file but must not reveal which accounts were in it.
    EXPECT_EQ(lines.front().find("lost"), std::string::npos);

    // A second process (or store) finds the new file and sets nothing more aside.
    auto again = FileItemStore::open(temporary.path());
    EXPECT_EQ(read(*again, "new"), "v");
    EXPECT_FALSE(std::filesystem::exists(itemFile.string() + ".unreadable.2"));
}

TEST(FileItemStore, AFreshFolderMakesItsKeyAndClearsWhatAKilledWriterLeft)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    // A key that a killed process was writing, and an empty item file: no item needs an old key.
    std::ofstream(temporary.path() / ".keychain.key.AbC123") << "half";
    {
        // Opening must succeed with only the leftover temporary key in the folder; the check after
        // this scope shows that the leftover is gone.
        auto store = FileItemStore::open(temporary.path());
        ASSERT_TRUE(store->isAvailable());
        ASSERT_EQ(store->add(item("a"), { dataFromString("v"), std::nullopt }), errSecSuccess);
    }
    EXPECT_FALSE(std::filesystem::exists(temporary.path() / ".keychain.key.AbC123"));
    // The reverse of a missing key: here the key stays and the item file goes. With no stored
    // value that could fail to open, the store is available again.
    std::filesystem::remove(temporary.path() / FileItemStore::itemFileName);
    auto store = FileItemStore::open(temporary.path());
    EXPECT_TRUE(store->isAvailable());
}

TEST(FileItemStore, SurvivesIntoASecondProcess)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    {
        // This store is closed before the child starts, so the child gets the item from disk.
        auto store = FileItemStore::open(temporary.path());
        ASSERT_EQ(store->add(item("first"), { dataFromString("written by the first process"), std::nullopt }),
            errSecSuccess);
    }
    // readlink adds no terminator. The zeroed array and the size less one guarantee a zero byte
    // after the path, which the string building below relies on.
    std::array<char, 4096> self {};
    ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    // Gives a shell line like ORVANE_KEYCHAIN_PROBE='/tmp/folder' '/path/to/tests'. The assignment
    // in front applies to the child alone, so this process's environment stays as it was, and the
    // quotes hold paths with spaces together.
    std::string command
        = std::string(s_probeVariable) + "='" + temporary.path().string() + "' '" + self.data() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 256> buffer {};
    // Reads until end of file before pclose, so the child can't stall on a full pipe or lose its
    // reader halfway.
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), got);
    int status = ::pclose(pipe);
    // pclose returns a wait status, not an exit code; a child killed by a signal fails here before
    // WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The exact match also shows that the child left before the test framework printed anything.
    EXPECT_EQ(output, "first=written by the first process\n");

    auto store = FileItemStore::open(temporary.path());
    EXPECT_EQ(read(*store, "second"), "written by the second process");
}

TEST(FileItemStore, ALinkInPlaceOfTheKeyLeavesTheStoreUnavailable)
{
    Testing::TemporaryDirectory temporary { "orvane-security" };
    auto elsewhere = temporary.path() / "elsewhere";
    // The link's target holds 32 bytes, the length of a real key, so the refusal comes from the
    // link and not from a key of the wrong size.
    std::ofstream(elsewhere) << std::string(32, 'k');
    auto directory = temporary.path() / "keychain";
    std::filesystem::create_directory(directory);
    std::filesystem::create_symlink(elsewhere, directory / FileItemStore::keyFileName);
    auto store = FileItemStore::open(directory);
    EXPECT_FALSE(store->isAvailable());
    // The status differs from the errSecDecode given for a damaged or missing key.
    EXPECT_EQ(store->add(item("a"), { dataFromString("v"), std::nullopt }), errSecNotAvailable);
    EXPECT_EQ(store->copyMatching(item("a")).status, errSecNotAvailable);
    // A relative path would depend on the current directory, so the store refuses it and comes
    // back unavailable.
    EXPECT_FALSE(FileItemStore::open("relative/path")->isAvailable());
}

TEST(FileItemStore, TheDefaultFolderIsInTheUsersDataDirectory)
{
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(FileItemStore::defaultDirectory(), "/data/home/orvane-keychain");
    ::setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored
    // Only the last two parts, share/orvane-keychain, are checked, since what comes before them
    // depends on the user running the test.
    EXPECT_EQ(FileItemStore::defaultDirectory().filename(), "orvane-keychain");
    EXPECT_EQ(FileItemStore::defaultDirectory().parent_path().filename(), "share");
    // The environment is shared by the whole process, so it is put back for later tests, with
    // unset kept distinct from empty. The checks above are EXPECTs, so a failed one still reaches
    // this point.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
