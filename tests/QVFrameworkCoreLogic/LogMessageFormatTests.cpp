/*
 * Checks printf-style log formatting through two functions: a strict one that returns no string
 * for a bad format, and a message function that falls back to the text as written. The first test
 * runs a table of formats, arguments and expected results through the strict call, good rows
 * before bad ones. The second shows when the message function formats at all: an empty argument
 * list leaves even "100%% sure" untouched.
 */
#include "QVFrameworkCoreLogic/Logging/LogMessageFormat.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using QVFrameworkCoreLogic::formatLogMessage;
using QVFrameworkCoreLogic::LogArgument;
using QVFrameworkCoreLogic::logMessage;

namespace {
// Arguments are typed values, not C varargs, so a row can pair a directive with the wrong kind of
// value, such as %s with 5, and expect a refusal.
struct Case {
    const char* format;
    std::vector<LogArgument> arguments;
    std::optional<std::string> expected; // none: a bad format
};
} // namespace

TEST(LogMessageFormat, ExpandsDirectivesAgainstTheirArguments)
{
    const Case cases[] = {
        { "%d items", { 3 }, "3 items" },
        { "%i|%5d|%-5d|%05d|%+d|% d", { 1, 42, 42, -42, 5, 7 }, "1|   42|42   |-0042|+5| 7" },
        { "%.3d", { 7 }, "007" },
        { "%x %X %o %#x", { 255, 255, 8, 255 }, "ff FF 10 0xff" },
        { "%x", { -1 }, "ffffffffffffffff" },
        { "%u %d", { std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max() },
            "18446744073709551615 18446744073709551615" },
        { "%d", { std::numeric_limits<std::int64_t>::min() }, "-9223372036854775808" },
        { "%ld %lld %hhd %zu %qd %jd", { 1, 2, 300, 4u, 5, 6 }, "1 2 300 4 5 6" },
        { "%.2f|%f|%lf", { 3.14159, 2, 1.5 }, "3.14|2.000000|1.500000" },
        { "%e|%G|%g", { 12345.678, 0.00001, 0.0001 }, "1.234568e+04|1E-05|0.0001" },
        { "%s and %s", { "a", std::string("b") }, "a and b" },
        { "%.3s|%5s|%-3s|", { "abcdef", "x", "y" }, "abc|    x|y  |" },
        { "%.2s|%3s|", { "\u00E9\u00E8\u00EA", "\u00E9" }, "\u00E9\u00E8|  \u00E9|" },
        { "%@ %@ %@ %@", { "x", 5, 2.5, std::numeric_limits<std::uint64_t>::max() },
            "x 5 2.5 18446744073709551615" },
        { "%2$@ %1$@ %2$@", { "a", "b" }, "b a b" },
        { "%c%c", { 65, 0x1F525 }, "A\U0001F525" },
        { "100%% of %d", { 1 }, "100% of 1" },
        { "no directives", { 1 }, "no directives" },
        // Bad formats.
        { "%n", { 1 }, std::nullopt },
        { "%d%n", { 1, 2 }, std::nullopt },
        { "%d %d", { 1 }, std::nullopt },
        { "%3$@", { 1, 2 }, std::nullopt },
        { "%0$d", { 1 }, std::nullopt },
        { "%1$d %d", { 1, 2 }, std::nullopt },
        { "%s", { 5 }, std::nullopt },
        { "%d", { "x" }, std::nullopt },
        { "%d", { 1.5 }, std::nullopt },
        { "%f", { "x" }, std::nullopt },
        { "%", { 1 }, std::nullopt },
        { "abc%", { 1 }, std::nullopt },
        { "%l", { 1 }, std::nullopt },
        { "%*d", { 5, 1 }, std::nullopt },
        { "%.*d", { 5, 1 }, std::nullopt },
        { "%5000d", { 1 }, std::nullopt },
        { "%.5000f", { 1.0 }, std::nullopt },
        { "%p", { 1 }, std::nullopt },
        { "%k", { 1 }, std::nullopt },
        { "%c", { -1 }, std::nullopt },
        { "%c", { 0xD800 }, std::nullopt },
        { "%c", { 0x110000 }, std::nullopt },
    };
    for (const auto& c : cases) {
        // The rows share one expectation, so the trace is what tells which format failed.
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatLogMessage(c.format, c.arguments), c.expected);
    }
}

TEST(LogMessageFormat, AMessageWithoutArgumentsOrWithABadFormatIsWrittenAsItStands)
{
    const std::vector<LogArgument> none;
    EXPECT_EQ(logMessage("%", none), "%");
    EXPECT_EQ(logMessage("%s%n", none), "%s%n");
    EXPECT_EQ(logMessage("100%% sure", none), "100%% sure");
    EXPECT_EQ(logMessage("%s%n", std::vector<LogArgument> { "x" }), "%s%n");
    // One argument for two directives must not give a half-filled "1 of %d"; the text comes back
    // whole.
    EXPECT_EQ(logMessage("%d of %d", std::vector<LogArgument> { 1 }), "%d of %d");
    EXPECT_EQ(logMessage("%d of %d", std::vector<LogArgument> { 1, 2 }), "1 of 2");
}
