// The cache's record of what the disk did not take: what it names survives the process, a record it
// cannot read names every row, and it is written in place, so a full disk takes it still.
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Cache/CacheStaleRecord.h"
#include "SmallDiskFileSystem.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace QVFrameworkCoreLogic;

namespace {

// Gives a test its own directory, so the record starts out not existing and is made by the first
// open.
class CacheStaleRecordTest : public testing::Test {
protected:
    std::unique_ptr<CacheStaleRecord> open(const std::filesystem::path& path)
    {
        std::string problem;
        auto record = CacheStaleRecord::open(path, problem);
        EXPECT_NE(record, nullptr) << problem;
        return record;
    }
    std::unique_ptr<CacheStaleRecord> open() { return open(path()); }
    std::filesystem::path path() const { return m_directory.path() / ".centralcache.db.stale"; }
    // The digests of "key 0", "key 1", ...
    static std::vector<std::string> digestsOfKeys(std::size_t count)
    {
        std::vector<std::string> digests;
        digests.reserve(count);
        for (std::size_t index = 0; index < count; ++index)
            digests.push_back(CacheStaleRecord::digest("key " + std::to_string(index)));
        return digests;
    }
    static std::vector<std::string> sorted(std::vector<std::string> digests)
    {
        // Works on a copy and puts the digests in order, so a comparison does not depend on which
        // slot a key landed in.
        std::sort(digests.begin(), digests.end());
        return digests;
    }
    void write(const std::string& bytes) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are in the file before a record opens it.
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
    }

    Testing::TemporaryDirectory m_directory { "orvane-stale-record" };
};

TEST_F(CacheStaleRecordTest, WhatItNamesIsThereForTheNextOpenUntilItIsRemoved)
{
    auto a = CacheStaleRecord::digest("a");
    auto b = CacheStaleRecord::digest("b");
    {
        auto record = open();
        EXPECT_TRUE(record->contentsAtOpen().keyDigests.empty());
        EXPECT_FALSE(record->contentsAtOpen().everyRow);
        // Names a twice in one call, and the next call names b again. The reopened record must
        // still list two digests.
        EXPECT_TRUE(record->add({ a, b, a }));
        EXPECT_TRUE(record->add({ b }));
    }
    struct stat status { };
    ASSERT_EQ(::stat(path().c_str(), &status), 0);
    EXPECT_EQ(static_cast<std::size_t>(status.st_size), CacheStaleRecord::fileSize) << "made whole at open";
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    {
        auto record = open();
        EXPECT_EQ(sorted(record->contentsAtOpen().keyDigests), sorted({ a, b })) << "each once";
        EXPECT_FALSE(record->contentsAtOpen().everyRow);
        // One key is removed and the mark for every row is set. The next open must show both,
        // which proves that the mark does not replace the named keys.
        record->remove(a);
        EXPECT_TRUE(record->setEveryRow());
    }
    {
        auto record = open();
        EXPECT_EQ(record->contentsAtOpen().keyDigests, std::vector<std::string> { b });
        EXPECT_TRUE(record->contentsAtOpen().everyRow);
        record->clearEveryRow();
    }
    {
        auto record = open();
        EXPECT_FALSE(record->contentsAtOpen().everyRow);
        record->clear();
    }
    EXPECT_TRUE(open()->contentsAtOpen().keyDigests.empty());
}

TEST_F(CacheStaleRecordTest, AKeyAnotherProcessRecordedIsSeenAndClearedBeforeTheNextOpen)
{
    // Two records open on the same file stand in for two processes, and neither is told of the
    // other's changes.
    auto mine = open();
    auto theirs = open();
    EXPECT_FALSE(mine->namesAnyKey());
    auto digest = CacheStaleRecord::digest("a");
    EXPECT_TRUE(theirs->add({ digest }));
    EXPECT_TRUE(mine->namesAnyKey()) << "the header is read, not what was there at open";
    // The digest was added after this record was opened, so removal has to look in the file and
    // not in what was read at open.
    mine->remove(digest);
    EXPECT_FALSE(theirs->namesAnyKey());
    EXPECT_TRUE(open()->contentsAtOpen().keyDigests.empty());
}

TEST_F(CacheStaleRecordTest, MoreKeysThanItsSlotsNameEveryRow)
{
    // One key more than there are slots. Adding still succeeds: the slots keep their keys, and the
    // one without room is covered by naming every row, so nothing stale is forgotten.
    auto digests = digestsOfKeys(CacheStaleRecord::slotCount + 1);
    EXPECT_TRUE(open()->add(digests));
    auto contents = open()->contentsAtOpen();
    EXPECT_TRUE(contents.everyRow);
    EXPECT_EQ(contents.keyDigests.size(), CacheStaleRecord::slotCount);
}

