/*
 * Tests reading, replacing, setting aside and cleaning up small state files on a real file system.
 * Each test arranges files, links, folders or FIFOs in a temporary directory, calls StoredFile,
 * and then inspects the disk directly. Reads report an outcome with a problem text, while refused
 * writes throw Error and writeProblem gives the reason as text. The tests hold to one theme:
 * something that is not a regular file, or that another writer changed, must be left as it was.
 */
#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Foundation;
using Outcome = StoredFile::Reading::Outcome;

namespace {

// Gives each test a fresh directory, since the framework builds a new fixture object for every
// test. The helpers write and read with plain streams and not with StoredFile, so that an error in
// the tested code cannot hide itself in the expectations.
class StoredFileTest : public testing::Test {
protected:
    std::filesystem::path at(const std::string& name) const { return m_directory.child(name); }
    static void write(const std::filesystem::path& path, const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are on file before the caller goes on.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string contents(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened gives an empty string here, just as an empty file does.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static std::string text(const Data& data) { return std::string(data.begin(), data.end()); }

    Testing::TemporaryDirectory m_directory { "orvane-stored" };
    std::filesystem::path m_folder = m_directory.path();
};

} // namespace

TEST_F(StoredFileTest, OnlyARegularFileWithinTheLimitIsRead)
{
    // One row per kind of thing that can stand at a path. arrange creates it there, and problem is
    // the exact text expected, except for the dangling link, whose full text depends on the
    // temporary directory and is put together in the loop.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> arrange;
        Outcome outcome;
        const char* problem;
    } cases[] = {
        { "a file", [](const auto& path) { write(path, "saved"); }, Outcome::contents, "" },
        { "an empty file", [](const auto& path) { write(path, ""); }, Outcome::contents, "" },
        { "nothing", [](const auto&) {}, Outcome::missing, "" },
        { "a dangling link", [](const auto& path) { std::filesystem::create_symlink("gone", path); },
            Outcome::notAFile, "is a link to " },
        { "a file at the limit", [](const auto& path) { write(path, std::string(64, 'x')); },
            Outcome::contents, "" },
        { "a file above the limit", [](const auto& path) { write(path, std::string(65, 'x')); },
            Outcome::tooLarge, "is larger than 64 bytes" },
        { "a sparse gigabyte",
            [](const auto& path) {
                write(path, "");
                // Growing an empty file this way leaves a hole, so the gigabyte takes almost no
                // disk space on file systems with sparse files.
                std::filesystem::resize_file(path, 1 << 30);
            },
            Outcome::tooLarge, "is larger than 64 bytes" },
        { "a directory", [](const auto& path) { std::filesystem::create_directory(path); }, Outcome::notAFile,
            "is a directory" },
        { "a FIFO", [](const auto& path) { ::mkfifo(path.c_str(), 0600); }, Outcome::notAFile, "is a FIFO" },
        { "a link to a device", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
            Outcome::notAFile, "is a device" },
        { "a path through a file",
            [](const auto& path) {
                // The link leads to an entry below "plain", which is a regular file. Resolving it
                // therefore fails because a path component is no directory, which is a different
                // error from a missing file.
                write(path.parent_path() / "plain", "");
                std::filesystem::create_symlink("plain/inside", path);
            },
            Outcome::notAFile, "has a file where a folder of its path should be" },
        { "a loop of links",
            [](const auto& path) {
                // The two links name each other, so resolving either one never ends and the system
                // gives up with an error. Link targets are relative to the folder of the link, so
                // bare file names are enough.
                std::filesystem::create_symlink(path.filename().string() + "-b", path);
                std::filesystem::create_symlink(path.filename(), path.string() + "-b");
            },
            Outcome::inaccessible, "is a link in a loop of links" },
    };
    for (const auto& current : cases) {
        SCOPED_TRACE(current.name);
        auto path = at(current.name);
        current.arrange(path);
        // The limit is inclusive: 64 bytes are read, and 65 are too large.
        auto reading = StoredFile::read(path, 64);
        EXPECT_EQ(reading.outcome, current.outcome);
        // The string_view makes this compare characters; comparing the two char pointers would
        // compare addresses. The dangling link's stored target is the relative "gone", but the
        // message gives the full path.
        if (std::string_view(current.problem) == "is a link to ")
            EXPECT_EQ(reading.problem,
                "is a link to " + (path.parent_path() / "gone").string() + ", which does not exist");
        else
            EXPECT_EQ(reading.problem, current.problem);
        if (current.outcome == Outcome::contents) {
            EXPECT_EQ(text(reading.bytes), contents(path));
        } else {
            // Bytes come only with the contents outcome, so a refused file must not hand over a
            // part of what it holds.
            EXPECT_TRUE(reading.bytes.empty());
        }
    }
}

TEST_F(StoredFileTest, AWriteReplacesTheWholeFileThroughItsLinkAndLeavesNoTemporaryFile)
{
    // Neither "sub" nor "deeper" exists yet, so the write has to create both folders.
    auto file = at("sub") / "deeper" / "state";
    StoredFile::write(file, Data { 'o', 'n', 'e' });
    EXPECT_EQ(contents(file), "one");
    struct stat status { };
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permission, set-ID and sticky bits. The file
    // must be readable and writable by its owner alone, and the folder made for it must be open to
    // its owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    // Through a link to a file: the target is written, the link stays.
    auto link = at("link");
    std::filesystem::create_symlink("sub/deeper/state", link);
    StoredFile::write(link, Data { 't', 'w', 'o' });
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(contents(file), "two");
    // Never through a dangling link: nothing is made where it points, not even a folder.
    auto dangling = at("dangling");
    std::filesystem::create_symlink("made/by/the/save", dangling);
    EXPECT_THROW(StoredFile::write(dangling, Data { '3' }), Error);
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_FALSE(std::filesystem::exists(at("made")));
    // Gives the reason as text without throwing. The link stores a relative target, but the
    // message names it as a full path.
    EXPECT_EQ(StoredFile::writeProblem(dangling),
        "is a link to " + at("made/by/the/save").string() + ", which does not exist");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // The lock file stays behind after a write. A temporary file left by either of the two writes
    // would show up as an additional name.
    EXPECT_EQ(names, (std::vector<std::string> { ".state.lock", "state" }));

    // What is no regular file is never replaced.
    std::filesystem::create_directory(at("folder"));
    EXPECT_THROW(StoredFile::write(at("folder"), Data { 'x' }), Error);
    EXPECT_TRUE(std::filesystem::is_directory(at("folder")));
    EXPECT_EQ(StoredFile::writeProblem(at("folder")), "is a directory");
    // A path where nothing exists yet is no obstacle, because a write can create the file.
    EXPECT_EQ(StoredFile::writeProblem(at("not yet")), std::nullopt);
}

TEST_F(StoredFileTest, OnlyRegularFilesAreSetAsideNumberedWhenTheNameIsTaken)
{
    write(at("state"), "first");
    EXPECT_EQ(StoredFile::setAside(at("state")), at("state.unreadable"));
    write(at("state"), "second");
    // The plain suffix is taken by the first file, so numbering starts at 2. The earlier file must
    // keep its contents, as checked below.
    EXPECT_EQ(StoredFile::setAside(at("state")), at("state.unreadable.2"));
    EXPECT_EQ(contents(at("state.unreadable")), "first");
    EXPECT_EQ(contents(at("state.unreadable.2")), "second");

    // Nothing is renamed through a link: neither it nor what it leads to moves.
    write(at("target"), "third");
    std::filesystem::create_symlink("target", at("link"));
    EXPECT_EQ(StoredFile::setAside(at("link")), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(at("link")));
    EXPECT_EQ(contents(at("target")), "third");
    EXPECT_FALSE(std::filesystem::exists(at("target.unreadable")));

    std::filesystem::create_directory(at("folder"));
    ::mkfifo(at("fifo").c_str(), 0600);
    // A folder, a FIFO and a missing file all give the same empty result, so a caller cannot tell
    // from it which of them was there.
    EXPECT_EQ(StoredFile::setAside(at("folder")), std::nullopt);
    EXPECT_EQ(StoredFile::setAside(at("fifo")), std::nullopt);
    EXPECT_EQ(StoredFile::setAside(at("missing")), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(at("folder")));
}

TEST_F(StoredFileTest, AConditionalWriteReplacesOnlyWhatItLastSaw)
{
    // writeIfUnchanged takes the bytes the caller last saw and then the new ones. The decision
    // rests on the contents: "loaded" is still on disk, so "1" replaces it.
    write(at("state"), "loaded");
    // Unchanged since: written.
    EXPECT_TRUE(
        StoredFile::writeIfUnchanged(at("state"), Data { 'l', 'o', 'a', 'd', 'e', 'd' }, Data { '1' }));
    EXPECT_EQ(contents(at("state")), "1");
    // Another writer saved meanwhile: its file stays.
    write(at("state"), "theirs");
    // The caller still expects its own "1", but the disk holds "theirs", so the result is false
    // and "2" is not written.
    EXPECT_FALSE(StoredFile::writeIfUnchanged(at("state"), Data { '1' }, Data { '2' }));
    EXPECT_EQ(contents(at("state")), "theirs");
    // There was no file, and now there is one: kept too.
    write(at("new"), "made by another");
    // An empty expectation means that the caller saw no file. An existing file, whatever it holds,
    // then counts as a change.
    EXPECT_FALSE(StoredFile::writeIfUnchanged(at("new"), std::nullopt, Data { '3' }));
    EXPECT_EQ(contents(at("new")), "made by another");
    // A file that is gone counts as unchanged.
    EXPECT_TRUE(StoredFile::writeIfUnchanged(at("gone"), Data { 'x' }, Data { '4' }));
    EXPECT_EQ(contents(at("gone")), "4");
}

TEST_F(StoredFileTest, TemporaryFilesOfKilledWritersGoAndNothingElse)
{
    write(at("state"), "kept");
    // A temporary file is named with a dot, the name of its target, another dot and six
    // characters. "Ab3dEf" fits, whereas "lock" has four characters, "toolong" has seven, and
    // ".other.Ab3dEf" belongs to a different target.
    write(at(".state.Ab3dEf"), "half written");
    write(at(".state.lock"), "");
    write(at(".other.Ab3dEf"), "another file's");
    write(at(".state.toolong"), "not ours");
    StoredFile::removeAbandonedTemporaryFiles(at("state"));
    EXPECT_FALSE(std::filesystem::exists(at(".state.Ab3dEf")));
    for (const char* name : { "state", ".state.lock", ".other.Ab3dEf", ".state.toolong" })
        EXPECT_TRUE(std::filesystem::exists(at(name))) << name;
    // No folder, nothing to do, and nothing made.
    StoredFile::removeAbandonedTemporaryFiles(at("no folder") / "state");
    EXPECT_FALSE(std::filesystem::exists(at("no folder")));
}
