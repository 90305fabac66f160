/*
 * Runs a cache controller over real files in a temporary directory and checks its layers apart
 * from each other: the entries in memory, the rows of the database and the payload files. A test
 * typically sets entries, calls waitForBackgroundTasks so that queued writes land, and only then
 * looks at rows and files, since a check made earlier could pass or fail by timing alone. To see
 * what the disk gives, it uses entries not retained in memory, or makes another controller over
 * the same files. Controllers made by one test share its queue, clock and folder, so holding the
 * gate stalls their queued work and advancing the clock ages their entries.
 */
#include "CacheControllerTestSupport.h"
#include "OrvaneContracts/Assertions/AssertionCoordinator.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/UIKit/Application/Screen.h"
#include "QVFrameworkCoreLogic/Cache/CodableCacheItem.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace QVFrameworkCoreLogic;
using namespace CacheTesting;
using Foundation::ArchiveValue;

namespace {

using TextEntry = CodableCacheItem<std::string>;

// The helpers look into the memory storage directly, because getCacheItem can load an entry from
// its row, refresh it or drop it, and so would change the very state being checked.
class CacheControllerTest : public CacheControllerTestBase {
protected:
    // Runs after the base has registered the application with the services and before the test
    // body makes a controller, so a controller finds the application in the background from its
    // start.
    CacheControllerTest() { m_application->setState(UIKit::ApplicationState::background); }

    static std::size_t memoryCount(CacheController& cache)
    {
        return cache.memoryStorage()->withItems(
            [](CacheMemoryStorage::Items& items) { return items.size(); });
    }
    // Gives null for a key that is not in memory and never turns to the row. The returned pointer
    // shares ownership, so the entry stays valid after the callback ends, even if the cache then
    // drops it.
    static std::shared_ptr<Cacheable> inMemory(CacheController& cache, const std::string& key)
    {
        return cache.memoryStorage()->withItems(
            [&](CacheMemoryStorage::Items& items) -> std::shared_ptr<Cacheable> {
                auto found = items.find(key);
                return found == items.end() ? nullptr : found->second;
            });
    }
};

// Collects reported failures so that a test can count them and read their text. The mutex lets one
// thread report while another reads.
class RecordingStrategy final : public OrvaneContracts::AssertionStrategy {
public:
    void strategiseAssertionFailure(
        std::string_view message, OrvaneContracts::StaticString, std::uint64_t) override
    {
        std::lock_guard lock(m_mutex);
        // The message arrives as a view, so it is copied into a string that lives on after the
        // call.
        m_messages.emplace_back(message);
    }
    void strategiseAssert(bool, std::string_view, OrvaneContracts::StaticString, std::uint64_t) override { }
    std::vector<std::string> messages() const
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so the caller can go through it while further
        // messages are added.
        return m_messages;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

// Goes into subfolders because a grouped payload lies one level down, in a folder named by its
// group's hash. Only regular files count, so an empty group folder left behind adds nothing. The
// folder itself must exist, or the iterator throws.
std::size_t fileCount(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Two pixels in one row with four bytes each: 2 x 1 x 4 = 8 bytes. The pixels differ, also in
// their fourth byte (255 and 128), so a round trip that swaps them or loses that byte shows up
// when the pixels are compared.
std::shared_ptr<UIKit::Image> twoPixelImage()
{
    auto bitmap = std::make_shared<UIKit::Bitmap>();
    bitmap->width = 2;
    bitmap->height = 1;
    bitmap->colorSpace = "sRGB";
    bitmap->pixels = { 255, 0, 0, 255, 0, 0, 255, 128 };
    return UIKit::Image::create(bitmap);
}

} // namespace

TEST_F(CacheControllerTest, AnEmptyKeyStoresNothingInAnyLayerAndFindsNothing)
{
    // Three kinds of value are tried, a text for the row, bytes for a file and a codable entry, as
    // each could reach the disk by a path of its own.
    auto cache = makeController();
    cache->set(textItem("value", configuration(true)), "");
    cache->set(dataItem("bytes", configuration(true)), "");
    cache->set(TextEntry::create("value", configuration(true)), "");
    // Without this wait the checks for no row and no file could pass merely because a wrong write
    // was still queued.
    cache->waitForBackgroundTasks();

    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(entryNames(basePath()).empty());
    EXPECT_EQ(memoryCount(*cache), 0u);
    EXPECT_EQ(cache->getCacheItem(""), nullptr);
    EXPECT_EQ(cache->get<TextEntry>(""), nullptr);
    // Nothing is expected of the result: the call only has to return normally for a key that
    // cannot exist.
    cache->removeCacheItem("");
}

TEST_F(CacheControllerTest, AValueThatDoesNotSuitItsTypeChangesNothingNotEvenMemory)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CacheItem>()> make;
    };
    // Each case pairs a type with a missing value or with a value of the wrong kind. All of them
    // ask for both memory and the back store, so a refusal has to cover both.
    const Case cases[] = {
        { "raw data holding a text",
            [] {
                return CacheItem::create(
                    ArchiveValue("text"), configuration(true), CacheItemType::rawDataToFile);
            } },
        { "raw data without a value",
            [] { return CacheItem::create({}, configuration(true), CacheItemType::rawDataToFile); } },
        { "an image without a value",
            [] { return CacheItem::create({}, configuration(true), CacheItemType::image); } },
        { "an image holding bytes",
            [] {
                return CacheItem::create(ArchiveValue(Foundation::dataFromString("png?")),
                    configuration(true), CacheItemType::image);
            } },
        { "a serialized entry without a value", [] { return CacheItem::create({}, configuration(true)); } },
        { "a serialized entry holding an image",
            [] {
                return CacheItem::create(twoPixelImage(), configuration(true), CacheItemType::serialized);
            } },
    };
    auto cache = makeController();
    auto good = textItem("good", configuration(true));
    cache->set(good, "k");
    cache->waitForBackgroundTasks();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        cache->set(testCase.make(), "k");
        cache->waitForBackgroundTasks();
        // Compares pointers, so the very object set first must still be there, not an equal one
        // made again from the row.
        EXPECT_EQ(inMemory(*cache, "k"), good);
        // Checks the type along with the key: a refused raw data or image entry that had still
        // replaced the row would leave the key in place but with another cacheType.
        EXPECT_EQ(rowCount("id = 'k' AND cacheType = 0"), 1);
    }
    EXPECT_TRUE(entryNames(basePath()).empty());
}

