#pragma once

#include "Platform/Swift/CHandle.h"
#include "QVFrameworkCoreLogic/SQLite/SQLiteDatabase.h"
#include "QVFrameworkCoreLogic/SQLite/SQLitePreparedStatement.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// libsqlite3's two handle types, declared as its header declares them: the wrapper's users need not
// see the C API.
struct sqlite3;
struct sqlite3_stmt;

namespace QVFrameworkCoreLogic {

namespace SQLiteHandles {
// sqlite3_close_v2 and sqlite3_finalize: a connection let go of while a statement of it is still
// prepared closes when that statement is finalized.
void close(sqlite3* connection) noexcept;
void finalize(sqlite3_stmt* statement) noexcept;
using Connection = Swift::CHandle<sqlite3, close>;
using Statement = Swift::CHandle<sqlite3_stmt, finalize>;
} // namespace SQLiteHandles

// A connection to one SQLite database file over libsqlite3.
//
// The file is opened from its plain path with flags (never as a URI, so "?", "#" or "%" in a path
// are just characters of the name) and created when missing. The connection is closed when the
// object goes away. Text and bytes are bound with their explicit length, so a NUL inside a text is
// part of it. Errors carry SQLite's result code (extended), so a caller can tell a damaged file from
// a busy one.
class DefaultSQLiteDatabase final : public SQLiteDatabase {
public:
    // Equal and hashed by case; the result code only informs.
    class Error final : public std::exception {
    public:
        enum Case { unableToOpen, couldNotPrepareStatement };

        Error(Case value, int resultCode = 0) noexcept // NOLINT(google-explicit-constructor): a case
            : m_case(value)
            , m_resultCode(resultCode)
        { }

        Case case_() const noexcept { return m_case; }
        // SQLite's extended result code (0 when none was reported).
        int resultCode() const noexcept { return m_resultCode; }
        // Its primary part (SQLITE_BUSY for SQLITE_BUSY_SNAPSHOT, ...).
        int primaryResultCode() const noexcept { return m_resultCode & 0xff; }
        const char* what() const noexcept override;

        bool operator==(const Error& other) const noexcept { return m_case == other.m_case; }

    private:
        Case m_case;
        int m_resultCode;
    };

    class PreparedStatement final : public SQLitePreparedStatement {
    public:
        // Equal and hashed by case; the result code only informs.
        class Error final : public std::exception {
        public:
            enum Case { binding, execute, reading, isFinalized };

            Error(Case value, int resultCode = 0) noexcept // NOLINT(google-explicit-constructor): a case
                : m_case(value)
                , m_resultCode(resultCode)
            { }

            Case case_() const noexcept { return m_case; }
            int resultCode() const noexcept { return m_resultCode; }
            int primaryResultCode() const noexcept { return m_resultCode & 0xff; }
            const char* what() const noexcept override;

            bool operator==(const Error& other) const noexcept { return m_case == other.m_case; }

        private:
            Case m_case;
            int m_resultCode;
        };

        // Takes ownership of a compiled statement.
        explicit PreparedStatement(sqlite3_stmt* statement) noexcept;
        // Finalizes the statement when that was not done.
        ~PreparedStatement() override;
        PreparedStatement(const PreparedStatement&) = delete;
        PreparedStatement& operator=(const PreparedStatement&) = delete;

        using SQLitePreparedStatement::bind;
        PreparedStatement& bind(const SQLiteValue& value) override;
        PreparedStatement& bind(const SQLiteValue& value, std::int32_t position) override;
        PreparedStatement& execute() override;
        void finalize() noexcept override;
        void reset() override;

        std::int32_t currentBindingPosition() const noexcept { return m_currentBindingPosition; }
        bool isFinalized() const noexcept { return m_isFinalized; }

    protected:
        std::optional<SQLiteRowValues> readFirstRow() override;
        std::vector<SQLiteRowValues> readAllRows() override;

    private:
        void checkNotFinalized() const;
        std::string columnName(int index) const;
        std::vector<std::string> columnNames() const;
        // With `names` none, each column's name is read as its value is (one row: no list of them).
        std::optional<SQLiteRowValues> readRow(const std::vector<std::string>* names);

        SQLiteHandles::Statement m_statement;
        std::int32_t m_currentBindingPosition = 1;
        bool m_isFinalized = false;
    };

    // Opens the file, creating it when missing; throws Error::unableToOpen.
    static std::shared_ptr<DefaultSQLiteDatabase> create(std::filesystem::path path);
    explicit DefaultSQLiteDatabase(std::filesystem::path path);
    ~DefaultSQLiteDatabase() override;
    DefaultSQLiteDatabase(const DefaultSQLiteDatabase&) = delete;
    DefaultSQLiteDatabase& operator=(const DefaultSQLiteDatabase&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

    // Throw Error::couldNotPrepareStatement (a text without any statement included); the bindings'
    // errors pass through, and a half-bound statement is finalized.
    std::unique_ptr<SQLitePreparedStatement> createPreparedStatement(std::string_view text) override;
    std::unique_ptr<SQLitePreparedStatement> createPreparedStatement(
        std::string_view text, const std::vector<SQLiteValue>& bindings) override;

private:
    std::filesystem::path m_path;
    SQLiteHandles::Connection m_db;
};

} // namespace QVFrameworkCoreLogic

template<> struct std::hash<QVFrameworkCoreLogic::DefaultSQLiteDatabase::Error> {
    std::size_t operator()(const QVFrameworkCoreLogic::DefaultSQLiteDatabase::Error& error) const noexcept
    {
        return std::hash<int>()(error.case_());
    }
};

template<> struct std::hash<QVFrameworkCoreLogic::DefaultSQLiteDatabase::PreparedStatement::Error> {
    std::size_t operator()(
        const QVFrameworkCoreLogic::DefaultSQLiteDatabase::PreparedStatement::Error& error) const noexcept
    {
        return std::hash<int>()(error.case_());
    }
};
