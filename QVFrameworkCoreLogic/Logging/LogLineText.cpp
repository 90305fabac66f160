/*
 * Cuts function signatures and source paths down to short slices and pads line numbers. The slices
 * point into the caller's text, so they are valid only while that text lives.
 */
#include "QVFrameworkCoreLogic/Logging/LogLineText.h"

#include <cinttypes>
#include <cstdio>

namespace QVFrameworkCoreLogic::LogLineText {

std::string_view functionText(std::string_view function) noexcept
{
    return function.substr(0, function.find('('));
}

std::string_view fileText(std::string_view filename) noexcept
{
    auto end = filename.find_last_not_of('/');
    // Only an empty or all-slash path gets here: "///" gives "/".
    if (end == std::string_view::npos)
        return filename.empty() ? filename : filename.substr(0, 1);
    auto trimmed = filename.substr(0, end + 1);
    auto slash = trimmed.rfind('/');
    return slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string lineText(std::int64_t line)
{
    // The longest 64-bit value takes 20 characters, so 32 leave room for the terminator.
    char buffer[32];
    int length = std::snprintf(buffer, sizeof buffer, "%04" PRId64, line);
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace QVFrameworkCoreLogic::LogLineText