TEST_F(CacheStaleRecordTest, ARecordItCannotReadNamesEveryRowAndOneNeverMadeNamesNone)
{
    auto digest = CacheStaleRecord::digest("a");
    struct Case {
        const char* what;
        std::string bytes;
        bool everyRow;
    };
    // Leftovers of an unfinished making, whether empty, zeros, or the mark followed by zeros,
    // cannot have named a key and so name no row. Other contents might have named some, so they
    // name every row. In the case cut off after a slot, 8 bytes of mark and 56 zeros are followed
    // by a digest, and that digest rules out an unfinished making.
    const Case cases[] = {
        { "empty (its making found no room)", "", false },
        { "zeros only (cut off while made)", std::string(100, '\0'), false },
        { "the mark and zeros", "ORVSTAL1" + std::string(200, '\0'), false },
        { "another layout", "ORVSTAL2" + std::string(CacheStaleRecord::fileSize - 8, '\0'), true },
        { "cut off after a slot", "ORVSTAL1" + std::string(56, '\0') + digest, true },
        { "longer than its size", "ORVSTAL1" + std::string(CacheStaleRecord::fileSize, 'x'), true },
        { "no record at all", "some other file", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        auto record = open();
        EXPECT_TRUE(record->contentsAtOpen().keyDigests.empty());
        EXPECT_EQ(record->contentsAtOpen().everyRow, c.everyRow);
        EXPECT_EQ(std::filesystem::file_size(path()), CacheStaleRecord::fileSize) << "made anew";
        EXPECT_TRUE(record->add({ digest }));
        // Closed before reopening, so the next record has nothing to go on but the file.
        record.reset();
        auto again = open();
        EXPECT_EQ(again->contentsAtOpen().keyDigests, std::vector<std::string> { digest });
        EXPECT_EQ(again->contentsAtOpen().everyRow, c.everyRow) << "kept until the rows are dropped";
        std::filesystem::remove(path());
    }
}

TEST_F(CacheStaleRecordTest, ASlotCutOffByAKilledWriterNamesNoKeyAndIsUsedAgain)
{
    // Makes a whole, empty record and closes it, so that the damage below lands in a file of the
    // right size.
    open().reset();
    auto digest = CacheStaleRecord::digest("a");
    {
        // Opened for reading and writing without truncation; opening for output alone would empty
        // the file.
        std::fstream file(path(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(CacheStaleRecord::headerSize));
        // Writes just the first 17 bytes of a digest into the first slot, as if the writer had
        // died halfway.
        file << digest.substr(0, 17);
    }
    // Exactly as many keys as slots. They fit only if the damaged slot is used again; otherwise
    // one key would be left over and the record would name every row.
    auto digests = digestsOfKeys(CacheStaleRecord::slotCount);
    auto record = open();
    EXPECT_TRUE(record->contentsAtOpen().keyDigests.empty());
    EXPECT_TRUE(record->add(digests));
    record.reset();
    auto contents = open()->contentsAtOpen();
    EXPECT_FALSE(contents.everyRow) << "every slot took a key";
    EXPECT_EQ(contents.keyDigests.size(), CacheStaleRecord::slotCount);
}

TEST_F(CacheStaleRecordTest, AFullDiskTakesItsChanges)
{
    CacheTesting::SmallFileSystemMount disk(m_directory.path() / "disk", std::size_t { 256 } * 1024);
    // The test needs a small disk of its own and is skipped where that cannot be mounted.
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem();
    // Opened while there is still room, because opening makes the file at its full size. The
    // changes after the disk is full then overwrite space the file already has.
    auto record = open(disk.folder() / ".centralcache.db.stale");
    disk.fill();
    auto digests = digestsOfKeys(300);
    EXPECT_TRUE(record->add(digests));
    record->remove(digests.front());
    EXPECT_TRUE(record->setEveryRow());
    record.reset();
    auto contents = open(disk.folder() / ".centralcache.db.stale")->contentsAtOpen();
    // Of the 300 keys added one was removed, so 299 must be read back, along with the mark set
    // last.
    EXPECT_EQ(contents.keyDigests.size(), digests.size() - 1);
    EXPECT_TRUE(contents.everyRow);

    // One that cannot be made says why, and is none.
    std::string problem;
    // A new record needs space that the full disk no longer has, unlike changes to the existing
    // one.
    EXPECT_EQ(CacheStaleRecord::open(disk.folder() / ".other.stale", problem), nullptr);
    EXPECT_FALSE(problem.empty());
}

} // namespace
