/*
 * Runs DefaultSQLiteDatabase against a real file in a temporary directory and checks how values
 * are bound, stepped, read back and reported as errors. Statements go from createPreparedStatement
 * through bind to execute, firstRow or allRows, and rows come back keyed by the Letters columns.
 * The fixture opens its database on first use and keeps it for the rest of the test. Where the
 * class's own reading might hide a storage mistake, a RawDatabase looks at the same file by a
 * second connection. Some tests hand a statement compiled with the plain SQLite API straight to
 * PreparedStatement, which then finalizes it.
 */
#include "CacheTestSupport.h"
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace QVFrameworkCoreLogic;
using CacheTesting::RawDatabase;
using CacheTesting::TemporaryDirectory;
using StatementError = DefaultSQLiteDatabase::PreparedStatement::Error;

namespace {

// A column type for results whose columns are named a, b, c, ...
class Letters : public SQLiteStringColumn<Letters> {
public:
    // The columns are only declared here, because a constexpr object of the class's own type needs
    // the complete class; the definitions follow below it.
    static const Letters a;
    static const Letters b;
    static const Letters c;
    static const std::array<Letters, 3> allCases;

private:
    // The constructor is private, so apart from the constants defined here only the befriended
    // base can make a column.
    friend class SQLiteStringColumn<Letters>;
    constexpr explicit Letters(std::string_view rawValue)
        : SQLiteStringColumn(rawValue)
    { }
};
inline constexpr Letters Letters::a { "a" };
inline constexpr Letters Letters::b { "b" };
inline constexpr Letters Letters::c { "c" };
// Must stay after a, b and c, whose values it copies in a constant initializer. A new column has
// to be added here too, and the array size raised with it.
inline constexpr std::array<Letters, 3> Letters::allCases { a, b, c };

// Gives each test its own directory, and a database that is opened only when the test first asks
// for it. A test that never calls database() can therefore work on the same path purely through a
// connection of its own.
class DefaultSQLiteDatabaseTest : public testing::Test {
protected:
    std::filesystem::path file() const { return m_directory.path() / "test.db"; }
    // The first call opens the file and later calls return the same connection, so tables made by
    // one run() are there for the next statement.
    DefaultSQLiteDatabase& database()
    {
        if (!m_database)
            m_database = DefaultSQLiteDatabase::create(file());
        return *m_database;
    }
    // Finalizing at once leaves no statement open on the shared connection, which matters for
    // commands such as VACUUM that fail while another statement is active.
    void run(std::string_view text) { database().createPreparedStatement(text)->execute().finalize(); }

    // Declared before m_database so that it is destroyed after it: the fixture lets go of the
    // database before the directory object goes.
    TemporaryDirectory m_directory;
    std::shared_ptr<DefaultSQLiteDatabase> m_database;
};

// Passes only if the operation throws a StatementError of the expected case. An exception of
// another type is not caught here and fails the test through googletest.
template<class F> void expectStatementError(StatementError::Case expected, F&& operation)
{
    try {
        operation();
        ADD_FAILURE() << "no error";
    } catch (const StatementError& error) {
        EXPECT_EQ(error, StatementError(expected)) << error.what();
    }
}

} // namespace

TEST(SQLiteValue, EqualityIsByCaseAndPayloadWithoutConversion)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row is compared as a whole value, so both the kind and the payload have to agree:
    // int32(1) and double_(1) differ although the numbers are equal.
    struct Case {
        const char* name;
        SQLiteValue left;
        SQLiteValue right;
        bool equal;
    } cases[] = {
        { "same text", SQLiteValue::string("a"), SQLiteValue::string("a"), true },
        { "other text", SQLiteValue::string("a"), SQLiteValue::string("b"), false },
        { "text with NUL", SQLiteValue::string(std::string("a\0b", 3)), SQLiteValue::string("a"), false },
        { "equal reals", SQLiteValue::double_(0.5), SQLiteValue::double_(0.5), true },
        { "NaN", SQLiteValue::double_(nan), SQLiteValue::double_(nan), false },
        { "bytes", SQLiteValue::data({ 1, 2 }), SQLiteValue::data({ 1, 2 }), true },
        { "other bytes", SQLiteValue::data({ 1, 2 }), SQLiteValue::data({ 1 }), false },
        { "integers", SQLiteValue::int32(7), SQLiteValue::int32(7), true },
        { "integer and real", SQLiteValue::int32(1), SQLiteValue::double_(1), false },
        { "nulls", SQLiteValue::null(), SQLiteValue::null(), true },
        { "null and empty text", SQLiteValue::null(), SQLiteValue::string(""), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
    }
    // An accessor answers only for its own kind. An integer asked for as a real gives nullopt
    // instead of 1.0, so callers can tell a wrong kind from a value.
    EXPECT_EQ(SQLiteValue::int32(1).asDouble(), std::nullopt);
    EXPECT_EQ(SQLiteValue::double_(2).asDouble(), 2.0);
    EXPECT_EQ(SQLiteValue::string("x").asData(), std::nullopt);
}