TEST_F(CacheControllerTest, AnEntryThatDoesNotStayInMemoryEvictsTheOlderMemoryEntry)
{
    auto cache = makeController();
    cache->set(textItem("first", configuration(false)), "k");
    EXPECT_EQ(valueText(cache->getCacheItem("k")), "first");
    // The second entry is kept neither in the back store nor in memory, so it ends up nowhere. If
    // the set left the first entry alone, the next read would give "first", a value older than the
    // last one set.
    cache->set(textItem("second", configuration(false, false)), "k");
    EXPECT_EQ(cache->getCacheItem("k"), nullptr);
    EXPECT_EQ(memoryCount(*cache), 0u);
}

TEST_F(CacheControllerTest, SerializedEntriesLiveInTheirRowAndComeBackIntoMemoryWhenAsked)
{
    {
        auto writer = makeController();
        // Not retained in memory, so each read of this key has to build the entry from its row.
        auto settings = configuration(true, false, "g", 60);
        settings->setRollingExpiration(false);
        writer->set(textItem("kept", settings), "only-row");
        writer->set(textItem("cached", configuration(true, true)), "cached");
        writer->waitForBackgroundTasks();
    }
    // Group, type and maximum age have columns of their own, so the row can be selected by them
    // without decoding its data.
    EXPECT_EQ(rowCount("id = 'only-row' AND groupName = 'g' AND cacheType = 0 AND maximum_age = 60"), 1);

    // A new controller over the same files: nothing in memory, everything in the rows.
    auto cache = makeController();
    auto first = cache->getCacheItem("only-row");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(valueText(first), "kept");
    // Compared by value, since the read builds a new configuration: not retained in memory, group
    // "g", maximum age 60.
    EXPECT_TRUE(first->cacheConfiguration()->isEqual(configuration(true, false, "g", 60).get()));
    // `first` is still held here, so a new object cannot take its address, and different pointers
    // prove that the second read built the entry again.
    EXPECT_NE(cache->getCacheItem("only-row"), first) << "not kept in memory";

    auto cached = cache->getCacheItem("cached");
    ASSERT_NE(cached, nullptr);
    // The same pointer twice means that the first read put the entry into memory, because its
    // stored settings ask for that.
    EXPECT_EQ(cache->getCacheItem("cached"), cached) << "kept in memory after the first read";
}

