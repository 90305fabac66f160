// The cache controller beside raw libsqlite3 doing the equivalent work, in the same run, on the same
// kind of file (the temporary directory) with the same durability: one transaction per write, the
// same journal mode and sync setting, statements prepared once and reused.
//
//   entries: 1 KiB serialized (the value inside the row) and 64 KiB payload (the bytes in a file);
//   raw:     a row holding the same bytes (the entry's keyed form, or the 64 KiB payload itself);
//   raw+decode: for serialized entries, the raw select followed by decoding the row's bytes;
//   raw+file: for payloads, the controller's own layout done by hand: the file written, synced and
//            renamed, then a small row; raw+decode+file reads the row, decodes it and reads the
//            file, as a back-store read of a payload entry must;
//   writes:  set, then waiting for the controller's queue (alone, and in batches of 32);
//   reads:   from the back store (entries not kept in memory) and from memory.
//
// Journal: 0 the rollback journal (SQLite's default, full sync), 1 WAL with synchronous=NORMAL.
#include "OrvaneContracts/Services/Application.h"
#include "OrvaneContracts/Services/ServiceType.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "Platform/Swift/CHandlesSQLite.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

using namespace QVFrameworkCoreLogic;

namespace {

constexpr int keyCount = 64;
constexpr int batch = 32;
constexpr std::size_t serializedSize = 1024;
constexpr std::size_t payloadSize = std::size_t { 64 } * 1024;

constexpr const char* schema
    = "CREATE TABLE cache (id VARCHAR(200) PRIMARY KEY, groupName VARCHAR(200), "
      "cacheType INTEGER, rollingExpiration INTEGER, autoExpiration INTEGER, data BLOB, "
      "timestamp INTEGER, maximum_age INTEGER);";
constexpr const char* insertText
    = "INSERT OR REPLACE INTO cache (id, cacheType, groupName, rollingExpiration, "
      "autoExpiration, data, timestamp, maximum_age) VALUES (?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* selectText = "SELECT data FROM cache WHERE id = ?;";

// A benchmark's own folder.
using Scratch = Testing::TemporaryDirectory;

// The host's application, in the background, so that no sweep or timer runs beside the measurements.
class BenchApplication final : public OrvaneContracts::Application {
public:
    std::shared_ptr<UIKit::Window> applicationWindow() const override { return nullptr; }
    UIKit::ApplicationState applicationState() const override { return UIKit::ApplicationState::background; }
    UIKit::InterfaceOrientation statusBarOrientation() const override
    {
        return UIKit::InterfaceOrientation::portrait;
    }
    CoreGraphics::Rect statusBarFrame() const override { return CoreGraphics::Rect::zero(); }
    bool isIdleTimerDisabled() const override { return false; }
    void setIdleTimerDisabled(bool) override { }
    std::shared_ptr<UIKit::ApplicationDelegate> delegate() const override { return nullptr; }
    bool canOpenURL(const Foundation::URL&) const override { return false; }
    using Application::open;
    void open(const Foundation::URL&, const OpenExternalURLOptions&, OpenCompletionHandler) override { }
};

bool walFor(const benchmark::State& state)
{
    return state.range(1) != 0;
}
bool payloadFor(const benchmark::State& state)
{
    return state.range(0) != 0;
}

std::string key(int index)
{
    return "key" + std::to_string(index % keyCount);
}

class Controller {
public:
    explicit Controller(bool wal)
        : m_services(Services::create())
    {
        m_services->register_(std::make_shared<BenchApplication>(),
            OrvaneContracts::ServiceType::of<OrvaneContracts::Application>());
        CacheController::Environment environment;
        environment.cachesDirectory = m_scratch.path();
        environment.databaseOptions.journalMode
            = wal ? CacheDatabaseJournalMode::wal : CacheDatabaseJournalMode::rollback;
        environment.notificationCenter = &m_center;
        environment.services = m_services;
        m_cache = CacheController::create("centralcache.db", "QVCentralCacheController", environment);
    }
    CacheController& operator*() const { return *m_cache; }
    CacheController* operator->() const { return m_cache.get(); }

private:
    Scratch m_scratch;
    Foundation::NotificationCenter m_center;
    std::shared_ptr<Services> m_services;
    std::shared_ptr<CacheController> m_cache;
};

std::shared_ptr<CacheItem> entry(bool payload, bool retainInMemory)
{
    auto configuration = CacheItemConfiguration::create(3600);
    configuration->setRetainInBackStore(true);
    configuration->setRetainInMemory(retainInMemory);
    Foundation::Data bytes(payload ? payloadSize : serializedSize, 7);
    return CacheItem::create(Foundation::ArchiveValue(std::move(bytes)), configuration,
        payload ? CacheItemType::rawDataToFile : CacheItemType::serialized);
}

class RawDatabase {
public:
    RawDatabase(const std::filesystem::path& path, bool wal)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(
            path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        m_db.reset(db);
        sqlite3_exec(db,
            wal ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;" : "PRAGMA journal_mode = DELETE;",
            nullptr, nullptr, nullptr);
        sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insertText, -1, &statement, nullptr);
        m_insert.reset(statement);
        sqlite3_prepare_v2(db, selectText, -1, &statement, nullptr);
        m_select.reset(statement);
    }