TEST_F(DefaultSQLiteDatabaseTest, PathWithUriCharactersOpensThatVeryFile)
{
    // As a URI, "?" would start options, "#" a fragment and "%20" a space.
    auto folder = m_directory.path() / "a dir";
    std::filesystem::create_directory(folder);
    // "mode=memory" is a genuine SQLite URI option. If it were honoured, the table would live in
    // memory and the folder listing below would not show the file.
    auto path = folder / "cache?mode=memory#x%20y.db";
    {
        // The inner scope drops the connection before the folder is listed, so the listing is
        // taken with the database already released and has to hold exactly one name.
        auto database = DefaultSQLiteDatabase::create(path);
        database->createPreparedStatement("CREATE TABLE t (x INTEGER);")->execute();
        database->createPreparedStatement("INSERT INTO t VALUES (42);")->execute();
    }
    EXPECT_EQ(CacheTesting::entryNames(folder), std::vector<std::string> { "cache?mode=memory#x%20y.db" });
    RawDatabase raw(path);
    EXPECT_EQ(raw.integer("SELECT x FROM t"), 42);
}

TEST_F(DefaultSQLiteDatabaseTest, OpeningAFileThatCannotBeMadeThrowsUnableToOpen)
{
    try {
        // SQLite creates a missing database file but not a missing parent folder, so opening fails
        // without any need to change permissions.
        DefaultSQLiteDatabase::create(m_directory.path() / "missing" / "x.db");
        FAIL() << "opened";
    } catch (const DefaultSQLiteDatabase::Error& error) {
        EXPECT_EQ(error, DefaultSQLiteDatabase::Error::unableToOpen);
        // Compares the primary code, since SQLite may report a more detailed extended code whose
        // low byte is SQLITE_CANTOPEN.
        EXPECT_EQ(error.primaryResultCode(), SQLITE_CANTOPEN);
    }
}

TEST_F(DefaultSQLiteDatabaseTest, EveryKindOfValueRoundTrips)
{
    // The columns have no declared type, so SQLite applies no affinity and stores each value as it
    // was bound. An INTEGER column, for example, would turn the text "12" into a number.
    run("CREATE TABLE t (a, b, c);");
    // The length of 3 is needed: built from the literal alone, the string would end at the NUL and
    // hold just "a".
    const std::string nulText("a\0b", 3);
    const Foundation::Data bytes { 0, 1, 0, 255 };
    struct Case {
        const char* name;
        SQLiteValue value;
    } cases[] = {
        { "text", SQLiteValue::string("héllo") },
        { "text with NUL", SQLiteValue::string(nulText) },
        { "empty text", SQLiteValue::string("") },
        { "real", SQLiteValue::double_(-2.5) },
        { "bytes with NULs", SQLiteValue::data(bytes) },
        { "empty bytes", SQLiteValue::data({}) },
        { "integer", SQLiteValue::int32(std::numeric_limits<std::int32_t>::min()) },
        { "null", SQLiteValue::null() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves only the row inserted next, so the SELECT without a WHERE can return no value
        // from an earlier case.
        run("DELETE FROM t;");
        database().createPreparedStatement("INSERT INTO t (a) VALUES (?);", { c.value })->execute();
        auto row = database().createPreparedStatement("SELECT a FROM t;")->firstRow<Letters>();
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)[Letters::a], c.value);
    }
    // An empty blob is a blob, not NULL.
    RawDatabase raw(file());
    // Depends on the order of the cases: the row still in the table is the one from the last case,
    // the null. A case added after it would change the expected type.
    EXPECT_EQ(raw.column("SELECT typeof(a) FROM t"), std::vector<std::string> { "null" });
    run("DELETE FROM t;");
    // sqlite3_bind_blob binds NULL when given a null pointer, which an empty buffer may well have.
    // Asking SQLite itself for typeof(a) checks the stored type independently of the class's
    // reading code.
    database().createPreparedStatement("INSERT INTO t (a) VALUES (?);", { SQLiteValue::data({}) })->execute();
    EXPECT_EQ(raw.column("SELECT typeof(a) FROM t"), std::vector<std::string> { "blob" });
}