TEST_F(CacheControllerTest, PayloadBytesLiveInTheirFileAndAFullReadWithoutTheFileDeletesTheRow)
{
    {
        auto writer = makeController();
        writer->set(dataItem("payload-bytes", configuration(true, true, "g")), "k");
        writer->waitForBackgroundTasks();
        // The path is the hash of the group as a folder and the hash of the key as the file name
        // inside it. The bytes are stored as they are, with no wrapping.
        EXPECT_EQ(readFile(payloadPath("k", "g")), "payload-bytes");
        RawDatabase raw(databasePath());
        auto row = raw.column("SELECT data FROM cache WHERE id = 'k';");
        // Stops the test here if the row is missing, as the next line reads its first element.
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].find("payload-bytes"), std::string::npos) << "the row holds no payload";
    }

    // The writer retained the entry in memory, so a controller with empty memory is needed to
    // reach the row and the file.
    auto cache = makeController();
    // Without its data the entry comes back without its value, and stays out of memory.
    auto light = cache->getCacheItem("k", false);
    ASSERT_NE(light, nullptr);
    // An entry without its value must not enter memory: a later full read would find it there and
    // never look at the file.
    EXPECT_FALSE(light->hasItem());
    EXPECT_EQ(memoryCount(*cache), 0u);
    // A full read reads the file and keeps the whole entry in memory.
    EXPECT_EQ(valueText(cache->getCacheItem("k")), "payload-bytes");
    EXPECT_NE(inMemory(*cache, "k"), nullptr);
    // While in memory, the entry is whole whatever happened to its file.
    std::filesystem::remove(payloadPath("k", "g"));
    EXPECT_EQ(valueText(cache->getCacheItem("k")), "payload-bytes");
    EXPECT_EQ(valueText(cache->getCacheItem("k", false)), "payload-bytes");

    // Not in memory and no file: the row goes, and the next read finds nothing either.
    auto fresh = makeController();
    // A third controller, since the one before still holds the entry in memory and would not
    // notice that the file is gone.
    EXPECT_EQ(fresh->getCacheItem("k"), nullptr);
    fresh->waitForBackgroundTasks();
    EXPECT_FALSE(hasRow("k"));
    EXPECT_EQ(fresh->getCacheItem("k"), nullptr);
    // A read without data needs only the row, as the light read above showed with the same key, so
    // null here means that the row itself is gone.
    EXPECT_EQ(fresh->getCacheItem("k", false), nullptr);
}

TEST_F(CacheControllerTest, ImagesAreStoredAsPNGAndReadBackAtTheScreenScale)
{
    auto image = twoPixelImage();
    {
        auto writer = makeController();
        writer->set(CacheItem::create(image, configuration(true, false), CacheItemType::image), "picture");
        writer->waitForBackgroundTasks();
    }
    auto file = readFile(payloadPath("picture"));
    ASSERT_TRUE(file);
    // The first eight bytes of a PNG file are a fixed signature. The escape \x89 ends before the
    // P, which is no hexadecimal digit.
    EXPECT_EQ(file->substr(0, 8), "\x89PNG\r\n\x1a\n");

    auto cache = makeController();
    auto read = cache->getCacheItem("picture");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->image(), nullptr);
    ASSERT_NE(read->image()->cgImage(), nullptr);
    // PNG is lossless, so the bytes must match exactly, not roughly.
    EXPECT_EQ(read->image()->cgImage()->pixels, image->cgImage()->pixels);
    EXPECT_EQ(read->image()->scale(), UIKit::Screen::main()->scale());

    // Bytes that are no image leave no value: the row goes.
    writeFile(payloadPath("picture"), "not a png");
    // The same controller will do here: the entry is not retained in memory, so this read opens
    // the changed file again.
    EXPECT_EQ(cache->getCacheItem("picture"), nullptr);
    cache->waitForBackgroundTasks();
    EXPECT_FALSE(hasRow("picture"));
}

TEST_F(CacheControllerTest, NothingRemovedComesBackNotEvenFromAWriteStillQueued)
{
    // `afterwards` is the text both keys should give once the queue has run, or none if the
    // operation removed them.
    struct Case {
        const char* name;
        std::function<void(CacheController&)> operation;
        std::optional<std::string> afterwards;
    };
    // The first case is the control: it shows that the held write really lands when nothing
    // removes it. Without it, the empty results of the other cases could simply mean that the
    // write never happened.
    const Case cases[] = {
        { "no removal: the queued write lands", [](CacheController&) {}, "new" },
        { "removal",
            [](CacheController& cache) {
                cache.removeCacheItem("k");
                cache.removeCacheItem("p");
            },
            std::nullopt },
        { "complete wipe", [](CacheController& cache) { cache.wipeCompleteCache(); }, std::nullopt },
        { "wipe of its group", [](CacheController& cache) { cache.wipeCompleteCache("g"); }, std::nullopt },
        { "back store emptied", [](CacheController& cache) { cache.removeAllItemsFromBackStore(); },
            std::nullopt },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto cache = makeController();
        // "k" lives whole in its row and "p" has a payload file, so both forms are tested. Neither
        // is retained in memory, so memory cannot answer for the disk.
        cache->set(textItem("old", configuration(true, false, "g")), "k");
        cache->set(dataItem("old", configuration(true, false, "g")), "p");
        cache->waitForBackgroundTasks();
        ASSERT_EQ(valueText(cache->getCacheItem("k")), "old");

        // Held before the sets, so the new writes and any queued removal work stay pending. The
        // reads and the operation below must return without waiting for the queue, because it is
        // only released after them.
        m_gate.hold();
        cache->set(textItem("new", configuration(true, false, "g")), "k");
        cache->set(dataItem("new", configuration(true, false, "g")), "p");
        // The old rows are about to be replaced: they are not given meanwhile.
        EXPECT_EQ(cache->getCacheItem("k"), nullptr);
        EXPECT_EQ(cache->getCacheItem("p"), nullptr);
        testCase.operation(*cache);
        EXPECT_EQ(cache->getCacheItem("p"), nullptr);
        EXPECT_EQ(cache->getCacheItem("k"), nullptr);
        EXPECT_EQ(cache->getCacheItem("k", false), nullptr);
        // The typed read is a separate way into the row and must hide the pending entry as well.
        EXPECT_EQ(cache->get<CacheItem>("k"), nullptr);
        // The queue now runs what it holds. In the removal cases the write of "new" was queued
        // before the removal, and must still leave nothing behind.
        m_gate.release();
        cache->waitForBackgroundTasks();

        EXPECT_EQ(valueText(cache->getCacheItem("k")), testCase.afterwards);
        EXPECT_EQ(valueText(cache->getCacheItem("p")), testCase.afterwards);
        // Looks at the table and the folder directly: a read that merely hid the entry would give
        // nothing even if the row or file had stayed.
        EXPECT_EQ(hasRow("k"), testCase.afterwards.has_value());
        EXPECT_EQ(std::filesystem::exists(payloadPath("p", "g")), testCase.afterwards.has_value());
        // The next case makes a new controller over the same folder, so the files are emptied
        // first.
        cache->wipeCompleteCache();
        cache->waitForBackgroundTasks();
    }
}

