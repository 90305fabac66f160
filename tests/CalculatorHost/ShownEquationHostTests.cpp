// The first 1,000 lines of the shown-equation generator (tests/Support/ShownEquationGenerator.h)
// through the built host program, one step a line: what it prints after each line must be what an
// engine run the host's way shows, and pass the same checks. Lines with restores run in a host
// each per part, on a state folder of their own (a restore is a new host); the lines without one
// share one host that keeps nothing, so the run costs no writes to disk.
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/Support/ShownEquationGenerator.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// Inside the evaluator's namespace, whose names come before those of other tests in a unity batch.
namespace ShownEquation {
namespace {

constexpr std::uint64_t kSeed = 74;
constexpr std::uint64_t kLines = 1000;
// The lines whose restores are new hosts; the others' restores are left out.
constexpr std::size_t kRestoringLines = 20;

const std::string& hostProgram()
{
    static const std::string path = std::string(ORVANE_BINARY_DIR) + "/CalculatorHost/abacor";
    return path;
}

// The blocks the host printed, one per line of input: its equation, display and memory lines, and
// whether it showed a cursor (edit mode).
std::vector<Shown> shownBlocks(const std::string& output)
{
    std::vector<Shown> blocks;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        auto field = [&](std::string_view name) -> std::optional<std::string> {
            if (line.rfind(name, 0) == 0)
                return line.substr(name.size());
            return std::nullopt;
        };
        if (auto equation = field("equation: ")) {
            blocks.push_back({ *equation });
        } else if (blocks.empty()) {
            continue;
        } else if (auto display = field("display: ")) {
            blocks.back().display = *display;
        } else if (auto memory = field("memory: ")) {
            blocks.back().memory = *memory;
        } else if (field("cursor: ")) {
            blocks.back().editMode = true;
        }
    }
    return blocks;
}

// One host over the input lines; what it printed. `stateFolder`: none for a host that keeps nothing.
std::string runHost(const Testing::TemporaryDirectory& work, const std::vector<std::string>& input,
    const std::optional<std::filesystem::path>& stateFolder)
{
    {
        std::ofstream file(work.child("input"));
        for (const auto& line : input)
            file << line << '\n';
    }
    std::string command = "env -u HOME -u XDG_STATE_HOME ORVANE_LOCALE=en_US '" + hostProgram() + "'";
    if (stateFolder)
        command += " --state-dir '" + stateFolder->string() + "'";
    command += " < '" + work.child("input").string() + "' > '" + work.child("output").string() + "' 2> '"
        + work.child("errors").string() + "'";
    int status = std::system(command.c_str());
    (void)status; // a line that stops at an error ends the host with status 3
    std::ifstream file(work.child("output"));
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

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
            const Shown& shown = blocks[at];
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
        Testing::TemporaryDirectory state;
        std::vector<Shown> blocks;
        std::vector<std::string> input;
        auto run = [&] {
            if (input.empty())
                return;
            auto printed = shownBlocks(runHost(m_work, input, state.path()));
            blocks.insert(blocks.end(), printed.begin(), printed.end());
            input.clear();
        };
        for (const auto& hostLine : lines) {
            if (hostLine.front().kind == Step::Kind::restore) {
                run();
                input.push_back("done");
            } else {
                input.push_back(joined(hostLine));
            }
        }
        run();
        expectSame(line, lines, blocks);
    }

    // The others in one host, each after "done", "ac" and "mc", which leave it as a new one.
    std::vector<std::string> input;
    for (const auto& line : shared) {
        input.insert(input.end(), { "done", "ac", "mc" });
        for (const auto& step : line.steps)
            input.push_back(step.word());
    }
    auto blocks = shownBlocks(runHost(m_work, input, std::nullopt));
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
