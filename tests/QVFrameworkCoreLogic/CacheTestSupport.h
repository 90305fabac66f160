#pragma once

// Helpers of the cache and SQLite tests: a temporary directory, and a plain sqlite3 connection that
// inspects what the cache wrote without going through the code under test.

#include "CapturedLog.h"
#include "Platform/Swift/CHandlesSQLite.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CacheTesting {

using CoreLogicTesting::CapturedLog;

using Testing::TemporaryDirectory;

inline void writeFile(const std::filesystem::path& path, std::string_view contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

inline std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names directly inside a folder, sorted.
inline std::vector<std::string> entryNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A connection of its own to a database file, for arranging and inspecting it.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path)
    {
        sqlite3* opened = nullptr;
        if (sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
        m_db.reset(opened);
        sqlite3_busy_timeout(handle(), 5000);
    }

    sqlite3* handle() const { return m_db.get(); }

    void exec(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        sqlite3_free(message);
    }

    // The first column of every row, as text ("NULL" for null).
    std::vector<std::string> column(const std::string& sql)
    {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(handle());
            return values;
        }
        Swift::SQLiteStatementHandle owner(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
                values.emplace_back("NULL");
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                values.emplace_back(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
            }
        }
        return values;
    }

    std::int64_t integer(const std::string& sql)
    {
        auto values = column(sql);
        if (values.size() != 1) {
            ADD_FAILURE() << sql << " gave " << values.size() << " rows";
            return -1;
        }
        return std::stoll(values[0]);
    }

private:
    Swift::SQLiteDatabaseHandle m_db;
};

// Overwrites the first page of a table in a real database file with bytes no page can hold, as a
// failing disk or a stray writer would: the file still opens, and statements on that table fail
// with corruption. Every connection must be closed (the log is copied in first).
inline void damageTable(const std::filesystem::path& file, const std::string& table)
{
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        RawDatabase raw(file);
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE);");
        page = raw.integer("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "';");
        pageSize = raw.integer("PRAGMA page_size;");
    }
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp((page - 1) * pageSize);
    std::string garbage(static_cast<std::size_t>(pageSize), '\xff');
    stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    if (!stream)
        ADD_FAILURE() << "cannot damage " << file;
}

// The permission bits of a file.
inline unsigned modeOf(const std::filesystem::path& path)
{
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (error)
        ADD_FAILURE() << "no " << path;
    return static_cast<unsigned>(status.permissions()) & 07777;
}

} // namespace CacheTesting