TEST_F(CacheControllerTest, ConcurrentUseNeverGivesAnOlderValueOrARemovedOne)
{
    CacheDatabaseOptions options;
    // Set outright, so the test runs with a write-ahead log whatever the default of the options
    // is.
    options.journalMode = CacheDatabaseJournalMode::wal;
    auto cache = makeController(options);
    constexpr int writers = 4;
    constexpr int rounds = 40;
    std::atomic<bool> done { false };
    std::vector<std::thread> threads;
    threads.reserve(writers);
    for (int writer = 0; writer < writers; ++writer) {
        // The writer's number is captured by value because the loop goes on changing its variable
        // while the threads start. Each thread has a key of its own, so it knows exactly which
        // value was set last.
        threads.emplace_back([&, writer] {
            std::string key = "key" + std::to_string(writer);
            // Seeded by the writer's number, so the choices of one build repeat from run to run
            // and only the interleaving of the threads varies.
            std::mt19937 random(static_cast<unsigned>(writer));
            for (int round = 0; round < rounds; ++round) {
                std::string value = key + ":" + std::to_string(round);
                bool payload = random() % 2 == 0;
                // The entry is retained in memory about half the time and is in group "g" about
                // one time in three. A key thus moves between group folders and between row and
                // file from round to round, and each replaced form has to go.
                auto settings = configuration(true, random() % 2 == 0, random() % 3 == 0 ? "g" : "h");
                if (payload)
                    cache->set(dataItem(value, settings), key);
                else
                    cache->set(textItem(value, settings), key);
                auto read = valueText(cache->getCacheItem(key));
                // Nothing is a valid answer, as the write may still be queued and the entry not in
                // memory. An older value is not: after setting "key2:7", reading "key2:6" fails.
                EXPECT_TRUE(!read || *read == value) << read.value_or("") << " after setting " << value;
                if (round % 3 == 0) {
                    cache->removeCacheItem(key);
                    // This thread alone sets the key, so once the removal returns, no read may
                    // find it, even with the write of this round still queued.
                    EXPECT_EQ(cache->getCacheItem(key), nullptr);
                    EXPECT_EQ(cache->getCacheItem(key, false), nullptr);
                }
            }
            cache->removeCacheItem(key);
        });
    }
    // Housekeeping beside them can only make entries go, never bring an old one back.
    threads.emplace_back([&] {
        // Runs until the writers are finished, so that it overlaps with their work. The group
        // "other" is used by no writer, so that wipe should take none of their entries.
        while (!done.load()) {
            cache->wipeCompleteCache("other");
            cache->wipeCompleteExpiredCache();
            cache->receivedMemoryWarningWithNotification({});
            (void)cache->getBackStoreTotalSize();
            std::this_thread::yield();
        }
    });
    // The housekeeping thread is last in the vector and ends only when `done` is set, so the
    // writers are joined first. Joining it before that would wait for ever.
    for (int writer = 0; writer < writers; ++writer)
        threads[static_cast<std::size_t>(writer)].join();
    done = true;
    threads.back().join();
    cache->waitForBackgroundTasks();
    // Each writer removed its key as its last step, so a remaining row or file would be a write
    // that outlived its removal.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(cache->getFileStorageTotalSize(), 0u);
}

