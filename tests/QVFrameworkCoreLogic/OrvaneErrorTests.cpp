/*
 * Checks how OrvaneError builds its description from the reason, the possible causes and the
 * suggested fixes, and that errorDescription() gives the same text. Small subclasses feed it
 * chosen lists, or replace description() altogether.
 */
#include "QVFrameworkCoreLogic/Errors/OrvaneError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using QVFrameworkCoreLogic::OrvaneError;

namespace {

class TestError : public OrvaneError {
public:
    TestError(std::vector<std::string> causes, std::vector<std::string> fixes)
        : m_causes(std::move(causes))
        , m_fixes(std::move(fixes))
    { }
    std::string reason() const override { return "Something failed."; }
    std::vector<std::string> possibleCauses() const override { return m_causes; }
    std::vector<std::string> suggestedFixes() const override { return m_fixes; }

private:
    std::vector<std::string> m_causes, m_fixes;
};

class OwnDescription : public TestError {
public:
    OwnDescription()
        : TestError({ "c" }, {})
    { }
    std::string description() const override { return "own"; }
};

} // namespace

TEST(OrvaneError, RendersReasonCausesAndFixesLineByLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> causes, fixes;
        const char* expected;
    };
    // A heading appears only when its list has entries, each entry gets its own line after " - ",
    // and no newline follows the last one. With no causes and two fixes the text has four lines:
    // the reason, the heading, f1 and f2.
    const Case cases[] = {
        { "reason alone", {}, {}, "Something failed." },
        { "one cause", { "c" }, {}, "Something failed.\nPossible causes:\n - c" },
        { "fixes only", {}, { "f1", "f2" }, "Something failed.\nSuggested fixes:\n - f1\n - f2" },
        { "both", { "c1", "c2" }, { "f" },
            "Something failed.\nPossible causes:\n - c1\n - c2\nSuggested fixes:\n - f" },
        { "an empty cause is still a line", { "" }, {}, "Something failed.\nPossible causes:\n - " },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TestError error(test.causes, test.fixes);
        EXPECT_EQ(error.description(), test.expected);
        EXPECT_EQ(error.errorDescription(), test.expected);
    }
}

TEST(OrvaneError, TheLocalizedDescriptionFollowsAnOwnDescription)
{
    // The cause "c" would show up here if errorDescription() rendered the lists itself, so "own"
    // shows that it goes through the virtual description().
    OwnDescription error;
    EXPECT_EQ(error.errorDescription(), "own");
}
