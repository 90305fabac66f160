// Cost of the SQLite wrapper and of the cache's back-store layers, beside raw libsqlite3 doing the
// same work on the same kind of file: reads and writes of one row, with statements compiled once
// (as the cache database keeps them) or per call (as the wrapper's contract allows), and the
// payload file write. Files live in the temporary directory, so writes pay the real sync cost.
#include "Platform/Swift/CHandlesSQLite.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerFileStorage.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>

using namespace QVFrameworkCoreLogic;

namespace {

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

bool walFor(const benchmark::State& state)
{
    return state.range(1) != 0;
}

// A connection of raw libsqlite3's with the schema and the reused insert statement (declared after
// the connection, so finalized before it is closed).
struct RawConnection {
    Swift::SQLiteDatabaseHandle db;
    Swift::SQLiteStatementHandle insert;
};

RawConnection openRaw(const Scratch& scratch, bool wal)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(
        (scratch.path() / "raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    RawConnection raw { Swift::SQLiteDatabaseHandle(db), {} };
    sqlite3_exec(db,
        wal ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;" : "PRAGMA journal_mode = DELETE;",
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertText, -1, &insert, nullptr);
    raw.insert.reset(insert);
    return raw;
}

// Raw libsqlite3: one reused statement per operation, one implicit transaction per write.
void rawInsert(sqlite3_stmt* insert, const std::string& key, const Foundation::Data& data)
{
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, 0);
    sqlite3_bind_null(insert, 3);
    sqlite3_bind_int(insert, 4, 0);
    sqlite3_bind_int(insert, 5, 1);
    sqlite3_bind_blob(insert, 6, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 7, 1700000000);
    sqlite3_bind_int(insert, 8, 0);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
}

void BM_RawSQLiteInsert(benchmark::State& state)
{
    Scratch scratch;
    RawConnection raw = openRaw(scratch, walFor(state));
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        rawInsert(raw.insert.get(), "key" + std::to_string(index++ % 64), data);
}

void BM_CacheDatabaseInsert(benchmark::State& state)
{
    Scratch scratch;
    CacheControllerDatabase::Options options;
    options.journalMode = walFor(state) ? CacheControllerDatabase::JournalMode::wal
                                        : CacheControllerDatabase::JournalMode::rollback;
    auto database = CacheControllerDatabase::create("centralcache.db", scratch.path(), options);
    database->openDatabase();
    auto item = CacheItem::create();
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        database->insert(*item, data, "key" + std::to_string(index++ % 64));
}

void BM_RawSQLiteSelect(benchmark::State& state)
{
    Scratch scratch;
    RawConnection raw = openRaw(scratch, walFor(state));
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    for (int index = 0; index < 64; ++index)
        rawInsert(raw.insert.get(), "key" + std::to_string(index), data);
    raw.insert.reset();
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(raw.db.get(), selectText, -1, &prepared, nullptr);
    Swift::SQLiteStatementHandle statement(prepared);
    sqlite3_stmt* select = statement.get();
    int index = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::string key = "key" + std::to_string(index++ % 64);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
            Foundation::Data copy(bytes, bytes + sqlite3_column_bytes(select, 0));
            benchmark::DoNotOptimize(copy);
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
    }
}

void BM_CacheDatabaseGetData(benchmark::State& state)
{
    Scratch scratch;
    CacheControllerDatabase::Options options;
    options.journalMode = walFor(state) ? CacheControllerDatabase::JournalMode::wal
                                        : CacheControllerDatabase::JournalMode::rollback;
    auto database = CacheControllerDatabase::create("centralcache.db", scratch.path(), options);
    database->openDatabase();
    auto item = CacheItem::create();
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    for (int index = 0; index < 64; ++index)
        database->insert(*item, data, "key" + std::to_string(index));
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(database->getData("key" + std::to_string(index++ % 64)));
}

// The wrapper alone, compiling the statement for every read (the contract's per-call use).
void BM_WrapperSelectPreparedPerCall(benchmark::State& state)
{
    Scratch scratch;
    auto database = DefaultSQLiteDatabase::create(scratch.path() / "wrapper.db");
    database->createPreparedStatement(schema)->execute();
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    database
        ->createPreparedStatement(insertText,
            { SQLiteValue::string("key"), SQLiteValue::int32(0), SQLiteValue::null(), SQLiteValue::int32(0),
                SQLiteValue::int32(1), SQLiteValue::data(data), SQLiteValue::int32(0),
                SQLiteValue::int32(0) })
        ->execute();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        auto row = database->createPreparedStatement(selectText, { SQLiteValue::string("key") })
                       ->firstRow<CacheControllerDatabase::CacheItemColumns>();
        benchmark::DoNotOptimize(row);
    }
}

void BM_PayloadFileWrite(benchmark::State& state)
{
    Scratch scratch;
    auto files = CacheControllerFileStorage::create("QVCentralCacheController", scratch.path());
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        files->set(data, "key" + std::to_string(index++ % 64), std::nullopt);
}

void BM_PayloadFileRead(benchmark::State& state)
{
    Scratch scratch;
    auto files = CacheControllerFileStorage::create("QVCentralCacheController", scratch.path());
    Foundation::Data data(static_cast<std::size_t>(state.range(0)), 7);
    for (int index = 0; index < 64; ++index)
        files->set(data, "key" + std::to_string(index), std::nullopt);
    int index = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        benchmark::DoNotOptimize(files->getData("key" + std::to_string(index++ % 64), std::nullopt));
}

// Row sizes 1 KiB and 64 KiB; journal: 0 rollback (the default), 1 WAL with synchronous=NORMAL.
void sizesAndJournals(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "bytes", "wal" });
    for (std::int64_t wal : { 0, 1 }) {
        for (std::int64_t bytes : { 1024, 65536 }) {
            // A brief run: the small rows in WAL mode only.
            if (!BenchSupport::isSmokeRun() || (bytes == 1024 && wal == 1))
                benchmark->Args({ bytes, wal });
        }
    }
}

} // namespace

BENCHMARK(BM_RawSQLiteInsert)->Apply(sizesAndJournals)->UseRealTime();
BENCHMARK(BM_CacheDatabaseInsert)->Apply(sizesAndJournals)->UseRealTime();
BENCHMARK(BM_RawSQLiteSelect)->Apply(sizesAndJournals);
BENCHMARK(BM_CacheDatabaseGetData)->Apply(sizesAndJournals);
BENCHMARK(BM_WrapperSelectPreparedPerCall)->Arg(1024);
BENCHMARK(BM_PayloadFileWrite)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(BM_PayloadFileRead)->Arg(1024)->Arg(65536);
BENCHMARK_MAIN();