TEST_F(CacheControllerTest, TheEmptyGroupWipeTakesExactlyTheEntriesOfTheEmptyGroup)
{
    // An entry without a group and one whose group is the empty string are different things, and
    // both are set here, with payloads and in memory only.
    auto cache = makeController();
    cache->set(dataItem("none", configuration(true, true)), "none");
    cache->set(dataItem("empty", configuration(true, true, "")), "empty");
    cache->set(dataItem("g", configuration(true, true, "g")), "g");
    cache->set(textItem("memory none", configuration(false, true)), "m-none");
    cache->set(textItem("memory empty", configuration(false, true, "")), "m-empty");
    cache->set(textItem("memory g", configuration(false, true, "g")), "m-g");
    cache->waitForBackgroundTasks();

    cache->wipeCompleteCache("");
    // Checked before any wait: memory must already be right when the wipe returns, while rows and
    // files may follow on the queue.
    for (const char* key : { "none", "g", "m-none", "m-g" })
        EXPECT_NE(inMemory(*cache, key), nullptr) << key;
    EXPECT_EQ(inMemory(*cache, "empty"), nullptr);
    EXPECT_EQ(inMemory(*cache, "m-empty"), nullptr);
    cache->waitForBackgroundTasks();
    EXPECT_TRUE(hasRow("none"));
    EXPECT_TRUE(hasRow("g"));
    EXPECT_FALSE(hasRow("empty"));
    EXPECT_TRUE(std::filesystem::exists(payloadPath("none")));
    EXPECT_TRUE(std::filesystem::exists(payloadPath("g", "g")));
    // payloadPath puts the empty group in the base folder, right beside the payloads without a
    // group. The wipe therefore has to pick out single files there: clearing the folder would take
    // "none" too.
    EXPECT_FALSE(std::filesystem::exists(payloadPath("empty", "")));
}

TEST_F(CacheControllerTest, WipesByGroupAllOrOnlyTheBackStore)
{
    // Of the four entries, "a", "b" and "d" are in the group and "c" is not. "a" and "c" have
    // files, "b" has only a row, and "d" is in memory only.
    auto fill = [&](CacheController& cache) {
        cache.set(dataItem("a", configuration(true, true, "g")), "a");
        cache.set(textItem("b", configuration(true, true, "g")), "b");
        cache.set(dataItem("c", configuration(true, true)), "c");
        cache.set(textItem("d", configuration(false, true, "g")), "d");
        cache.waitForBackgroundTasks();
    };
    auto cache = makeController();
    fill(*cache);
    cache->wipeCompleteCache("g");
    cache->waitForBackgroundTasks();
    // The wipe takes "a", "b" and "d" from memory, 4 - 3 = 1. On disk "d" never had a row, so the
    // rows go from 3 to 1.
    EXPECT_EQ(memoryCount(*cache), 1u);
    EXPECT_EQ(valueText(cache->getCacheItem("c")), "c");
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(entryNames(basePath()), std::vector<std::string> { hashSha1(std::string_view("c")) });

    fill(*cache);
    cache->wipeCompleteCache();
    cache->waitForBackgroundTasks();
    EXPECT_EQ(memoryCount(*cache), 0u);
    EXPECT_EQ(rowCount(), 0);
    // The base folder itself must survive the wipe, empty and ready for later payloads.
    EXPECT_TRUE(std::filesystem::is_directory(basePath()));
    EXPECT_TRUE(entryNames(basePath()).empty());

    // Emptying only the back store leaves memory readable.
    fill(*cache);
    cache->removeAllItemsFromBackStore();
    cache->waitForBackgroundTasks();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(entryNames(basePath()).empty());
    for (const char* key : { "a", "b", "c", "d" })
        EXPECT_EQ(valueText(cache->getCacheItem(key)), key);
}

TEST_F(CacheControllerTest, WithoutADatabaseNothingIsWrittenToDiskAndMemoryStillWorks)
{
    // A folder where the database file should be: it cannot be opened, and is left alone.
    std::filesystem::create_directories(databasePath());
    auto cache = makeController();
    // If the database did open, the checks below would prove nothing about working without one, so
    // the test stops here.
    ASSERT_FALSE(cache->database()->isOpen());
    cache->set(dataItem("bytes", configuration(true, true, "g")), "payload");
    cache->set(CacheItem::create(twoPixelImage(), configuration(true, true), CacheItemType::image), "image");
    cache->set(textItem("text", configuration(true, true)), "text");
    cache->set(TextEntry::create("codable", configuration(true, true)), "codable");
    cache->waitForBackgroundTasks();

    // The payload folder could still take files, but without a database no payload is written
    // either: reads find payloads through their rows.
    EXPECT_TRUE(entryNames(basePath()).empty());
    EXPECT_TRUE(std::filesystem::is_directory(databasePath()));
    EXPECT_EQ(valueText(cache->getCacheItem("payload")), "bytes");
    EXPECT_EQ(valueText(cache->getCacheItem("text")), "text");
    ASSERT_NE(cache->get<TextEntry>("codable"), nullptr);
    EXPECT_EQ(cache->getDatabaseTotalSize(), 0u);
    EXPECT_EQ(cache->getBackStoreTotalSize(), 0u);
}

