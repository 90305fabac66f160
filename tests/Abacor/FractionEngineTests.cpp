/*
 * Checks the engine that solves a fraction equation into a result and a list of recorded steps,
 * and the coding of that result. Equations are written as text, solved, and the steps turned back
 * into short texts that can be compared. Each step holds the list of items before it, the range it
 * worked on, its raw result and, where the fraction could be reduced, a simplified one. That
 * outcome takes the place of the range in the next step's list. Further tests cover copies of
 * editable items, ranges outside the list, the debug texts and decoding of malformed input.
 */
#include "FractionAbacor/Engine/FractionEngine.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

namespace {

using namespace FractionTesting;
using Abacor::FractionEngine;
using Abacor::FractionEngineResult;
using Abacor::FractionEngineStep;
using Abacor::FractionEngineStepAction;
using Abacor::FractionEquation;
using Abacor::FractionOperand;
using Abacor::FractionOperatorInput;

// The notation of an immutable copy item (operands are values, operators signs).
std::string itemNotation(const std::shared_ptr<const Abacor::FractionEquationItem>& item)
{
    // The steps hand out const items, while notation is given a non-const pointer, hence the cast.
    // The pointer still shares the step's own item, so nothing may be written through it.
    return notation(std::const_pointer_cast<Abacor::FractionEquationItem>(item));
}

std::string itemsNotation(const FractionEngineStep::Items& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : " ") + itemNotation(item);
    return text;
}

// Wraps a copy of the operand in a shared pointer, since notation works on pointers while results
// are handed out by reference or value.
std::string valueNotation(const FractionOperand& operand)
{
    return notation(std::make_shared<FractionOperand>(operand));
}

// "× 2...4 (|3|12) = 1/4 by 3": action, range, raw result, simplified result and its factor.
std::string summary(const FractionEngineStep& step)
{
    // Both bounds belong to the range, so "0...2" covers an operand, its operator and the next
    // operand.
    std::string text = step.action().debugDescription() + " " + std::to_string(step.range().lowerBound)
        + "..." + std::to_string(step.range().upperBound) + " " + valueNotation(step.result());
    // The part after "=" appears only when the fraction could be reduced: 3/12 reads "(|3|12) =
    // 1/4 by 3", while 1/4 ends after the raw result.
    if (step.simplifiedResult())
        text += " = " + parts(step.simplifiedResult()->result()) + " by "
            + step.simplifiedResult()->factor().description();
    return text;
}

// An empty steps list is an expectation too: the engine must then give the result without
// recording anything.
struct SolveCase {
    const char* name;
    const char* equation;
    const char* result;
    std::vector<std::string> steps;
};

