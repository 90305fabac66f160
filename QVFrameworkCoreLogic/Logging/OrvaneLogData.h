/*
 * Holds everything a writer needs about one log event: level, time, message, category and call
 * site. The record owns its strings and has no setters, so it doesn't depend on the lifetime of
 * the caller's text.
 */
#pragma once

#include "Platform/Foundation/Dates/Date.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLogLevel.h"

#include <cstdint>
#include <string>

namespace QVFrameworkCoreLogic {

// One record of the logger family, as the writers receive it.
class OrvaneLogData {
public:
    // Strings are taken by value and moved into place, so a caller that passes temporaries avoids
    // a second copy.
    OrvaneLogData(OrvaneLogLevel level, Foundation::Date date, std::string message, std::string category,
        std::string filename, std::int64_t line, std::string function)
        : m_level(level)
        , m_date(date)
        , m_message(std::move(message))
        , m_category(std::move(category))
        , m_filename(std::move(filename))
        , m_line(line)
        , m_function(std::move(function))
    { }

    OrvaneLogLevel level() const noexcept { return m_level; }
    Foundation::Date date() const noexcept { return m_date; }
    // The text accessors return references into the record; copy the string if it must outlive the
    // record.
    const std::string& message() const noexcept { return m_message; }
    // The category's raw value.
    const std::string& category() const noexcept { return m_category; }
    // The caller's source path, line and function signature.
    const std::string& filename() const noexcept { return m_filename; }
    std::int64_t line() const noexcept { return m_line; }
    const std::string& function() const noexcept { return m_function; }

private:
    OrvaneLogLevel m_level;
    Foundation::Date m_date;
    std::string m_message;
    std::string m_category;
    std::string m_filename;
    std::int64_t m_line;
    std::string m_function;
};

} // namespace QVFrameworkCoreLogic
