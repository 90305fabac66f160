/*
 * Defines the data that passes through the log: a level, a record, the filter switches and the
 * line options. The log checks its LogOptions against the level, builds a LogData only for a
 * record that passes, and hands it to a writer, which may shape its line by FormatOptions. The
 * first three are plain values, copied freely; FormatOptions is shared by pointer, so a change
 * made through one holder is seen by the others.
 */
#pragma once

#include "Platform/Foundation/Dates/Date.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// The value types of the older log (`Log::LogType`, `Log::LogData`, `Log::LogOptions`,
// `Log::FormatOptions`). They hold no process-wide state, so every module's copy of `Log` shares them.
class LogDefinitions {
public:
    // The record types; raw values are the level marks.
    class LogType {
    public:
        // The constants are only declared here and defined after the class, because LogType is
        // still incomplete inside its own body.
        static const LogType debug; // "⚫️"
        static const LogType info; // "🔵"
        static const LogType warning; // "☢️"
        static const LogType error; // "⛔️"

        // Exactly one of the four marks; none otherwise.
        static std::optional<LogType> fromRaw(std::string_view rawValue);
        std::string_view rawValue() const noexcept;

        constexpr bool operator==(const LogType&) const = default;

    private:
        // The enumeration and the constructor are private, so other code can obtain a level only
        // from the four constants, from fromRaw or by copying one.
        enum class Case : unsigned char { debug, info, warning, error };
        constexpr explicit LogType(Case value)
            : m_case(value)
        { }
        Case m_case;
    };

    // One record, as the writer receives it.
    class LogData {
    public:
        // The record owns its texts, so a writer can copy it and use it after the log call has
        // returned.
        LogData(LogType type, Foundation::Date date, std::string message, std::string filename,
            std::int64_t line, std::string function)
            : m_type(type)
            , m_date(date)
            , m_message(std::move(message))
            , m_filename(std::move(filename))
            , m_line(line)
            , m_function(std::move(function))
        { }

        LogType type() const noexcept { return m_type; }
        Foundation::Date date() const noexcept { return m_date; }
        const std::string& message() const noexcept { return m_message; }
        const std::string& filename() const noexcept { return m_filename; }
        std::int64_t line() const noexcept { return m_line; }
        const std::string& function() const noexcept { return m_function; }

    private:
        LogType m_type;
        Foundation::Date m_date;
        std::string m_message;
        std::string m_filename;
        std::int64_t m_line;
        std::string m_function;
    };

    // The enable switch and one switch per level.
    struct LogOptions {
        // The master switch: with isEnabled false nothing is written, whatever the others say.
        // With { true, false, true, true, true } only debug records are dropped.
        bool isEnabled;
        bool logDebug;
        bool logInfo;
        bool logWarnings;
        bool logErrors;

        static const LogOptions default_; // all on
        static const LogOptions none; // all off

        constexpr bool operator==(const LogOptions&) const = default;
    };

    // How the console writer shapes a line. Safe to change while other threads log.
    class FormatOptions {
    public:
        // The constructor is protected, so outside code gets options only in a shared pointer, the
        // form in which writers hold them.
        static std::shared_ptr<FormatOptions> create(
            bool prefixDate, bool prefixFileFunctionAndLine, std::string dateFormat);
        virtual ~FormatOptions();

        virtual bool prefixDate() const;
        virtual void setPrefixDate(bool prefixDate);
        virtual bool prefixFileFunctionAndLine() const;
        virtual void setPrefixFileFunctionAndLine(bool prefixFileFunctionAndLine);
        virtual std::string dateFormat() const;
        virtual void setDateFormat(std::string dateFormat);

    protected:
        FormatOptions(bool prefixDate, bool prefixFileFunctionAndLine, std::string dateFormat);

    private:
        // The switches are read for every line and need no lock as atomics; the pattern is a
        // string and needs the mutex.
        std::atomic<bool> m_prefixDate;
        std::atomic<bool> m_prefixFileFunctionAndLine;
        mutable std::mutex m_dateFormatLock;
        std::string m_dateFormat;
    };
};

inline constexpr LogDefinitions::LogType LogDefinitions::LogType::debug { Case::debug };
inline constexpr LogDefinitions::LogType LogDefinitions::LogType::info { Case::info };
inline constexpr LogDefinitions::LogType LogDefinitions::LogType::warning { Case::warning };
inline constexpr LogDefinitions::LogType LogDefinitions::LogType::error { Case::error };

// The values follow the member order of LogOptions. A switch added there without a value here
// would start as false, even in the set meant to be all on.
inline constexpr LogDefinitions::LogOptions LogDefinitions::LogOptions::default_ { true, true, true, true,
    true };
inline constexpr LogDefinitions::LogOptions LogDefinitions::LogOptions::none { false, false, false, false,
    false };

} // namespace QVFrameworkCoreLogic

// Equality compares the case and the hash uses its mark; equal levels have the same mark, so they
// hash alike, as unordered containers require.
template<> struct std::hash<QVFrameworkCoreLogic::LogDefinitions::LogType> {
    std::size_t operator()(const QVFrameworkCoreLogic::LogDefinitions::LogType& type) const noexcept
    {
        return std::hash<std::string_view>()(type.rawValue());
    }
};