TEST(FractionEngineTest, SolvesByPrecedenceRecordingEveryStep)
{
    // In "(|1|2) ÷ (|1|4) × 2" the division gives 4/2, reduced to 2/1 by 2, the product is 4/1,
    // and a last step turns that into 4. Sums use the product of the denominators, so 1/2 + 3/4 is
    // first 10/8. A missing operand is reported with the range from the operator's left neighbour
    // to the operator itself, which is why an operator at position 0 gives -1...0.
    const SolveCase cases[] = {
        { "multiplication first", "(|1|2) + (|1|3) × (|3|4)", "(|3|4)",
            { "× 2...4 (|3|12) = 1/4 by 3", "+ 0...2 (|6|8) = 3/4 by 2" } },
        { "a single improper operand is made mixed", "(|7|4)", "(1|3|4)",
            { "RECTIFY IMPROPER FRACTION 0...0 (1|3|4)" } },
        { "a single proper operand", "(|3|4)", "(|3|4)", {} },
        { "a whole number needs no step", "5", "(5||)", {} },
        { "an improper sum ends mixed", "(|1|2) + (|3|4)", "(1|1|4)",
            { "+ 0...2 (|10|8) = 5/4 by 2", "RECTIFY IMPROPER FRACTION 0...0 (1|1|4)" } },
        { "one level strictly left to right", "(|1|2) ÷ (|1|4) × 2", "(4||)",
            { "÷ 0...2 (|4|2) = 2/1 by 2", "× 0...2 (|4|1)", "RECTIFY IMPROPER FRACTION 0...0 (4||)" } },
        { "subtraction below zero keeps the sign", "(|1|2) − (|3|4)", "-(|1|4)",
            { "− 0...2 -(|2|8) = -1/4 by 2" } },
        { "mixed operands", "(2|1|3) × (|3|4)", "(1|3|4)",
            { "× 0...2 (|21|12) = 7/4 by 3", "RECTIFY IMPROPER FRACTION 0...0 (1|3|4)" } },
        { "a whole result without remainder", "(|1|4) + (|3|4)", "(1||)",
            { "+ 0...2 (|4|4) = 1/1 by 4", "RECTIFY IMPROPER FRACTION 0...0 (1||)" } },
        { "a zero result", "(|1|2) − (|1|2)", "(0||)",
            { "− 0...2 (|0|2) = 0/1 by 2", "RECTIFY IMPROPER FRACTION 0...0 (0||)" } },
        { "an equation ending in an operator", "(|1|2) +", "(NaN||)",
            { "ERROR Missing operand on the left or right 0...1 (NaN||)" } },
        { "an operator first: the range starts at -1", "× (|1|2)", "(NaN||)",
            { "ERROR Missing operand on the left or right -1...0 (NaN||)" } },
        { "the error ends the solve after earlier steps", "(|1|2) × (|1|2) + ×", "(NaN||)",
            { "× 0...2 (|1|4)", "ERROR Missing operand on the left or right 1...2 (NaN||)" } },
        { "two operands in a row", "(|1|2) (|1|3)", "(NaN||)",
            { "ERROR Processed equation has to many components 0...1 (NaN||)" } },
        { "one item that is not an operand", "E", "(NaN||)",
            { "ERROR Last component should be an operand: FractionError: E 0...0 (NaN||)" } },
        { "division by zero is no error step", "(|1|2) ÷ (0||)", "(NaN||)", { "÷ 0...2 (NaN||)" } },
        { "not-a-number runs through later steps", "(|1|2) ÷ (0||) + (|1|3)", "(NaN||)",
            { "÷ 0...2 (NaN||)", "+ 0...2 (NaN||)" } },
        { "an empty equation", "", "(NaN||)", {} },
    };
    // One engine solves all the cases in turn, so anything it kept from one solve would show up in
    // the next.
    FractionEngine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The local variable hides the helper of the same name, even in its own initializer, so
        // the helper has to be qualified.
        auto equation = FractionTesting::equation(c.equation);
        FractionEngineResult result = engine.solve(*equation);
        EXPECT_EQ(valueNotation(result.result()), c.result);
        std::vector<std::string> steps;
        for (const auto& step : result.steps())
            steps.push_back(summary(step));
        // Compares the whole list, so a missing, extra or reordered step fails. The loop after it
        // adds one to the position instead of taking one from the size, which would wrap around
        // for the cases without steps.
        EXPECT_EQ(steps, c.steps);
        // At most one error step, and only last.
        for (std::size_t position = 0; position + 1 < result.steps().size(); ++position)
            EXPECT_FALSE(result.steps()[position].isError());
        // The equation itself is never changed.
        EXPECT_EQ(notation(*equation), notation(*FractionTesting::equation(c.equation)));
    }
}

TEST(FractionEngineTest, EachStepRecordsTheListAsItStoodBeforeIt)
{
    auto result = FractionEngine().solve(*equation("1 × 2 × 3"));
    // The checks below index into the steps, so a wrong count has to end the test here.
    ASSERT_EQ(result.steps().size(), 3u);
    EXPECT_EQ(itemsNotation(result.steps()[0].input()), "(1||) × (2||) × (3||)");
    EXPECT_EQ(itemsNotation(result.steps()[0].performedOn()), "(1||) × (2||)");
    // The product 2/1 goes on as it is. It isn't turned into a whole number between steps; that
    // happens once, at the end, when 6/1 becomes 6.
    EXPECT_EQ(itemsNotation(result.steps()[1].input()), "(|2|1) × (3||)");
    EXPECT_EQ(itemsNotation(result.steps()[1].performedOn()), "(|2|1) × (3||)");
    EXPECT_EQ(summary(result.steps()[2]), "RECTIFY IMPROPER FRACTION 0...0 (6||)");
    EXPECT_EQ(itemsNotation(result.steps()[2].input()), "(|6|1)");
    EXPECT_EQ(valueNotation(result.result()), "(6||)");
}