TEST_F(CacheControllerTest, TheBackStoreSizeIsTheSumOfTheDatabaseAndTheFiles)
{
    auto cache = makeController();
    cache->set(dataItem(std::string(1000, 'x'), configuration(true)), "a");
    cache->set(dataItem(std::string(234, 'y'), configuration(true, true, "g")), "b");
    cache->set(textItem("text", configuration(true)), "c");
    cache->waitForBackgroundTasks();
    // 1000 + 234 = 1234 bytes of payload, one file without a group and one in "g". The text is in
    // its row and adds nothing here.
    EXPECT_EQ(cache->getFileStorageTotalSize(), 1234u);
    // The database with its write-ahead log, where the latest rows are until a checkpoint.
    auto log = databasePath();
    log += "-wal";
    // Only the main file and its log are counted; SQLite's "-shm" file is left out of the sum.
    EXPECT_EQ(cache->getDatabaseTotalSize(),
        std::filesystem::file_size(databasePath()) + std::filesystem::file_size(log));
    EXPECT_EQ(
        cache->getBackStoreTotalSize(), cache->getDatabaseTotalSize() + cache->getFileStorageTotalSize());
}

TEST_F(CacheControllerTest, ReadsRefreshRollingEntriesBeforeTheyDropExpiredOnes)
{
    struct Case {
        const char* name;
        bool rolling;
        bool autoExpiration;
        bool given;
    };
    const Case cases[] = {
        { "rolling: refreshed, then not expired", true, true, true },
        { "auto-expiring: dropped from memory, its row stays", false, true, false },
        { "not auto-expiring: given although expired", false, false, true },
    };
    for (bool fromMemory : { true, false }) {
        for (const auto& testCase : cases) {
            SCOPED_TRACE(std::string(testCase.name) + (fromMemory ? " (memory)" : " (database)"));
            auto cache = makeController();
            // Retaining the entry in memory or not decides where the read below finds it, so the
            // three cases run once against memory and once against the row. The maximum age is 60.
            auto settings = configuration(true, fromMemory, std::nullopt, 60);
            settings->setRollingExpiration(testCase.rolling);
            settings->setAutoExpiration(testCase.autoExpiration);
            cache->set(textItem("value", settings), "k");
            cache->waitForBackgroundTasks();
            // One second past the maximum age. The clock is not set back between the rounds: it
            // starts at 1700000000, so the first round reads at 1700000061 and the fourth at
            // 1700000244.
            m_clock.advance(61);

            auto read = cache->getCacheItem("k");
            EXPECT_EQ(read != nullptr, testCase.given);
            if (testCase.rolling) {
                ASSERT_NE(read, nullptr);
                // A refresh moves the creation date to the time of the read, which starts the 60
                // seconds again.
                EXPECT_EQ(read->creationDate(), m_clock.now());
                cache->waitForBackgroundTasks();
                RawDatabase raw(databasePath());
                // The row keeps whole seconds, so the date is cut to an integer before comparing.
                // The wait above is needed because the new timestamp is written on the queue.
                EXPECT_EQ(raw.integer("SELECT timestamp FROM cache WHERE id = 'k';"),
                    static_cast<std::int64_t>(m_clock.now().timeIntervalSince1970()));
            }
            if (!testCase.given) {
                EXPECT_EQ(inMemory(*cache, "k"), nullptr);
            }
            cache->waitForBackgroundTasks();
            EXPECT_TRUE(hasRow("k")) << "rows are the sweep's to delete";
            cache->wipeCompleteCache();
            cache->waitForBackgroundTasks();
        }
    }
}

TEST_F(CacheControllerTest, AnyCacheableValueGoesWholeIntoItsRow)
{
    {
        auto writer = makeController();
        writer->set(TextEntry::create("codable", configuration(true, false, "g")), "codable");
        writer->set(dataItem("bytes", configuration(true, true)), "payload");
        writer->waitForBackgroundTasks();
    }
    EXPECT_EQ(rowCount("id = 'codable' AND cacheType = 0 AND groupName = 'g'"), 1);

    auto cache = makeController();
    auto read = cache->get<TextEntry>("codable");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->item(), "codable");
    // The entry's settings say not to retain it, and the typed read respects that as getCacheItem
    // does.
    EXPECT_EQ(memoryCount(*cache), 0u);
    // A row that is not of the requested type gives nothing.
    EXPECT_EQ(cache->get<CacheItem>("codable"), nullptr);

    // A payload entry read this way has no value, and is not kept in memory without it.
    auto payload = cache->get<CacheItem>("payload");
    ASSERT_NE(payload, nullptr);
    EXPECT_FALSE(payload->hasItem());
    EXPECT_EQ(memoryCount(*cache), 0u);

    // In memory, an entry of the requested type is taken; one of another type is passed over.
    auto kept = TextEntry::create("in memory", configuration(true, true));
    cache->set(kept, "kept");
    // The same pointer shows that the value came from memory and was not decoded from its row.
    EXPECT_EQ(cache->get<TextEntry>("kept"), kept);
    cache->set(textItem("item", configuration(false, true)), "codable");
    cache->waitForBackgroundTasks();
    // Memory now holds an entry of another type, which the typed read passes over before it tries
    // the row. Null is therefore only possible if the row has gone.
    EXPECT_EQ(cache->get<TextEntry>("codable"), nullptr) << "the item's set took the codable row with it";
}

