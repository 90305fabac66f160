/*
 * Opens a SQLite connection, compiles SQL into statements and moves values between SQLiteValue and
 * SQLite's own types. A statement is bound, then either executed or read row by row, and must be
 * reset before it is bound again. Binding without a position relies on a counter that starts at 1,
 * while execution and reading share the statement's cursor inside SQLite. Failures become
 * exceptions with a case and, where there is one, SQLite's code. Once a statement is finalized its
 * handle is gone, so the public operations that need it check for that first.
 */
#include "QVFrameworkCoreLogic/SQLite/DefaultSQLiteDatabase.h"

#include "Platform/Foundation/Text/StringFunctions.h"

#include <climits>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace QVFrameworkCoreLogic {

namespace {

using StatementError = DefaultSQLiteDatabase::PreparedStatement::Error;

// sqlite3_bind_blob with a null pointer binds NULL, not an empty blob: empty bytes point here.
const unsigned char s_emptyBytes[1] = { 0 };

} // namespace

void SQLiteHandles::close(sqlite3* connection) noexcept
{
    sqlite3_close_v2(connection);
}

void SQLiteHandles::finalize(sqlite3_stmt* statement) noexcept
{
    // The returned code is dropped: it repeats the failure of the last step, which was reported
    // when it happened.
    sqlite3_finalize(statement);
}

const char* DefaultSQLiteDatabase::Error::what() const noexcept
{
    // With no default label, a compiler can warn about a case that is left out; the last return
    // covers a value outside the enumeration.
    switch (m_case) {
    case unableToOpen:
        return "DefaultSQLiteDatabase.Error.unableToOpen";
    case couldNotPrepareStatement:
        return "DefaultSQLiteDatabase.Error.couldNotPrepareStatement";
    }
    return "DefaultSQLiteDatabase.Error";
}

const char* DefaultSQLiteDatabase::PreparedStatement::Error::what() const noexcept
{
    switch (m_case) {
    case binding:
        return "DefaultSQLiteDatabase.PreparedStatement.Error.binding";
    case execute:
        return "DefaultSQLiteDatabase.PreparedStatement.Error.execute";
    case reading:
        return "DefaultSQLiteDatabase.PreparedStatement.Error.reading";
    case isFinalized:
        return "DefaultSQLiteDatabase.PreparedStatement.Error.isFinalized";
    }
    return "DefaultSQLiteDatabase.PreparedStatement.Error";
}

std::shared_ptr<DefaultSQLiteDatabase> DefaultSQLiteDatabase::create(std::filesystem::path path)
{
    return std::make_shared<DefaultSQLiteDatabase>(std::move(path));
}

DefaultSQLiteDatabase::DefaultSQLiteDatabase(std::filesystem::path path)
    : m_path(std::move(path))
{
    // A plain absolute path: never read as a URI, and never mistaken for one by a "file:" prefix.
    std::error_code error;
    auto absolute = std::filesystem::absolute(m_path, error);
    // SQLite has not been called yet, so its code for a file that cannot be opened is supplied by
    // hand.
    if (error)
        throw Error(Error::unableToOpen, SQLITE_CANTOPEN);
    sqlite3* opened = nullptr;
    // The connection's users serialise their calls (one thread at a time), so SQLite's own mutexes
    // are not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int result = sqlite3_open_v2(absolute.c_str(), &opened, flags, nullptr);
    // A connection comes back even when opening fails, and is closed then.
    SQLiteHandles::Connection connection(opened);
    // A missing connection counts as a failure even with SQLITE_OK, and then gets SQLITE_CANTOPEN,
    // so that the error does not carry a success code.
    if (result != SQLITE_OK || !connection)
        throw Error(Error::unableToOpen, result == SQLITE_OK ? SQLITE_CANTOPEN : result);
    sqlite3_extended_result_codes(connection.get(), 1);
    m_db = std::move(connection);
}

DefaultSQLiteDatabase::~DefaultSQLiteDatabase() = default;

std::unique_ptr<SQLitePreparedStatement> DefaultSQLiteDatabase::createPreparedStatement(std::string_view text)
{
    // The length -1 below makes SQLite read up to a NUL, which a string_view need not have, hence
    // the copy. No tail pointer is passed, so whatever follows the first statement is not compiled
    // or reported.
    std::string terminated(text);
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v2(m_db.get(), terminated.c_str(), -1, &prepared, nullptr);
    SQLiteHandles::Statement statement(prepared);
    // A text without a statement compiles to nothing, with SQLITE_OK.
    if (result != SQLITE_OK || !statement)
        throw Error(Error::couldNotPrepareStatement, result);
    return std::make_unique<PreparedStatement>(statement.release());
}