// Steps share their lists; each still reads as the whole list the restarting scan of the rules
// would have had before it, on long equations too, and the operator it performed is the first one
// of its level in that list.
TEST(FractionEngineTest, EveryStepsInputIsTheListTheRestartingScanHadBeforeIt)
{
    // The fixed seed makes a build draw the same equations on every run, so a failure can be
    // repeated.
    std::mt19937 random(11);
    const char* signs[] = { "+", "−", "×", "÷" };
    // The fixed equations cover solves that end in an error: an operator without a right operand
    // after a finished product, an operator in first place, and two operands left side by side
    // after the sum.
    std::vector<std::string> equations { "(|1|2) × (|1|2) + ×", "× (|1|2)", "(|1|2) + (|1|3) (|1|4)" };
    // The length counts operands, so 300 gives a list of 599 items, which loses two with each
    // operation.
    for (int length : { 2, 5, 40, 300 }) {
        std::string text = "(|1|2)";
        // Numerators and denominators are at least 1, so no operand is zero. Division comes before
        // subtraction, so a divisor is always one of these operands and never a difference that
        // came out as zero.
        for (int index = 1; index < length; ++index)
            text += std::string(" ") + signs[random() % 4] + " (" + std::to_string(random() % 3) + "|"
                + std::to_string(1 + random() % 5) + "|" + std::to_string(1 + random() % 6) + ")";
        equations.push_back(text);
    }
    for (const auto& text : equations) {
        // The trace is cut because the longest equations would fill the screen with text.
        SCOPED_TRACE(text.substr(0, 80));
        auto equation = FractionTesting::equation(text);
        auto result = FractionEngine().solve(*equation);
        // The list as the rules keep it: copied, and changed in place after each step.
        std::vector<std::string> list;
        // Builds a step just to read back its input as value copies, the form in which the real
        // steps show their items. The range and the message play no part here.
        for (const auto& item : FractionEngineStep(equation->components(), { 0, 0 }, "").input())
            list.push_back(itemNotation(item));
        for (const auto& step : result.steps()) {
            std::string expected;
            for (const auto& item : list)
                expected += (expected.empty() ? "" : " ") + item;
            ASSERT_EQ(itemsNotation(step.input()), expected);
            // Checks the count on its own as well, since inputCount() is a separate call that has
            // to agree with the list from input().
            ASSERT_EQ(step.inputCount(), list.size());
            // An error puts nothing back into the list and is the last step. Leaving here also
            // keeps a lower bound of -1 away from the unsigned cast below.
            if (step.isError())
                break;
            auto first = static_cast<std::size_t>(step.range().lowerBound);
            auto replacement = valueNotation(step.result());
            // The simplified operand, not the raw one, is what goes on into the next step's list.
            if (step.simplifiedResult())
                replacement = valueNotation(step.simplifiedResult()->fractionOperand());
            // Making a fraction mixed concerns one item, so only its text changes. An operation
            // covers three items, which have to become one.
            if (step.action() != FractionEngineStepAction::rectifyImproperFraction()) {
                bool multiplyDivide = list[first + 1] == "×" || list[first + 1] == "÷";
                // Rebuilds the left-to-right rule: the operator sits at first + 1, so positions 0
                // to first must hold no operator of its level. In "a + b × c" the product has
                // first = 2, and the + at position 1 is allowed because it belongs to the other
                // level.
                for (std::size_t position = 0; position <= first; ++position) {
                    const auto& item = list[position];
                    bool sameLevel
                        = multiplyDivide ? (item == "×" || item == "÷") : (item == "+" || item == "−");
                    ASSERT_FALSE(sameLevel) << "an earlier operator of the level at " << position;
                }
                // Removes the operator and the right operand, positions first + 1 and first + 2,
                // as the end of an erase isn't included. The left operand's place stays and is
                // overwritten with the result below.
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                    list.begin() + static_cast<std::ptrdiff_t>(first) + 3);
            }
            list[first] = replacement;
        }
    }
}

