// Random key lines through the engine, each step checked by the evaluator of shown equations
// (tests/Support/ShownEquationGenerator.h). 20,000 lines in four parts; the environment may ask
// for another seed (ORVANE_SHOWN_EQUATION_SEED), another count (ORVANE_SHOWN_EQUATION_LINES, the
// long run of `make test-shown-equations`) or one line typed again (ORVANE_SHOWN_EQUATION_REPLAY,
// a line as a failure prints it).
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Testing/ScopedLocale.h"
#include "tests/Support/ShownEquationGenerator.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

// Inside the evaluator's namespace, whose names come before those of other tests in a unity batch.
namespace ShownEquation {
namespace {

constexpr std::uint64_t kDefaultSeed = 74;
constexpr std::uint64_t kDefaultLines = 20000;
constexpr int kParts = 4;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

class ShownEquationGeneratorTests : public testing::TestWithParam<int> {
protected:
    void SetUp() override { Abacor::QVCalculatorTextHelper::installTextSource(); }

    Testing::ScopedLocale m_locale { "en_US" };
};

TEST_P(ShownEquationGeneratorTests, EveryStepOfARandomLineShowsWhatItComputes)
{
    const std::uint64_t seed = fromEnvironment("ORVANE_SHOWN_EQUATION_SEED", kDefaultSeed);
    const std::uint64_t lines = fromEnvironment("ORVANE_SHOWN_EQUATION_LINES", kDefaultLines);
    const Settings settings = englishSettings();
    if (const char* replay = std::getenv("ORVANE_SHOWN_EQUATION_REPLAY"); replay && GetParam() == 0) {
        auto line = lineFromText(replay);
        ASSERT_TRUE(line) << "no line: " << replay;
        auto run = runInEngine(*line, settings);
        for (std::size_t step = 0; step < run.shown.size(); ++step)
            std::cout << line->steps[step].word() << "\t" << run.shown[step].equation << "\t"
                      << run.shown[step].display << "\n";
        EXPECT_EQ(run.fault, "") << replay;
        return;
    }
    const std::uint64_t first = lines * static_cast<std::uint64_t>(GetParam()) / kParts;
    const std::uint64_t end = lines * static_cast<std::uint64_t>(GetParam() + 1) / kParts;
    std::cout << "seed " << seed << ", lines " << first << " to " << end - 1 << "\n";
    int failures = 0;
    for (std::uint64_t index = first; index < end && failures < 10; ++index) {
        KeyLine line = drawLine(seed, index);
        auto run = runInEngine(line, settings);
        if (!run.fault.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", line " << index << ": " << line.text() << "\n  "
                          << run.fault;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quarters, ShownEquationGeneratorTests, testing::Range(0, kParts));

} // namespace
} // namespace ShownEquation