    void insert(const std::string& id, int type, const Foundation::Data& data)
    {
        sqlite3_bind_text(m_insert.get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_insert.get(), 2, type);
        sqlite3_bind_null(m_insert.get(), 3);
        sqlite3_bind_int(m_insert.get(), 4, 0);
        sqlite3_bind_int(m_insert.get(), 5, 1);
        sqlite3_bind_blob(m_insert.get(), 6, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_insert.get(), 7, 1700000000);
        sqlite3_bind_int(m_insert.get(), 8, 3600);
        sqlite3_step(m_insert.get());
        sqlite3_reset(m_insert.get());
        sqlite3_clear_bindings(m_insert.get());
    }

    Foundation::Data select(const std::string& id)
    {
        Foundation::Data copy;
        sqlite3_bind_text(m_select.get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(m_select.get()) == SQLITE_ROW) {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_select.get(), 0));
            copy.assign(bytes, bytes + sqlite3_column_bytes(m_select.get(), 0));
        }
        sqlite3_reset(m_select.get());
        sqlite3_clear_bindings(m_select.get());
        return copy;
    }

private:
    // Declared before the statements, so closed after them.
    Swift::SQLiteDatabaseHandle m_db;
    Swift::SQLiteStatementHandle m_insert;
    Swift::SQLiteStatementHandle m_select;
};

// What a raw row holds: a serialized entry's keyed form, or the payload bytes themselves.
Foundation::Data rawRowBytes(bool payload)
{
    auto item = entry(payload, false);
    return payload ? *item->data() : item->encodedForm();
}

// The payload file as the file layer writes it: a temporary file, synced, renamed into place.
void writePayloadFile(
    const std::filesystem::path& folder, const std::string& id, const Foundation::Data& data)
{
    std::string name = hashSha1(std::string_view(id));
    std::string temporary = (folder / (".tmp." + name + ".XXXXXX")).string();
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        std::abort();
    if (write(descriptor, data.data(), data.size()) != static_cast<ssize_t>(data.size())
        || fdatasync(descriptor) != 0)
        std::abort();
    close(descriptor);
    if (rename(temporary.c_str(), (folder / name).c_str()) != 0)
        std::abort();
}

Foundation::Data readPayloadFile(const std::filesystem::path& folder, const std::string& id)
{
    Foundation::Data data(payloadSize);
    int descriptor = open((folder / hashSha1(std::string_view(id))).c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t count = read(descriptor, data.data(), data.size());
    close(descriptor);
    data.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    return data;
}

void BM_RawSQLiteWrite(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto data = rawRowBytes(payloadFor(state));
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        raw.insert(key(index++), payloadFor(state) ? 1 : 0, data);
}

void BM_RawSQLiteAndFileWrite(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto row = entry(true, false)->encodedForm();
    Foundation::Data payload(payloadSize, 7);
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::string id = key(index++);
        writePayloadFile(scratch.path(), id, payload);
        raw.insert(id, 1, row);
    }
}

void BM_ControllerWrite(benchmark::State& state)
{
    Controller cache(walFor(state));
    auto item = entry(payloadFor(state), false);
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        cache->set(item, key(index++));
        cache->waitForBackgroundTasks();
    }
}