// The items stay editable and are changed only after solving. If steps or results shared them, the
// first step would read as a product with a 9 and a negative operand instead of 7/4 + 3/4, which
// is 40/16, or 2 1/2.
TEST(FractionEngineTest, StepsAndResultKeepTheirOwnCopiesOfEditedItems)
{
    auto seven = mutableOperand("", "7", "4");
    auto three = mutableOperand("", "3", "4");
    auto plus = std::make_shared<Abacor::FractionOperator>(FractionOperatorInput::add);
    auto equation = FractionEquation::create({ seven, plus, three });
    auto result = FractionEngine().solve(*equation);
    // A proper operand on its own needs no step, so here the result comes straight from the
    // equation's item and must still be a fixed value.
    auto single = FractionEngine().solve(*FractionEquation::create({ mutableOperand("", "1", "2") }));

    seven->setNumeratorDigits(digits("9"));
    three->setIsNegative(true);
    plus->setOperatorInput(FractionOperatorInput::multiply);

    ASSERT_EQ(result.steps().size(), 2u);
    EXPECT_EQ(itemsNotation(result.steps()[0].input()), "(|7|4) + (|3|4)");
    EXPECT_EQ(valueNotation(result.result()), "(2|1|2)");
    EXPECT_EQ(valueNotation(single.result()), "(|1|2)");
}

TEST(FractionEngineTest, RangesOutsideTheInputTakeOnlyItsPositions)
{
    // Three items, so the valid positions are 0 to 2. The range -1 to 0 keeps only position 0, 2
    // to 5 keeps only position 2, and ranges wholly outside give an empty list instead of failing.
    auto input = components("(|1|2) + (|1|3)");
    EXPECT_EQ(itemsNotation(FractionEngineStep(input, { -1, 0 }, "m").performedOn()), "(|1|2)");
    EXPECT_EQ(itemsNotation(FractionEngineStep(input, { 2, 5 }, "m").performedOn()), "(|1|3)");
    EXPECT_EQ(itemsNotation(FractionEngineStep(input, { 4, 6 }, "m").performedOn()), "");
    EXPECT_EQ(itemsNotation(FractionEngineStep(input, { -3, -1 }, "m").performedOn()), "");
    EXPECT_TRUE(FractionEngineStep(input, { 0, 0 }, "m").isError());
}

TEST(FractionEngineTest, StepConstructorsCopyTheirInput)
{
    auto input = components("[|1|2] + (|1|3)");
    // The constructor that takes a message makes an error step: it fills in the error action and a
    // not-a-number result by itself and has no simplified result. The editable first operand is
    // copied as a fixed value.
    FractionEngineStep error(input, { 0, 2 }, "oops");
    EXPECT_EQ(error.action(), FractionEngineStepAction::error("oops"));
    EXPECT_TRUE(error.result().isNotANumber());
    EXPECT_FALSE(error.simplifiedResult());
    EXPECT_EQ(itemsNotation(error.input()), "(|1|2) + (|1|3)");

    auto editable = mutableOperand("", "5", "6");
    FractionEngineStep step(input, { 0, 2 },
        FractionEngineStepAction::operatorAction(FractionOperatorInput::add), *editable, std::nullopt);
    // Edits the operand after the step was built. The step must go on showing 5/6, so it can't
    // have kept a link to the caller's object.
    editable->setNumeratorDigits(digits("1"));
    EXPECT_EQ(valueNotation(step.result()), "(|5|6)");
    EXPECT_FALSE(step.isError());
}

