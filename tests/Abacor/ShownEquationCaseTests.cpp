// The key lines whose shown equation or result was wrong (tests/Support/ShownEquationCases.h)
// through the engine, as the host runs them, each step checked by the evaluator of shown equations;
// and the equations that come from outside (a saved state, the watch), which are read as equations.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/EquationShape.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Testing/ScopedLocale.h"
#include "TextToEquation/Parser/TextToEquationParser.h"
#include "tests/Support/ShownEquationCases.h"
#include "tests/Support/ShownEquationGenerator.h"
#include "tests/Support/StoredEquation.h"

#include <gtest/gtest.h>

// Inside the evaluator's namespace, whose names come before those of other tests in a unity batch.
namespace ShownEquation {
namespace {

using namespace Abacor;

class ShownEquationCaseTests : public testing::Test {
protected:
    void SetUp() override { QVCalculatorTextHelper::installTextSource(); }

    Testing::ScopedLocale m_locale { "en_US" };
};

std::shared_ptr<Operand> number5()
{
    return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(5));
}

std::vector<std::vector<Step>> stepsOf(const std::vector<std::string>& lines)
{
    std::vector<std::vector<Step>> steps;
    for (const auto& line : lines) {
        auto read = lineFromText(line);
        if (!read)
            throw std::invalid_argument("no line: " + line);
        steps.push_back(read->steps);
    }
    return steps;
}

TEST_F(ShownEquationCaseTests, EachLineShowsAnEquationThatComputesItsResult)
{
    for (const auto& row : faultCases()) {
        std::string lines;
        for (const auto& line : row.lines)
            lines.append(lines.empty() ? "" : " ; ").append(line);
        SCOPED_TRACE(lines);
        auto run = runAsHostLines(stepsOf(row.lines), englishSettings());
        EXPECT_EQ(run.fault, "");
        ASSERT_FALSE(run.shown.empty());
        const Shown& last = run.shown.back();
        EXPECT_EQ(last.equation, row.equation);
        EXPECT_EQ(last.display, row.display);
        EXPECT_EQ(last.memory, row.memory);
    }
}

TEST_F(ShownEquationCaseTests, AMemoryKeyOnAnErrorLeavesTheMemory)
{
    // In one run of keys (a host starts a new line afresh after an error).
    auto line = lineFromText("4 m+ 1 / 0 = m+ ac mr");
    ASSERT_TRUE(line);
    auto run = runInEngine(*line, englishSettings());
    EXPECT_EQ(run.fault, "");
    EXPECT_EQ(run.shown[6].memory, "4"); // after the m+ on "1÷0=Error"
    EXPECT_EQ(run.shown.back().display, "4");
}

// "=" right after a text's calculation repeats what the keys of the text would repeat.
TEST_F(ShownEquationCaseTests, EqualsAfterATextRepeatsItsLastOperation)
{
    struct Case {
        const char* text;
        const char* first;
        const char* again;
    };
    const Case cases[] = {
        { "3 times 4", "3×4=12", "12×4=48" },
        { "10 divided by 4", "10÷4=2.5", "2.5÷4=0.625" },
        { "2 plus 3 minus 1", "2+3-1=4", "4-1=3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto engine = QVAbacor::create();
        TextToEquationParser parser;
        ASSERT_TRUE(parser.parse({ c.text, engine }, { .isFinalInput = true }).equation);
        engine->performOperatorType(QVCalculatorOperatorTypeResult, 16);
        EXPECT_EQ(engine->engineState()->currentEquation()->getStringRepresentation(true), c.first);
        engine->performOperatorType(QVCalculatorOperatorTypeResult, 16);
        EXPECT_EQ(engine->engineState()->currentEquation()->getStringRepresentation(true), c.again);
    }
}

std::shared_ptr<EquationItem> number(int value)
{
    return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(value));
}

std::shared_ptr<EquationItem> item(QVCalculatorOperatorType type)
{
    return OperatorFactory::create()->createOperator(type);
}

// The state as the watch's reader reads it; none, and the reason, when it is refused.
std::shared_ptr<QVAbacorState> decoded(const Foundation::Data& data, std::string* refusal = nullptr)
{
    try {
        return Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
            data, QVAbacorState::archiveClasses());
    } catch (const std::exception& error) {
        if (refusal)
            *refusal = error.what();
        return nullptr;
    }
}