TEST_F(CacheControllerTest, ASetThatWritesNothingTakesTheOlderRowAndFileWithIt)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CacheItem>()> make;
        bool reported;
    };
    // The text "a\0b" is given its length of 3, because otherwise the string would end at the null
    // character and hold just "a". The last case has an image with no bitmap, so there are no
    // pixels to make a PNG from. Only the failed encoding is expected to be reported.
    const Case cases[] = {
        { "kept out of the back store", [] { return textItem("memory", configuration(false, true)); },
            false },
        { "a value that cannot be encoded",
            [] { return textItem(std::string("a\0b", 3), configuration(true, true)); }, true },
        { "an image without a PNG form",
            [] {
                return CacheItem::create(
                    UIKit::Image::create(nullptr), configuration(true, true), CacheItemType::image);
            },
            false },
    };
    auto recorder = std::make_shared<RecordingStrategy>();
    auto previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(recorder);
    auto cache = makeController();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The recorder gathers messages across the cases, so each case compares with the count it
        // started from.
        auto before = recorder->messages().size();
        // Raw data gives the key both a row and a file, so both have something to lose. The two
        // asserts below make sure they were there before the second set.
        cache->set(dataItem("old", configuration(true, false)), "k");
        cache->waitForBackgroundTasks();
        ASSERT_TRUE(hasRow("k"));
        ASSERT_TRUE(std::filesystem::exists(payloadPath("k")));

        cache->set(testCase.make(), "k");
        cache->waitForBackgroundTasks();
        EXPECT_FALSE(hasRow("k"));
        EXPECT_FALSE(std::filesystem::exists(payloadPath("k")));
        EXPECT_EQ(recorder->messages().size(), before + (testCase.reported ? 1 : 0));
    }
    OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(previous);
    ASSERT_FALSE(recorder->messages().empty());
    EXPECT_TRUE(recorder->messages()[0].starts_with("Failed to encode: "));
}

TEST_F(CacheControllerTest, AnEntryIsWrittenAsItWasWhenSetNotAsItIsChangedAfterwards)
{
    auto cache = makeController();
    auto item = textItem("first", configuration(true, false, "g"));
    // With the queue held, the write cannot run until the item has been changed, so "first" can
    // only reach the row if the set captured it at the time of the call.
    m_gate.hold();
    cache->set(item, "k");
    item->setItem(ArchiveValue("second"));
    // The settings are a separate object that can be changed as well, so they too must be
    // captured. Otherwise the row would land in group "h".
    item->cacheConfiguration()->setGroupName("h");
    m_gate.release();
    cache->waitForBackgroundTasks();

    EXPECT_EQ(rowCount("id = 'k' AND groupName = 'g'"), 1);
    EXPECT_EQ(valueText(cache->getCacheItem("k")), "first");
}

TEST_F(CacheControllerTest, AReplacedPayloadLeavesNoFileBehind)
{
    auto cache = makeController();
    cache->set(dataItem("in a", configuration(true, false, "a")), "k");
    cache->waitForBackgroundTasks();
    cache->set(dataItem("in b", configuration(true, false, "b")), "k");
    cache->waitForBackgroundTasks();
    // The file's path depends on the group, so the payload in "b" does not overwrite the one in
    // "a". The older file has to be deleted by itself.
    EXPECT_FALSE(std::filesystem::exists(payloadPath("k", "a")));
    EXPECT_EQ(readFile(payloadPath("k", "b")), "in b");

    // A serialized entry, or any other value, in its place: no payload file stays for the key.
    cache->set(textItem("text", configuration(true, false, "b")), "k");
    cache->waitForBackgroundTasks();
    EXPECT_FALSE(std::filesystem::exists(payloadPath("k", "b")));
    cache->set(dataItem("again", configuration(true, false)), "k");
    // Set without waiting for the payload before it, so both writes can be pending together. The
    // later one must still win and leave no file.
    cache->set(TextEntry::create("codable", configuration(true, false)), "k");
    cache->waitForBackgroundTasks();
    // Counts files through all folders, so an empty folder left from a group does not matter.
    EXPECT_EQ(fileCount(basePath()), 0u);
    // The row holds a TextEntry, which getCacheItem does not give as a CacheItem. The typed read
    // below finds it.
    EXPECT_EQ(valueText(cache->getCacheItem("k")), std::nullopt);
    auto codable = cache->get<TextEntry>("k");
    ASSERT_NE(codable, nullptr);
    EXPECT_EQ(codable->item(), "codable");
}