TEST(FractionEngineTest, ActionTexts)
{
    EXPECT_EQ(FractionEngineStepAction::operatorAction(FractionOperatorInput::add).debugDescription(), "+");
    // The expected sign is the typographic minus, not the keyboard hyphen. The expected step texts
    // and the sign checks in the random test depend on the same character.
    EXPECT_EQ(
        FractionEngineStepAction::operatorAction(FractionOperatorInput::subtract).debugDescription(), "−");
    EXPECT_EQ(
        FractionEngineStepAction::operatorAction(FractionOperatorInput::multiply).debugDescription(), "×");
    EXPECT_EQ(
        FractionEngineStepAction::operatorAction(FractionOperatorInput::divide).debugDescription(), "÷");
    EXPECT_EQ(FractionEngineStepAction::error("Boom").debugDescription(), "ERROR Boom");
    EXPECT_EQ(
        FractionEngineStepAction::rectifyImproperFraction().debugDescription(), "RECTIFY IMPROPER FRACTION");
}

// The debug text is compared character by character, so a change to its wording, spacing or line
// breaks has to be made here as well.
TEST(FractionEngineTest, GoldenDebugTextOfOneStep)
{
    auto result = FractionEngine().solve(*equation("(|1|2) + (|1|3) × (|3|4)"));
    ASSERT_EQ(result.steps().size(), 2u);
    EXPECT_EQ(result.steps()[0].debugDescription(),
        "----------------------------\n"
        "Step: ×\n"
        "components in: [FractionOperand: (1/2), FractionOperator: +, FractionOperand: (1/3), "
        "FractionOperator: ×, FractionOperand: (3/4)]\n"
        "Performed on: [FractionOperand: (1/3), FractionOperator: ×, FractionOperand: (3/4)]\n"
        "Result: FractionOperand: (3/12)\n"
        "Simplied Result Simplification factor 3\n"
        "Result: Fraction: numerator: 1, denominator: 4\n"
        "----------------------------");

    // The range is -1...0, yet "Performed on" lists only the operator, because positions outside
    // the list are left out. An error step has no simplified result, so that part of the text is
    // missing.
    auto failed = FractionEngine().solve(*equation("× (|1|2)"));
    ASSERT_EQ(failed.steps().size(), 1u);
    EXPECT_EQ(failed.steps()[0].debugDescription(),
        "----------------------------\n"
        "Step: ERROR Missing operand on the left or right\n"
        "components in: [FractionOperator: ×, FractionOperand: (1/2)]\n"
        "Performed on: [FractionOperator: ×]\n"
        "Result: FractionOperand: NaN\n"
        "----------------------------");
}

TEST(FractionEngineResultTest, CodesOnlyTheResult)
{
    auto result = FractionEngine().solve(*equation("(|1|2) + (|3|4)"));
    // Makes sure there are steps before encoding; otherwise the empty list after decoding would
    // prove nothing.
    ASSERT_FALSE(result.steps().empty());
    auto data = Foundation::JSONEncoder().encode(result);
    auto document = nlohmann::json::parse(Foundation::stringView(data));
    // A single key in the document shows that the steps aren't written, so a decoded result has
    // the value but not the way to it.
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document["result"]["isNegative"], false);
    EXPECT_TRUE(document["result"].contains("integer"));

    auto back = Foundation::JSONDecoder().decode<FractionEngineResult>(data);
    EXPECT_EQ(valueNotation(back.result()), "(1|1|4)");
    EXPECT_TRUE(back.steps().empty());

    // The same round trip through a property list, to show that the coding doesn't depend on JSON.
    auto list = Foundation::PropertyListEncoder().encode(result);
    EXPECT_EQ(valueNotation(Foundation::PropertyListDecoder().decode<FractionEngineResult>(list).result()),
        "(1|1|4)");

    // In turn: a missing key, a null, a number where an object belongs, and an operand whose own
    // field is null. Each must raise the decoding error itself; any other exception type fails the
    // check.
    for (const char* text :
        { "{}", R"({"result": null})", R"({"result": 3})", R"({"result": {"integer": null}})" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Foundation::JSONDecoder().decode<FractionEngineResult>(Foundation::dataFromString(text)),
            Foundation::DecodingError);
    }
}

} // namespace
