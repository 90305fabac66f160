// The first 1,000 lines of the shown-equation generator (tests/Support/ShownEquationGenerator.h)
// through the built host program, one step a line: what it prints after each line must be what an
// engine run the host's way shows, and pass the same checks. Lines with restores run in a host
// each per part, on a state folder of their own (a restore is a new host); the lines without one
// share one host that keeps nothing, so the run costs no writes to disk.
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/CalculatorHost/HostProgram.h"
#include "tests/Support/ShownEquationGenerator.h"

#include <gtest/gtest.h>

// Inside the evaluator's namespace, whose names come before those of other tests in a unity batch.
namespace ShownEquation {
namespace {

constexpr std::uint64_t kSeed = 74;
constexpr std::uint64_t kLines = 1000;
// The lines whose restores are new hosts; the others' restores are left out.
constexpr std::size_t kRestoringLines = 20;

std::string joined(const std::vector<Step>& steps)
{
    std::string line;
    for (const auto& step : steps)
        line += (line.empty() ? "" : " ") + step.word();
    return line;
}

class ShownEquationHostTests : public testing::Test {
protected:
    void SetUp() override { Abacor::QVCalculatorTextHelper::installTextSource(); }

    // The host's blocks against those of an engine run the host's way, and the checks on each.
    void expectSame(const KeyLine& line, const std::vector<std::vector<Step>>& hostLines,
        const std::vector<Shown>& blocks)
    {
        const Settings settings = englishSettings();
        auto expected = runAsHostLines(hostLines, settings);
        EXPECT_EQ(expected.fault, "") << "line " << line.index << ": " << line.text();
        ASSERT_EQ(blocks.size(), expected.shown.size()) << "line " << line.index << ": " << line.text();
        Shown before;
        for (std::size_t at = 0; at < blocks.size(); ++at) {
            Shown shown = blocks[at];
            // The host's "done" prints what it printed last (the number at the cursor, an error
            // the engine has since started afresh from) where the engine, told to show what it
            // holds, shows its equation and value: only the memory is compared.
            const bool done = hostLines[at].size() == 1 && hostLines[at].front().kind == Step::Kind::done;
            if (done) {
                shown.equation = expected.shown[at].equation;
                shown.display = expected.shown[at].display;
            }
            if (!(shown == expected.shown[at]) && ++m_failures <= 10) {
                ADD_FAILURE() << "seed " << kSeed << ", line " << line.index << ": " << line.text()
                              << "\n  host line \"" << joined(hostLines[at]) << "\" showed \""
                              << shown.equation << "\", \"" << shown.display << "\", memory \""
                              << shown.memory << "\"; the engine \"" << expected.shown[at].equation
                              << "\", \"" << expected.shown[at].display << "\", memory \""
                              << expected.shown[at].memory << "\"";
            }
            if (auto fault = checkShown(shown, before, hostLines[at].back(), settings);
                !fault.empty() && !(hostLines[at].back().kind == Step::Kind::restore) && ++m_failures <= 10)
                ADD_FAILURE() << "seed " << kSeed << ", line " << line.index << ": " << line.text() << "\n  "
                              << fault;
            before = shown;
        }
    }

    Testing::ScopedLocale m_locale { "en_US" };
    Testing::TemporaryDirectory m_work;
    int m_failures = 0;
};

TEST_F(ShownEquationHostTests, TheHostShowsWhatTheEngineShowsAtEveryStep)
{
    std::cout << "seed " << kSeed << ", lines 0 to " << kLines - 1 << "\n";
    std::vector<KeyLine> shared;
    std::size_t restoring = 0;
    for (std::uint64_t index = 0; index < kLines; ++index) {
        KeyLine line = drawLine(kSeed, index);
        if (!line.restores()) {
            shared.push_back(std::move(line));
            continue;
        }
        if (restoring++ >= kRestoringLines) {
            std::erase_if(line.steps, [](const Step& step) { return step.kind == Step::Kind::restore; });
            shared.push_back(std::move(line));
            continue;
        }
        // A host per part, each on the state the one before saved.
        auto lines = hostLines(line);
        std::vector<std::string> input;
        input.reserve(lines.size());
        for (const auto& hostLine : lines)
            input.push_back(joined(hostLine));
        Testing::TemporaryDirectory state;
        expectSame(line, lines, HostProgram::runRestoring(m_work, state, input));
    }

    // The others in one host, each after "done", "ac" and "mc", which leave it as a new one.
    std::vector<std::string> input;
    for (const auto& line : shared) {
        input.insert(input.end(), { "done", "ac", "mc" });
        for (const auto& step : line.steps)
            input.push_back(step.word());
    }
    auto blocks = HostProgram::shownBlocks(HostProgram::run(m_work, input, std::nullopt).output);
    std::size_t at = 0;
    for (const auto& line : shared) {
        at += 3;
        ASSERT_LE(at + line.steps.size(), blocks.size());
        std::vector<Shown> own(blocks.begin() + static_cast<std::ptrdiff_t>(at),
            blocks.begin() + static_cast<std::ptrdiff_t>(at + line.steps.size()));
        at += line.steps.size();
        expectSame(line, hostLines(line), own);
    }
    EXPECT_EQ(at, blocks.size());
}

} // namespace
} // namespace ShownEquation
