// Input echoed to the terminal: nothing typed can reach it as a control character.
#include "CalculatorHost/TerminalText.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, ControlCharactersAndBrokenUTF8AreEscaped)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        { "12+3=", "12+3=" },
        { "π×é÷€", "π×é÷€" },
        { "\x1b[2J", "\\x1b[2J" },
        { "\x1b]0;title\x07", "\\x1b]0;title\\x07" },
        { "a\tb\r\nc", "a\\tb\\r\\nc" },
        { "del\x7f", "del\\x7f" },
        { "\xc2\x9b"
          "31m",
            "\\u009b31m" }, // the C1 control sequence introducer
        { "\xc2\x85", "\\u0085" },
        { "\xc2\xa0", "\xc2\xa0" }, // no control: a no-break space
        { "back\\slash", "back\\\\slash" },
        { "\xff", "\\xff" },
        { "\x80", "\\x80" },
        { "\xc0\xaf", "\\xc0\\xaf" }, // overlong
        { "\xed\xa0\x80", "\\xed\\xa0\\x80" }, // a surrogate
        { "\xe2\x82", "\\xe2\\x82" }, // cut short
        { "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(CalculatorHost::escapedForTerminal(c.text), c.shown);
    }
    EXPECT_EQ(CalculatorHost::escapedForTerminal(std::string_view("a\0b", 3)), "a\\x00b");
}

} // namespace