// If text were bound only up to its NUL, both keys would be "a" and INSERT OR REPLACE would
// overwrite the first row, leaving a count of 1 instead of 2.
TEST_F(DefaultSQLiteDatabaseTest, KeysDifferingAfterANulAreTwoRows)
{
    run("CREATE TABLE t (id TEXT PRIMARY KEY, v INTEGER);");
    for (auto [key, value] :
        { std::pair { std::string("a\0b", 3), 1 }, std::pair { std::string("a\0c", 3), 2 } })
        database()
            .createPreparedStatement("INSERT OR REPLACE INTO t VALUES (?, ?);")
            ->bind(SQLiteValue::string(key))
            .bind(SQLiteValue::int32(value))
            .execute();
    RawDatabase raw(file());
    EXPECT_EQ(raw.integer("SELECT count(*) FROM t"), 2);
    auto row = database()
                   .createPreparedStatement("SELECT v AS a FROM t WHERE id = ?;")
                   ->bind(SQLiteValue::string(std::string("a\0c", 3)))
                   .firstRow<Letters>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int32(Letters::a), 2);
}

TEST_F(DefaultSQLiteDatabaseTest, ReadingFollowsTheColumnTypes)
{
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1. The single byte ff can never occur in
    // valid UTF-8, which makes column a unreadable as text.
    auto row
        = database()
              .createPreparedStatement("SELECT CAST(x'ff' AS TEXT) AS a, 4294967297 AS b, 1.5 AS c, 7 AS c;")
              ->firstRow<Letters>();
    ASSERT_TRUE(row);
    // Text that is not UTF-8 reads as null.
    EXPECT_EQ((*row)[Letters::a], SQLiteValue::null());
    // A 64-bit integer reads as the library's 32-bit accessor gives it: the low bits.
    EXPECT_EQ(row->int32(Letters::b), 1);
    // Of two columns named alike the later one stays, and an integer is no real.
    EXPECT_EQ(row->int32(Letters::c), 7);
    EXPECT_EQ(row->double_(Letters::c), std::nullopt);
    // Four result columns give three entries, because the two columns named c share one key.
    EXPECT_EQ(row->values().size(), 3u);

    auto real = database().createPreparedStatement("SELECT 1.5 AS a;")->firstRow<Letters>();
    ASSERT_TRUE(real);
    EXPECT_EQ(real->int32(Letters::a), std::nullopt);
    EXPECT_EQ(real->double_(Letters::a), 1.5);
    // A column the result does not have gives nullopt, unlike a column that is there but NULL,
    // which gives SQLiteValue::null().
    EXPECT_EQ((*real)[Letters::b], std::nullopt);

    // A column of a result's name, and none for a name the enumeration does not list.
    ASSERT_TRUE(Letters::fromRaw("b"));
    EXPECT_EQ(Letters::fromRaw("b")->name(), "b");
    EXPECT_FALSE(Letters::fromRaw("d"));
}

TEST_F(DefaultSQLiteDatabaseTest, FirstRowAndAllRowsWalkTheResults)
{
    run("CREATE TABLE t (a INTEGER);");
    EXPECT_FALSE(database().createPreparedStatement("SELECT a FROM t;")->firstRow<Letters>());
    EXPECT_TRUE(database().createPreparedStatement("SELECT a FROM t;")->allRows<Letters>().empty());
    run("INSERT INTO t VALUES (1), (2), (3);");

    // Reading goes on from where the statement stands: the two firstRow calls take 1 and 2, and
    // allRows collects only what is left, the 3. Starting over would need a reset().
    auto statement = database().createPreparedStatement("SELECT a FROM t ORDER BY a;");
    EXPECT_EQ(statement->firstRow<Letters>()->int32(Letters::a), 1);
    EXPECT_EQ(statement->firstRow<Letters>()->int32(Letters::a), 2);
    auto rest = statement->allRows<Letters>();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].int32(Letters::a), 3);
}