void BM_RawSQLiteWriteBatch(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto data = rawRowBytes(payloadFor(state));
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        for (int count = 0; count < batch; ++count)
            raw.insert(key(index++), payloadFor(state) ? 1 : 0, data);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_RawSQLiteAndFileWriteBatch(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto row = entry(true, false)->encodedForm();
    Foundation::Data payload(payloadSize, 7);
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        for (int count = 0; count < batch; ++count) {
            std::string id = key(index++);
            writePayloadFile(scratch.path(), id, payload);
            raw.insert(id, 1, row);
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_ControllerWriteBatch(benchmark::State& state)
{
    Controller cache(walFor(state));
    auto item = entry(payloadFor(state), false);
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        for (int count = 0; count < batch; ++count)
            cache->set(item, key(index++));
        cache->waitForBackgroundTasks();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

// Every key's payload entry as the controller lays it out: its file, and a small row.
void storePayloads(RawDatabase& raw, const std::filesystem::path& folder)
{
    auto row = entry(true, false)->encodedForm();
    Foundation::Data payload(payloadSize, 7);
    for (int index = 0; index < keyCount; ++index) {
        writePayloadFile(folder, key(index), payload);
        raw.insert(key(index), 1, row);
    }
}

void BM_RawSQLiteRead(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto data = rawRowBytes(payloadFor(state));
    for (int index = 0; index < keyCount; ++index)
        raw.insert(key(index), payloadFor(state) ? 1 : 0, data);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(raw.select(key(index++)));
}

// The floor under a back-store read of a serialized entry: the raw select, then decoding the stored
// form (a binary property list holding the value's keyed archive), as any reader of these rows must.
void BM_RawSQLiteReadAndDecode(benchmark::State& state)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    auto data = rawRowBytes(false);
    for (int index = 0; index < keyCount; ++index)
        raw.insert(key(index), 0, data);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(CacheItem::fromEncodedForm(raw.select(key(index++))));
}

// Payload entries read by hand: the raw select, the row decoded when `decode` (the floor under a
// back-store read of a payload entry, which must decode it), then the file read.
void rawPayloadReads(benchmark::State& state, bool decode)
{
    Scratch scratch;
    RawDatabase raw(scratch.path() / "raw.db", walFor(state));
    storePayloads(raw, scratch.path());
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::string id = key(index++);
        auto row = raw.select(id);
        if (decode)
            benchmark::DoNotOptimize(CacheItem::fromEncodedForm(row));
        benchmark::DoNotOptimize(row);
        benchmark::DoNotOptimize(readPayloadFile(scratch.path(), id));
    }
}

void BM_RawSQLiteAndFileRead(benchmark::State& state)
{
    rawPayloadReads(state, false);
}

void BM_RawSQLiteDecodeAndFileRead(benchmark::State& state)
{
    rawPayloadReads(state, true);
}

void BM_ControllerBackStoreRead(benchmark::State& state)
{
    Controller cache(walFor(state));
    auto item = entry(payloadFor(state), false);
    for (int index = 0; index < keyCount; ++index)
        cache->set(item, key(index));
    cache->waitForBackgroundTasks();
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto read = cache->getCacheItem(key(index++));
        if (!read || !read->hasItem())
            state.SkipWithError("an entry was not found");
        benchmark::DoNotOptimize(read);
    }
}

void BM_ControllerMemoryRead(benchmark::State& state)
{
    Controller cache(walFor(state));
    auto item = entry(payloadFor(state), true);
    for (int index = 0; index < keyCount; ++index)
        cache->set(item, key(index));
    cache->waitForBackgroundTasks();
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(cache->getCacheItem(key(index++)));
}

// payload: 0 a 1 KiB serialized entry, 1 a 64 KiB payload entry; wal: 0 rollback, 1 WAL.
void entriesAndJournals(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "payload", "wal" });
    for (std::int64_t wal : { 0, 1 }) {
        for (std::int64_t payload : { 0, 1 }) {
            // A brief run: serialized entries in WAL mode only.
            if (!BenchSupport::isSmokeRun() || (payload == 0 && wal == 1))
                benchmark->Args({ payload, wal });
        }
    }
}

void payloadJournals(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "payload", "wal" });
    for (std::int64_t wal : { 0, 1 }) {
        if (!BenchSupport::isSmokeRun() || wal == 1)
            benchmark->Args({ 1, wal });
    }
}

void serializedJournals(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "payload", "wal" });
    for (int wal : { 0, 1 })
        benchmark->Args({ 0, wal });
}

} // namespace

BENCHMARK(BM_RawSQLiteWrite)->Apply(entriesAndJournals)->UseRealTime();
BENCHMARK(BM_RawSQLiteAndFileWrite)->Apply(payloadJournals)->UseRealTime();
BENCHMARK(BM_ControllerWrite)->Apply(entriesAndJournals)->UseRealTime();
BENCHMARK(BM_RawSQLiteWriteBatch)->Apply(entriesAndJournals)->UseRealTime();
BENCHMARK(BM_RawSQLiteAndFileWriteBatch)->Apply(payloadJournals)->UseRealTime();
BENCHMARK(BM_ControllerWriteBatch)->Apply(entriesAndJournals)->UseRealTime();
BENCHMARK(BM_RawSQLiteRead)->Apply(entriesAndJournals);
BENCHMARK(BM_RawSQLiteReadAndDecode)->Apply(serializedJournals);
BENCHMARK(BM_RawSQLiteAndFileRead)->Apply(payloadJournals);
BENCHMARK(BM_RawSQLiteDecodeAndFileRead)->Apply(payloadJournals);
BENCHMARK(BM_ControllerBackStoreRead)->Apply(entriesAndJournals);
BENCHMARK(BM_ControllerMemoryRead)->Apply(entriesAndJournals);
BENCHMARK_MAIN();
