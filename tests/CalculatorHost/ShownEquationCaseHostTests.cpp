// The key lines whose shown equation or result was wrong (tests/Support/ShownEquationCases.h)
// through the built host program, each line of a row a line of its input, each printed block
// checked by the evaluator of shown equations; and what the host does with a line after an error,
// with "=" after a text, and with a saved equation no key builds.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Sources/Engine/Core/EquationShape.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/CalculatorHost/HostProgram.h"
#include "tests/Support/ShownEquationCases.h"
#include "tests/Support/ShownEquationGenerator.h"
#include "tests/Support/StoredEquation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>

// Inside the evaluator's namespace, whose names come before those of other tests in a unity batch.
namespace ShownEquation {
namespace {

class ShownEquationCaseHostTests : public testing::Test {
protected:
    void SetUp() override { Abacor::QVCalculatorTextHelper::installTextSource(); }

    Testing::ScopedLocale m_locale { "en_US" };
    Testing::TemporaryDirectory m_work;
};

// Before each row that does not restore, in the one host they share: lines that leave it as a new
// host leaves it (edit mode off, no equation, no memory, radians).
const std::vector<std::string> kFreshStart { "done", "ac", "mc", "rad" };

// Each host line's block checked, and the last one against the row.
void expectRow(const Case& row, std::span<const Shown> blocks)
{
    const Settings settings = englishSettings();
    ASSERT_EQ(blocks.size(), row.lines.size());
    Shown before;
    for (std::size_t at = 0; at < row.lines.size(); ++at) {
        // A restore is a host line of its own, "done", in a new host.
        const std::string& line = row.lines[at];
        auto read = lineFromText(line == "restore" ? "done" : line);
        ASSERT_TRUE(read) << line;
        if (line != "restore") {
            EXPECT_EQ(checkShown(blocks[at], before, read->steps.back(), settings), "") << line;
        }
        before = blocks[at];
    }
    EXPECT_EQ(blocks.back().equation, row.equation);
    EXPECT_EQ(blocks.back().display, row.display);
    EXPECT_EQ(blocks.back().memory, row.memory);
}

std::string rowText(const Case& row)
{
    std::string lines;
    for (const auto& line : row.lines)
        lines.append(lines.empty() ? "" : " ; ").append(line);
    return lines;
}

TEST_F(ShownEquationCaseHostTests, EachLineShowsAnEquationThatComputesItsResult)
{
    // The rows that restore run as a host per part on a state folder of their own; the others in
    // one host that keeps nothing.
    std::vector<const Case*> shared;
    std::vector<std::string> input;
    for (const auto& row : faultCases()) {
        if (std::ranges::find(row.lines, "restore") == row.lines.end()) {
            shared.push_back(&row);
            input.insert(input.end(), kFreshStart.begin(), kFreshStart.end());
            input.insert(input.end(), row.lines.begin(), row.lines.end());
            continue;
        }
        SCOPED_TRACE(rowText(row));
        Testing::TemporaryDirectory state;
        expectRow(row, HostProgram::runRestoring(m_work, state, row.lines));
    }
    auto blocks = HostProgram::shownBlocks(HostProgram::run(m_work, input, std::nullopt).output);
    ASSERT_EQ(blocks.size(), input.size());
    std::size_t at = 0;
    for (const Case* row : shared) {
        SCOPED_TRACE(rowText(*row));
        at += kFreshStart.size();
        expectRow(*row, std::span<const Shown>(blocks).subspan(at, row->lines.size()));
        at += row->lines.size();
    }
}

// A run whose line ends in an error fails; the next run starts from the reset state, memory kept,
// whatever its first key: one that makes no error does not stop it.
TEST_F(ShownEquationCaseHostTests, ARunAfterAnErrorStartsAfresh)
{
    for (const char* next : { "2 +", "mc", "deg" }) {
        SCOPED_TRACE(next);
        Testing::TemporaryDirectory state;
        auto first = HostProgram::run(m_work, {}, state.path(), "--keys '7 m+ 1 / 0 ='");
        EXPECT_EQ(first.status, 3);
        EXPECT_EQ(HostProgram::shownBlocks(first.output).back().equation, "1÷0=Error");
        auto second = HostProgram::run(m_work, {}, state.path(), std::string("--keys '") + next + "'");
        EXPECT_EQ(second.status, 0);
        auto shown = HostProgram::shownBlocks(second.output);
        ASSERT_EQ(shown.size(), 1U);
        EXPECT_EQ(shown.back().equation, std::string(next) == "2 +" ? "2+" : "0");
        EXPECT_EQ(shown.back().memory, std::string(next) == "mc" ? "" : "7");
    }
}

// "=" on a line after a text's calculation repeats the text's last operation, as after its keys.
TEST_F(ShownEquationCaseHostTests, EqualsAfterATextRepeatsItsLastOperation)
{
    auto run = HostProgram::run(m_work,
        { "text: 3 times 4", "=", "text: 10 divided by 4", "=", "text: 2 plus 3 minus 1", "=" },
        std::nullopt);
    auto shown = HostProgram::shownBlocks(run.output);
    ASSERT_EQ(shown.size(), 6U);
    EXPECT_EQ(shown[1].equation, "12×4=48");
    EXPECT_EQ(shown[3].equation, "2.5÷4=0.625");
    EXPECT_EQ(shown[5].equation, "4-1=3");
}

// A saved equation is read as an equation: one of a shape no key builds (or nested deeper than the
// keys nest) is set aside and the run starts new; one that is well formed shows what its items give.
TEST_F(ShownEquationCaseHostTests, ASavedEquationIsReadAsAnEquation)
{
    using namespace Abacor;
    auto number
        = [](int value) { return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(value)); };
    auto nested = [&](std::size_t depth) {
        EquationItems items(depth, OpenParenthesesOperator::create());
        items.push_back(number(5));
        items.insert(items.end(), depth, CloseParenthesesOperator::create());
        return items;
    };
    auto two = number(2);
    struct Row {
        const char* name;
        StoredEquation stored;
        std::string shows; // how its equation ends once read; empty: set aside
    };
    const auto limit = static_cast<std::size_t>(EquationShape::maximumDepth);
    const Row rows[] = {
        { "23=5", { { number(2), number(3) }, true, number(5), number(5) }, "" },
        { "+3=6", { { AdditionOperator::create(), number(3) }, true, number(6), number(6) }, "" },
        { "3((4",
            { { number(3), OpenParenthesesOperator::create(), OpenParenthesesOperator::create(), number(4) },
                false, nullptr, number(4) },
            "" },
        { "too deep", { nested(limit + 1), true, number(5), number(5) }, "" },
        { "2+3=2", { { two, AdditionOperator::create(), number(3) }, true, asOperand(two), asOperand(two) },
            "2+3=5" },
        { "at the limit", { nested(limit), true, number(5), number(5) },
            "5" + std::string(limit, ')') + "=5" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Testing::TemporaryDirectory state;
        {
            auto data = storedStateArchive(row.stored);
            std::ofstream(state.child(CalculatorHost::StandardSession::stateFileName), std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        }
        // Set aside, the run starts from 0; read, "done" shows it as it was read.
        auto run = HostProgram::run(m_work, { row.shows.empty() ? "+ 1 =" : "done" }, state.path());
        auto shown = HostProgram::shownBlocks(run.output);
        ASSERT_EQ(shown.size(), 1U);
        std::ifstream errors(m_work.child("errors"));
        std::string said(std::istreambuf_iterator<char>(errors), {});
        if (row.shows.empty()) {
            EXPECT_EQ(shown.back().equation, "0+1=1");
            EXPECT_NE(said.find("not one this calculator builds"), std::string::npos) << said;
        } else {
            EXPECT_TRUE(shown.back().equation.ends_with(row.shows)) << shown.back().equation.substr(0, 200);
            EXPECT_EQ(said, "");
        }
    }
}

} // namespace
} // namespace ShownEquation