// The argument is the smallest 64-bit integer, which has no positive counterpart, so SQLite's
// abs() raises an overflow error. It is written as a subtraction because 9223372036854775808 does
// not fit an integer literal and would be read as a real.
TEST_F(DefaultSQLiteDatabaseTest, AFailingStepIsAnErrorNotTheEndOfRows)
{
    // The overflow happens while stepping, after a successful compile.
    const char* failing = "SELECT abs(-9223372036854775807 - 1) AS a;";
    // Both readers are tried, since each must tell a failed step from the end of the rows;
    // otherwise an error would look like an empty result.
    for (bool all : { false, true }) {
        SCOPED_TRACE(all ? "allRows" : "firstRow");
        auto statement = database().createPreparedStatement(failing);
        try {
            if (all)
                statement->allRows<Letters>();
            else
                statement->firstRow<Letters>();
            ADD_FAILURE() << "no error";
        } catch (const StatementError& error) {
            EXPECT_EQ(error, StatementError::reading);
            EXPECT_EQ(error.primaryResultCode(), SQLITE_ERROR);
        }
    }
}

TEST_F(DefaultSQLiteDatabaseTest, ExecuteRunsOnlyStatementsWithoutRows)
{
    for (const char* text : { "CREATE TABLE t (a INTEGER);", "INSERT INTO t VALUES (1);",
             "UPDATE t SET a = 2;", "DELETE FROM t;", "VACUUM;" }) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(run(text));
    }
    try {
        // The first step of a SELECT yields SQLITE_ROW, which execute() treats as a failure. The
        // code carried by the error is therefore that status and not an SQLite error code.
        database().createPreparedStatement("SELECT 1;")->execute();
        FAIL() << "executed a query";
    } catch (const StatementError& error) {
        EXPECT_EQ(error, StatementError::execute);
        EXPECT_EQ(error.resultCode(), SQLITE_ROW);
    }
}

TEST_F(DefaultSQLiteDatabaseTest, OnlyTheFirstStatementOfATextIsCompiled)
{
    // SQLite's prepare call compiles up to the end of the first statement and leaves the rest of
    // the text alone, so table b is never created and no error is raised.
    run("CREATE TABLE a (x); CREATE TABLE b (x);");
    RawDatabase raw(file());
    EXPECT_EQ(raw.column("SELECT name FROM sqlite_master ORDER BY name"), std::vector<std::string> { "a" });
}

TEST_F(DefaultSQLiteDatabaseTest, TextsThatCompileToNothingCannotBePrepared)
{
    // For blank or comment-only text SQLite reports SQLITE_OK but gives no statement. The result
    // code alone thus cannot show that preparing failed, and the thrown error carries SQLITE_OK.
    struct Case {
        const char* text;
        int resultCode;
    } cases[] = {
        { "   ", SQLITE_OK },
        { "-- only a comment", SQLITE_OK },
        { "SELEC 1;", SQLITE_ERROR },
        { "SELECT * FROM missing;", SQLITE_ERROR },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            database().createPreparedStatement(c.text);
            ADD_FAILURE() << "compiled";
        } catch (const DefaultSQLiteDatabase::Error& error) {
            EXPECT_EQ(error, DefaultSQLiteDatabase::Error::couldNotPrepareStatement);
            EXPECT_EQ(error.primaryResultCode(), c.resultCode);
        }
    }
}

TEST_F(DefaultSQLiteDatabaseTest, BindingPositions)
{
    auto unbound = database().createPreparedStatement("SELECT ? AS a, ? AS b;", {});
    // The position is read through the concrete class, hence the cast. The reference points into
    // the object owned by unbound, which has to stay alive as long as it is used.
    auto& statement = dynamic_cast<DefaultSQLiteDatabase::PreparedStatement&>(*unbound);
    EXPECT_EQ(statement.currentBindingPosition(), 1);

    auto bound = database().createPreparedStatement(
        "SELECT ? AS a, ? AS b;", { SQLiteValue::int32(1), SQLiteValue::string("two") });
    // Positions count from 1 as SQLite's parameters do, so after two initial values the next one
    // to bind is 3.
    EXPECT_EQ(dynamic_cast<DefaultSQLiteDatabase::PreparedStatement&>(*bound).currentBindingPosition(), 3);
    auto row = bound->firstRow<Letters>();
    EXPECT_EQ(row->int32(Letters::a), 1);
    EXPECT_EQ(row->string(Letters::b), "two");

    // bind(_:at:) leaves the running position alone; a failed bind(_:) still moves it on.
    statement.bind(SQLiteValue::int32(5), 2);
    EXPECT_EQ(statement.currentBindingPosition(), 1);
    // These fill parameters 1 and 2 and leave the position at 3. The third bind has no parameter
    // to go to and fails, yet moves the position to 4.
    statement.bind(SQLiteValue::int32(4)).bind(SQLiteValue::int32(5));
    expectStatementError(StatementError::binding, [&] { statement.bind(SQLiteValue::int32(6)); });
    EXPECT_EQ(statement.currentBindingPosition(), 4);

    // Surplus initial values fail inside createPreparedStatement, but as a statement's binding
    // error and not as the database's own Error.
    expectStatementError(StatementError::binding, [&] {
        database().createPreparedStatement("SELECT ?;", { SQLiteValue::int32(1), SQLiteValue::int32(2) });
    });
}