std::unique_ptr<SQLitePreparedStatement> DefaultSQLiteDatabase::createPreparedStatement(
    std::string_view text, const std::vector<SQLiteValue>& bindings)
{
    auto statement = createPreparedStatement(text);
    // Values take positions 1, 2, 3 and so on. One value too many makes SQLite answer
    // SQLITE_RANGE, thrown as a binding error; parameters left without a value read as NULL.
    for (const auto& value : bindings)
        statement->bind(value);
    return statement;
}

DefaultSQLiteDatabase::PreparedStatement::PreparedStatement(sqlite3_stmt* statement) noexcept
    : m_statement(statement)
{ }

DefaultSQLiteDatabase::PreparedStatement::~PreparedStatement()
{
    finalize();
}

void DefaultSQLiteDatabase::PreparedStatement::checkNotFinalized() const
{
    // The handle is null after finalize(), so this must run before a call into SQLite. The error
    // has result code 0, as SQLite was not asked.
    if (m_isFinalized)
        throw Error(Error::isFinalized);
}

DefaultSQLiteDatabase::PreparedStatement& DefaultSQLiteDatabase::PreparedStatement::bind(
    const SQLiteValue& value)
{
    // For example, the first call binds position 1 and the second position 2; if the second
    // throws, the next call still binds position 3.
    std::int32_t position = m_currentBindingPosition;
    // The position moves on even when the binding fails.
    ++m_currentBindingPosition;
    return bind(value, position);
}