TEST_F(CacheControllerTest, TheSharedInstanceIsTheOneOfTheRunTimeName)
{
    auto application = Fakes::FakeApplication::create();
    // Has to come before the first use of sharedInstance in the test, so that the one instance of
    // the process is made in the test folder.
    const auto& shared = sharedController(application);
    Fakes::withApplication(application, [&] {
        EXPECT_EQ(CacheController::sharedInstance(), shared);
        auto byName = Foundation::classFromString("QVCacheController");
        ASSERT_TRUE(byName);
        // Making an instance by name must hand out the existing controller, not a second one over
        // the same files.
        EXPECT_EQ(std::dynamic_pointer_cast<CacheController>(byName->createInstance()), shared);
    });
    EXPECT_EQ(shared->database()->databasePath(), sharedControllerFolder() / "centralcache.db");
    EXPECT_TRUE(std::filesystem::is_directory(sharedControllerFolder() / "QVCentralCacheController"));
    // 350 x 1024 x 1024 = 367001600 bytes.
    EXPECT_EQ(shared->maximumCacheSizeInBytes(), 367001600u);
    EXPECT_EQ(shared->cleanUpInterval(), 900);
}

TEST_F(CacheControllerTest, ADamagedTableIsRebuiltAndThePayloadsOfItsLostRowsGo)
{
    {
        auto writer = makeController();
        writer->set(dataItem("one", configuration(true, false)), "old one");
        // One payload lies in the base folder and one in a group folder, so the later sweep has to
        // reach both places.
        writer->set(dataItem("two", configuration(true, false, "photos")), "old two");
        writer->set(textItem("text", configuration(true, false)), "old text");
        writer->waitForBackgroundTasks();
    }
    damageTable(databasePath(), "cache");

    auto cache = makeController();
    // Opening reads the version only: the damage is not looked for, so the old files are still there.
    EXPECT_TRUE(std::filesystem::exists(payloadPath("old one")));
    cache->set(dataItem("new", configuration(true, false)), "new");
    // The write found the damage and was made again on the rebuilt file; the sweep of the files whose
    // rows were lost is queued behind it.
    cache->waitForBackgroundTasks();
    // The first wait covers the work queued so far. The sweep is queued by the write while that
    // runs, so it stands behind the first wait and needs a second one.
    cache->waitForBackgroundTasks();

    EXPECT_EQ(valueText(cache->getCacheItem("new")), "new");
    // The text lived only in its row, so it is lost with the table. The payloads of the lost rows
    // cannot be found without them, which is why their files go too.
    EXPECT_EQ(cache->getCacheItem("old text"), nullptr);
    EXPECT_EQ(cache->getCacheItem("old one"), nullptr);
    EXPECT_EQ(entryNames(basePath()), std::vector<std::string> { hashSha1("new") });
    RawDatabase raw(databasePath());
    // SQLite answers a sound database with the single row "ok" and otherwise lists the problems it
    // finds.
    EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string> { "ok" });
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM cache;"), 1);
}

TEST_F(CacheControllerTest, EverythingTheCacheMakesIsPrivateWhateverTheUmask)
{
    // With a umask of 0 the system takes no permissions away, so a file gets exactly the mode it
    // was asked for. The umask belongs to the whole process and is put back only after the wait,
    // since files are also made on the queue.
    mode_t saved = ::umask(0);
    auto cache = makeController();
    cache->set(dataItem("bytes", configuration(true, false, "group")), "payload");
    cache->set(textItem("text", configuration(true, false)), "row");
    cache->waitForBackgroundTasks();
    ::umask(saved);
    // The controller is still alive here, which keeps the log and shared-memory files in place:
    // SQLite normally removes them when the last connection closes.
    for (const char* suffix : { "", "-wal", "-shm" })
        EXPECT_EQ(modeOf(databasePath().string() + suffix), 0600u) << suffix;
    EXPECT_EQ(modeOf(basePath()), 0700u);
    EXPECT_EQ(modeOf(payloadPath("payload", "group").parent_path()), 0700u);
    EXPECT_EQ(modeOf(payloadPath("payload", "group")), 0600u);
    // The lock file lies beside the payload folder, not inside it, so a listing of the payloads
    // does not include it.
    EXPECT_EQ(modeOf(m_directory.path() / ".QVCentralCacheController.lock"), 0600u);
}

TEST_F(CacheControllerTest, AnImageReadOnAWorkerThreadNeverWaitsForTheMainQueue)
{
    {
        auto writer = makeController();
        writer->set(
            CacheItem::create(twoPixelImage(), configuration(true, false), CacheItemType::image), "picture");
        writer->waitForBackgroundTasks();
    }
    // A new controller, and an entry not retained in memory, so the worker really has to read and
    // decode the file.
    auto cache = makeController();
    // The main thread waits for the worker and runs no main-queue block meanwhile: a read that hopped
    // to the main queue for the screen's scale would never end.
    std::shared_ptr<CacheItem> read;
    std::thread worker([&] { read = cache->getCacheItem("picture"); });
    // The join also makes the worker's result visible to this thread, so `read` needs no lock. If
    // the read did wait for the main queue, the test would hang here and not reach an expectation.
    worker.join();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->image(), nullptr);
    EXPECT_EQ(read->image()->scale(), UIKit::Screen::main()->scale());
}