// A saved or received equation is read as an equation: one of a shape no key builds is not read
// (the host sets the file aside, the watch's state is ignored).
TEST_F(ShownEquationCaseTests, AnEquationFromOutsideOfAShapeNoKeyBuildsIsNotRead)
{
    const auto plus = QVCalculatorOperatorTypeAddition;
    const auto times = QVCalculatorOperatorTypeMultiplication;
    const auto open = QVCalculatorOperatorTypeParenthesesOpen;
    const auto close = QVCalculatorOperatorTypeParenthesesClose;
    struct Case {
        const char* name;
        EquationItems items;
        bool closed;
        bool read;
    };
    const Case cases[] = {
        { "23=5", { number(2), number(3) }, true, false },
        { "+3=6", { item(plus), number(3) }, true, false },
        { "3((4", { number(3), item(open), item(open), number(4) }, false, false },
        { "5+)", { number(5), item(plus), item(close) }, false, false },
        { "5×()=25", { number(5), item(times), item(open), item(close) }, true, false },
        { "5+=10", { number(5), item(plus) }, true, false },
        { "(5=5", { item(open), number(5) }, true, false },
        { "5x²(", { number(5), item(QVCalculatorOperatorTypeSquare), item(open) }, false, false },
        { "5×() while open", { number(5), item(times), item(open), item(close) }, false, true },
        { "5+ while open", { number(5), item(plus) }, false, true },
        { "(2+3)×4=20", { item(open), number(2), item(plus), number(3), item(close), item(times), number(4) },
            true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        auto state = decoded(storedStateArchive({ c.items, c.closed, number5(), number5() }), &refusal);
        EXPECT_EQ(state != nullptr, c.read) << refusal;
        if (!c.read) {
            EXPECT_NE(refusal.find("not one this calculator builds"), std::string::npos) << refusal;
        }
    }
}

// What a saved equation says it gives is not taken on trust: a well-formed one gets its result, or
// its running value, from its items.
TEST_F(ShownEquationCaseTests, AReadEquationShowsWhatItsItemsGive)
{
    auto two = number(2);
    StoredEquation stored { { two, item(QVCalculatorOperatorTypeAddition), number(3) }, true, asOperand(two),
        asOperand(two) };
    auto state = decoded(storedStateArchive(stored));
    ASSERT_TRUE(state);
    auto engine = QVAbacor::create();
    engine->setEngineState(state);
    EXPECT_EQ(engine->engineState()->currentEquation()->getStringRepresentation(true), "2+3=5");

    // Open, with a running value nothing in it gives; and with the number typed last, which stays.
    stored.closed = false;
    stored.result = nullptr;
    stored.intermediateResult = asOperand(number(7));
    engine = QVAbacor::create();
    engine->setEngineState(decoded(storedStateArchive(stored)));
    EXPECT_EQ(engine->engineState()->currentEquation()->intermediateResult()->number(),
        Foundation::DecimalNumber(3));
    StoredEquation typed { { number(2), item(QVCalculatorOperatorTypeSquare) }, false, nullptr,
        asOperand(number(2)) };
    engine = QVAbacor::create();
    engine->setEngineState(decoded(storedStateArchive(typed)));
    EXPECT_EQ(engine->engineState()->currentEquation()->intermediateResult()->number(),
        Foundation::DecimalNumber(2));
}

// One limit of bracket depth for typing and reading: what is deeper is refused when typed and not
// read when restored.
TEST_F(ShownEquationCaseTests, BracketsNestNoDeeperThanTheLimit)
{
    constexpr auto limit = static_cast<std::size_t>(EquationShape::maximumDepth);
    auto nested = [](std::size_t depth) {
        EquationItems items(depth, OpenParenthesesOperator::create());
        items.push_back(number(5));
        items.insert(items.end(), depth, CloseParenthesesOperator::create());
        return items;
    };
    auto state = decoded(storedStateArchive({ nested(limit), true, number5(), number5() }));
    ASSERT_TRUE(state);
    auto engine = QVAbacor::create();
    engine->setEngineState(state);
    EXPECT_EQ(engine->engineState()->currentEquation()->result()->number(), Foundation::DecimalNumber(5));
    EXPECT_FALSE(decoded(storedStateArchive({ nested(limit + 1), true, number5(), number5() })));

    engine = QVAbacor::create();
    for (std::size_t key = 0; key < limit + 2; ++key)
        engine->performOperatorType(QVCalculatorOperatorTypeParenthesesOpen, 16);
    EXPECT_EQ(
        engine->engineState()->currentEquation()->getNumberOfOpenParentheses(), EquationShape::maximumDepth);
}

} // namespace
} // namespace ShownEquation