DefaultSQLiteDatabase::PreparedStatement& DefaultSQLiteDatabase::PreparedStatement::bind(
    const SQLiteValue& value, std::int32_t position)
{
    // An explicit position leaves the counter alone: after bind(value, 5) on a fresh statement,
    // the next bind without a position still goes to 1.
    checkNotFinalized();
    int result = SQLITE_OK;
    switch (value.case_()) {
    case SQLiteValue::Case::string: {
        const std::string& text = *value.stringPointer();
        // The library takes the length as an int, and a negative one would mean "read up to the
        // NUL", so a longer text is refused before the cast.
        if (text.size() > static_cast<std::size_t>(INT_MAX))
            throw Error(Error::binding, SQLITE_TOOBIG);
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's value may
        // go away before the statement runs.
        result = sqlite3_bind_text(
            m_statement.get(), position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case SQLiteValue::Case::double_:
        result = sqlite3_bind_double(m_statement.get(), position, *value.asDouble());
        break;
    case SQLiteValue::Case::data: {
        const Foundation::Data& bytes = *value.dataPointer();
        if (bytes.size() > static_cast<std::size_t>(INT_MAX))
            throw Error(Error::binding, SQLITE_TOOBIG);
        const void* start = bytes.empty() ? s_emptyBytes : bytes.data();
        result = sqlite3_bind_blob(
            m_statement.get(), position, start, static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case SQLiteValue::Case::int32:
        result = sqlite3_bind_int(m_statement.get(), position, *value.asInt32());
        break;
    case SQLiteValue::Case::null:
        result = sqlite3_bind_null(m_statement.get(), position);
        break;
    }
    // Also reached when the statement was stepped and not reset, since SQLite refuses to bind
    // then.
    if (result != SQLITE_OK)
        throw Error(Error::binding, result);
    return *this;
}

DefaultSQLiteDatabase::PreparedStatement& DefaultSQLiteDatabase::PreparedStatement::execute()
{
    checkNotFinalized();
    // One step must finish the statement. If it yields a row instead, SQLITE_ROW is thrown as the
    // error's code, so queries go through the read methods.
    int result = sqlite3_step(m_statement.get());
    if (result != SQLITE_DONE)
        throw Error(Error::execute, result);
    return *this;
}

void DefaultSQLiteDatabase::PreparedStatement::finalize() noexcept
{
    if (m_isFinalized)
        return;
    // Must come before the handle is dropped. The flag set last makes further calls, the
    // destructor's included, return at once.
    sqlite3_clear_bindings(m_statement.get());
    m_statement.reset();
    m_isFinalized = true;
}

void DefaultSQLiteDatabase::PreparedStatement::reset()
{
    checkNotFinalized();
    // The result repeats the last step's error, which its caller has had already.
    sqlite3_reset(m_statement.get());
    // sqlite3_reset keeps the bound values, so they are cleared separately; parameters not bound
    // again are then NULL. The counter goes back to 1 to match.
    sqlite3_clear_bindings(m_statement.get());
    m_currentBindingPosition = 1;
}

std::string DefaultSQLiteDatabase::PreparedStatement::columnName(int index) const
{
    // SQLite owns this text and may free it at the next request for the name, so it is copied
    // straight away.
    const char* name = sqlite3_column_name(m_statement.get(), index);
    // No name comes back only when memory ran out.
    if (!name)
        throw Error(Error::reading, SQLITE_NOMEM);
    std::string decoded(name);
    if (!Foundation::isValidUTF8(decoded))
        throw Error(Error::reading);
    return decoded;
}

std::vector<std::string> DefaultSQLiteDatabase::PreparedStatement::columnNames() const
{
    // Zero for a statement that returns no rows, such as an INSERT without RETURNING, which gives
    // an empty list.
    int count = sqlite3_column_count(m_statement.get());
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        names.push_back(columnName(index));
    return names;
}

std::optional<SQLiteRowValues> DefaultSQLiteDatabase::PreparedStatement::readRow(
    const std::vector<std::string>* names)
{
    // Each call moves the cursor on by one row. The callers have already checked that the
    // statement is not finalized.
    int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_DONE)
        return std::nullopt;
    // A failing step is an error, not the end of the rows.
    if (result != SQLITE_ROW)
        throw Error(Error::reading, result);

    SQLiteRowValues values;
    std::size_t columns
        = names ? names->size() : static_cast<std::size_t>(sqlite3_column_count(m_statement.get()));
    for (std::size_t index = 0; index < columns; ++index) {
        int column = static_cast<int>(index);
        std::optional<SQLiteValue> value;
        // The type is asked for before the value is fetched, because SQLite leaves it undefined
        // after a conversion. Each branch below either fills the value or throws, so it can be
        // dereferenced afterwards.
        switch (sqlite3_column_type(m_statement.get(), column)) {
        case SQLITE_INTEGER:
            value = SQLiteValue::int32(sqlite3_column_int(m_statement.get(), column));
            break;
        case SQLITE_FLOAT:
            value = SQLiteValue::double_(sqlite3_column_double(m_statement.get(), column));
            break;
        case SQLITE_TEXT: {
            // The bytes first, then their count, as the library asks.
            const auto* bytes = sqlite3_column_text(m_statement.get(), column);
            int count = sqlite3_column_bytes(m_statement.get(), column);
            if (!bytes && count > 0)
                throw Error(Error::reading, SQLITE_NOMEM);
            // With no bytes and a count of 0, an empty text and a failed allocation look alike;
            // the connection's error code tells them apart.
            if (!bytes && sqlite3_errcode(sqlite3_db_handle(m_statement.get())) == SQLITE_NOMEM)
                throw Error(Error::reading, SQLITE_NOMEM);
            // Built with the explicit count, so a NUL inside the text is kept. Text that is not
            // valid UTF-8 becomes null and the row goes on, whereas a bad column name throws.
            std::string text = bytes
                ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count))
                : std::string();
            // Two plain assignments: the conditional's temporary sets off GCC 12's
            // -Wfree-nonheap-object at -O3.
            if (Foundation::isValidUTF8(text))
                value = SQLiteValue::string(std::move(text));
            else
                value = SQLiteValue::null();
            break;
        }
        case SQLITE_BLOB: {
            const auto* bytes
                = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement.get(), column));
            int count = sqlite3_column_bytes(m_statement.get(), column);
            // An empty blob has no bytes; a non-empty one without bytes means memory ran out.
            if (count > 0 && !bytes)
                throw Error(Error::reading, SQLITE_NOMEM);
            value
                = SQLiteValue::data(count > 0 ? Foundation::Data(bytes, bytes + count) : Foundation::Data());
            break;
        }
        case SQLITE_NULL:
            value = SQLiteValue::null();
            break;
        default:
            // Thrown without a result code, since SQLite reported no failure.
            throw Error(Error::reading);
        }
        // Of two columns named alike, the later one stays.
        if (names)
            values.insert_or_assign((*names)[index], std::move(*value));
        else
            values.insert_or_assign(columnName(column), std::move(*value));
    }
    return values;
}

std::optional<SQLiteRowValues> DefaultSQLiteDatabase::PreparedStatement::readFirstRow()
{
    checkNotFinalized();
    // Takes a single step and leaves the statement on that row until it is reset, finalized or
    // stepped again.
    return readRow(nullptr);
}

std::vector<SQLiteRowValues> DefaultSQLiteDatabase::PreparedStatement::readAllRows()
{
    checkNotFinalized();
    // The names are decoded once for all rows, and before the first step, so an unreadable name
    // throws even when the result is empty.
    auto names = columnNames();
    std::vector<SQLiteRowValues> rows;
    // Ends at the empty optional that marks the last row. If a later step fails, the exception
    // discards the rows gathered so far.
    while (auto row = readRow(&names))
        rows.push_back(std::move(*row));
    return rows;
}

} // namespace QVFrameworkCoreLogic