TEST_F(DefaultSQLiteDatabaseTest, AfterAFailedBindTheNextBindTargetsTheFollowingParameter)
{
    // A connection of the test's own, with a length limit that makes one binding fail.
    RawDatabase raw(file());
    sqlite3_limit(raw.handle(), SQLITE_LIMIT_LENGTH, 8);
    sqlite3_stmt* compiled = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.handle(), "SELECT ? AS a, ? AS b;", -1, &compiled, nullptr), SQLITE_OK);
    // Declared after raw, so it is destroyed first and finalizes the statement while the
    // connection is still open.
    DefaultSQLiteDatabase::PreparedStatement statement(compiled);

    // The text has 12 bytes and exceeds the limit of 8, while "short" has 5 and fits. Parameter 1
    // stays unbound, which SQLite reads as NULL, and "short" lands in parameter 2.
    expectStatementError(
        StatementError::binding, [&] { statement.bind(SQLiteValue::string("far too long")); });
    statement.bind(SQLiteValue::string("short"));
    auto row = statement.firstRow<Letters>();
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[Letters::a], SQLiteValue::null());
    EXPECT_EQ(row->string(Letters::b), "short");
}

TEST_F(DefaultSQLiteDatabaseTest, FinalizedStatementsRefuseEverythingButFinalize)
{
    auto statement = database().createPreparedStatement("SELECT 1 AS a;");
    statement->finalize();
    // A second finalize() has to do nothing and throw nothing, whereas each of the other calls
    // below reports isFinalized.
    statement->finalize();
    expectStatementError(StatementError::isFinalized, [&] { statement->bind(SQLiteValue::null()); });
    expectStatementError(StatementError::isFinalized, [&] { statement->bind(SQLiteValue::null(), 1); });
    expectStatementError(StatementError::isFinalized, [&] { statement->execute(); });
    expectStatementError(StatementError::isFinalized, [&] { statement->firstRow<Letters>(); });
    expectStatementError(StatementError::isFinalized, [&] { statement->allRows<Letters>(); });
    expectStatementError(StatementError::isFinalized, [&] { statement->reset(); });
}

TEST_F(DefaultSQLiteDatabaseTest, ReleasingAStatementFinalizesIt)
{
    RawDatabase raw(file());
    sqlite3_stmt* compiled = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw.handle(), "SELECT 1;", -1, &compiled, nullptr), SQLITE_OK);
    {
        DefaultSQLiteDatabase::PreparedStatement statement(compiled);
        // sqlite3_next_stmt with a null statement gives the first one still open on the
        // connection, or null if there is none, so it shows from outside whether the destructor
        // finalized.
        EXPECT_EQ(sqlite3_next_stmt(raw.handle(), nullptr), compiled);
    }
    EXPECT_EQ(sqlite3_next_stmt(raw.handle(), nullptr), nullptr);
}

TEST_F(DefaultSQLiteDatabaseTest, AResetStatementRunsAgainFromTheStart)
{
    run("CREATE TABLE t (a INTEGER);");
    auto insert = database().createPreparedStatement("INSERT INTO t VALUES (?);");
    for (int value : { 1, 2, 3 }) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the
        // reset() below must come before the next bind.
        insert->bind(SQLiteValue::int32(value)).execute();
        insert->reset();
    }
    auto select
        = database().createPreparedStatement("SELECT count(*) AS a, sum(a) AS b FROM t WHERE a >= ?;");
    // With the rows 1, 2 and 3, the bound 1 counts three rows and the bound 3 counts one. An
    // aggregate without GROUP BY yields one row even when nothing matches.
    for (auto [from, count] : { std::pair { 1, 3 }, std::pair { 3, 1 } }) {
        auto row = select->bind(SQLiteValue::int32(from)).firstRow<Letters>();
        EXPECT_EQ(row->int32(Letters::a), count);
        // Has to put the binding position back to 1 as well; otherwise the next bind would aim at
        // a second parameter, which this statement does not have.
        select->reset();
        EXPECT_EQ(
            dynamic_cast<DefaultSQLiteDatabase::PreparedStatement&>(*select).currentBindingPosition(), 1);
    }
}
