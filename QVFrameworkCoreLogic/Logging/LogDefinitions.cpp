/*
 * Maps the levels to their marks and back, and gives the format options accessors that several
 * threads may use. Both directions of the mapping use the same four constants, so they cannot
 * drift apart. The two switches are atomics and the date pattern sits behind a mutex; each setting
 * is read and written separately, so a reader may see one new setting beside an old one.
 */
#include "QVFrameworkCoreLogic/Logging/LogDefinitions.h"

namespace QVFrameworkCoreLogic {

namespace {
// Marks are compared byte for byte. Three of them end in the variation selector U+FE0F, so the
// same symbol without it is not recognised by fromRaw.
constexpr std::string_view s_debugMark = "\u26AB\uFE0F"; // ⚫️
constexpr std::string_view s_infoMark = "\U0001F535"; // 🔵
constexpr std::string_view s_warningMark = "\u2622\uFE0F"; // ☢️
constexpr std::string_view s_errorMark = "\u26D4\uFE0F"; // ⛔️
} // namespace

std::optional<LogDefinitions::LogType> LogDefinitions::LogType::fromRaw(std::string_view rawValue)
{
    if (rawValue == s_debugMark)
        return debug;
    if (rawValue == s_infoMark)
        return info;
    if (rawValue == s_warningMark)
        return warning;
    if (rawValue == s_errorMark)
        return error;
    return std::nullopt;
}

std::string_view LogDefinitions::LogType::rawValue() const noexcept
{
    switch (m_case) {
    case Case::debug:
        return s_debugMark;
    case Case::info:
        return s_infoMark;
    case Case::warning:
        return s_warningMark;
    case Case::error:
        return s_errorMark;
    }
    // Each case above returns; this gives the function a result for a value outside the
    // enumeration as well.
    return s_errorMark;
}

std::shared_ptr<LogDefinitions::FormatOptions> LogDefinitions::FormatOptions::create(
    bool prefixDate, bool prefixFileFunctionAndLine, std::string dateFormat)
{
    return std::shared_ptr<FormatOptions>(
        new FormatOptions(prefixDate, prefixFileFunctionAndLine, std::move(dateFormat)));
}

LogDefinitions::FormatOptions::FormatOptions(
    bool prefixDate, bool prefixFileFunctionAndLine, std::string dateFormat)
    : m_prefixDate(prefixDate)
    , m_prefixFileFunctionAndLine(prefixFileFunctionAndLine)
    , m_dateFormat(std::move(dateFormat))
{ }

LogDefinitions::FormatOptions::~FormatOptions() = default;

bool LogDefinitions::FormatOptions::prefixDate() const
{
    // Relaxed order is enough, as the flag does not announce any other data.
    return m_prefixDate.load(std::memory_order_relaxed);
}

void LogDefinitions::FormatOptions::setPrefixDate(bool prefixDate)
{
    m_prefixDate.store(prefixDate, std::memory_order_relaxed);
}

bool LogDefinitions::FormatOptions::prefixFileFunctionAndLine() const
{
    return m_prefixFileFunctionAndLine.load(std::memory_order_relaxed);
}

void LogDefinitions::FormatOptions::setPrefixFileFunctionAndLine(bool prefixFileFunctionAndLine)
{
    m_prefixFileFunctionAndLine.store(prefixFileFunctionAndLine, std::memory_order_relaxed);
}

std::string LogDefinitions::FormatOptions::dateFormat() const
{
    std::lock_guard guard(m_dateFormatLock);
    // The copy is made while the lock is held, so the caller never shares the string with
    // setDateFormat.
    return m_dateFormat;
}

void LogDefinitions::FormatOptions::setDateFormat(std::string dateFormat)
{
    std::lock_guard guard(m_dateFormatLock);
    m_dateFormat = std::move(dateFormat);
}

} // namespace QVFrameworkCoreLogic
