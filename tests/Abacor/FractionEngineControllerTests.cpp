/*
 * Checks the fraction controller through key presses, pastes and cursor moves, and through the
 * notices it sends its listeners. A string of keys or a direct call changes the controller; take()
 * then hands over the notices gathered since the last take() and empties the record, so tests drop
 * the notices of their setup before the step they check. Equations are compared as text in the
 * slots integer|numerator|denominator, where square brackets mark an editable operand and
 * parentheses a fixed value. The fixture puts one listener in all three tables, while the last
 * tests build their own controllers and listeners.
 */
#include "FractionAbacor/Controller/FractionEngineController.h"
#include "FractionControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::ClearMode;
using Abacor::FractionEngineController;
using Abacor::FractionOperatorInput;
using Index = Abacor::FractionEquationComposerIndex;
using Strings = std::vector<std::string>;

// Returns an optional so that the position can go straight into set() and setIndex() and be
// compared with index(), which is empty when there is no cursor. The number isn't checked here, so
// tests can also ask for -1 or a position past the end.
std::optional<Index> indexAt(std::int64_t itemIndex)
{
    return Index(itemIndex);
}

class FractionEngineControllerTest : public testing::Test {
protected:
    // The same listener goes into the result, input and view tables, so a single record shows the
    // order across all three kinds of notice. Separate listeners would lose that order.
    void SetUp() override
    {
        controller->addResultDelegate(listener);
        controller->addInputDelegate(listener);
        controller->addEquationViewDelegate(listener);
    }

    std::string equationNotation() const { return notation(*controller->currentEquation()); }
    // The word "none" lets a missing result be compared as text without dereferencing an empty
    // one.
    std::string lastResult() const
    {
        return controller->lastResult() ? resultNotation(*controller->lastResult()) : std::string("none");
    }

    std::shared_ptr<FractionEngineController> controller = FractionEngineController::create();
    // The controller doesn't keep its listeners alive, so the fixture has to own this one for as
    // long as the test runs.
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

// Having no cursor leaves index() empty, which counts neither as edit mode nor as out of bounds.
// The equation object exists from the start and is merely empty, so currentEquation() can be
// dereferenced at once.
TEST_F(FractionEngineControllerTest, ANewController)
{
    EXPECT_EQ(controller->clearMode(), ClearMode::allClear);
    EXPECT_FALSE(controller->index());
    EXPECT_FALSE(controller->selectedOperatorInput());
    EXPECT_FALSE(controller->lastResult());
    EXPECT_FALSE(controller->lastValidationResult());
    EXPECT_FALSE(controller->isEquationFinished());
    EXPECT_FALSE(controller->isInEditMode());
    EXPECT_FALSE(controller->isIndexOutOfBounds());
    EXPECT_FALSE(controller->operandPartLimit());
    EXPECT_EQ(controller->selectedEquationItem(), nullptr);
    EXPECT_TRUE(controller->currentEquation()->isEmpty());
}

TEST_F(FractionEngineControllerTest, KeysBuildTheEquationWithTheirNotices)
{
    keys(*controller, "n1");
    EXPECT_EQ(listener->take(), (Strings { "clear AC->C", "equation [|1|]" }));
    // The numerator digit already moved the mode from AC to C, so this digit changes only the
    // equation and sends no clear notice.
    keys(*controller, "d2");
    EXPECT_EQ(listener->take(), (Strings { "equation [|1|2]" }));
    keys(*controller, "+");
    EXPECT_EQ(listener->take(), (Strings { "clear C->AC", "operator nil->+", "equation [|1|2] +" }));
    // A second operator in a row replaces the first instead of being appended. The mode is AC
    // since the +, so only the operator and the equation are announced.
    keys(*controller, "×");
    EXPECT_EQ(listener->take(), (Strings { "operator +->×", "equation [|1|2] ×" }));
    EXPECT_EQ(controller->selectedOperatorInput(), FractionOperatorInput::multiply);
    // A refused key changes nothing and says nothing.
    keys(*controller, "bn");
    EXPECT_EQ(listener->take(), Strings {});
}

TEST_F(FractionEngineControllerTest, AKeyThatMovesTheCursorAnnouncesInOrderWithTheEquationLast)
{
    // With the cursor on the + the mode is AC and the selected operator is add. The key below
    // removes that +, so the cursor falls back to the operand at 0, and clear mode, operator and
    // index all change in one step.
    controller->set(equation("1 +"), indexAt(1));
    EXPECT_EQ(controller->clearMode(), ClearMode::allClear);
    EXPECT_EQ(controller->selectedOperatorInput(), FractionOperatorInput::add);
    listener->take();

    // Calls perform() directly because its return value is checked too: it must report the action
    // and the same new index that the controller then holds.
    auto result = controller->perform(keyInput("bi"));
    EXPECT_TRUE(result.performedAction);
    EXPECT_EQ(result.newIndex, indexAt(0));
    EXPECT_EQ(listener->take(), (Strings { "clear AC->C", "operator +->nil", "index 1->0", "equation 1" }));
    EXPECT_EQ(controller->index(), indexAt(0));
}

TEST_F(FractionEngineControllerTest, SolvingAndThenGoingOnFromTheResult)
{
    keys(*controller, "n1 d2 + n1 d3");
    listener->take();
    keys(*controller, "=");
    // 1/2 + 1/3 is 5/6, already reduced and proper, so one step is enough. Solving leaves the
    // typed operands editable and sends no equation notice.
    EXPECT_EQ(listener->take(), (Strings { "clear C->AC", "solve (|5|6) steps 1" }));
    EXPECT_TRUE(controller->isEquationFinished());
    EXPECT_EQ(lastResult(), "(|5|6)");
    EXPECT_TRUE(controller->lastValidationResult() && controller->lastValidationResult()->isValid());
    EXPECT_EQ(equationNotation(), "[|1|2] + [|1|3]");

    struct Case {
        const char* key;
        const char* equation;
    };
    // What the first key after a result does: a digit starts a new equation, an operator goes on
    // from 5/6 as a fixed value, and the sign key turns 5/6 into an editable negative operand. The
    // last three leave the equation empty.
    const Case cases[] = {
        { "i7", "7" },
        { "+", "(|5|6) +" },
        { "±", "-[|5|6]" },
        { "ac", "" },
        { "c", "" },
        { "bi", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each pass needs its own solved equation, because the key pressed in the pass before has
        // dropped the result and reopened the equation.
        controller->set(equation("(|1|2) + (|1|3)"), std::nullopt);
        controller->solveEquation();
        // Without a result the key would simply edit the equation, and the checks below would mean
        // nothing. ASSERT leaves the whole test here, not just this pass.
        ASSERT_TRUE(controller->lastResult());
        listener->take();
        keys(*controller, c.key);
        EXPECT_EQ(equationNotation(), c.equation);
        EXPECT_FALSE(controller->lastResult());
        EXPECT_FALSE(controller->isEquationFinished());
        // Even a key the new equation refuses has replaced the old one: the view hears of it, last.
        Strings notices = listener->take();
        // Calling back() on an empty vector is undefined, so this has to stop the test before the
        // next check.
        ASSERT_FALSE(notices.empty());
        // For the cases that end empty, the expected notice is the word "equation" followed by
        // just the space.
        EXPECT_EQ(notices.back(), std::string("equation ") + c.equation);
        // Clear and operator notices may come before the equation notice, so only those starting
        // with "equation" are counted. Exactly one is allowed, even though the key both replaces
        // the equation and may edit the new one.
        EXPECT_EQ(std::count_if(notices.begin(), notices.end(),
                      [](const std::string& notice) { return notice.starts_with("equation"); }),
            1);
    }
}

TEST_F(FractionEngineControllerTest, EqualsRepairsAnOpenEndAndKeepsTheRepairedEquation)
{
    // The open end is filled with a copy of the first operand, so this solves 1/2 + 1/2. The two
    // steps are the addition, 4/4 reduced to 1/1, and the change of 1/1 into the whole number 1.
    keys(*controller, "n1 d2 + =");
    EXPECT_EQ(equationNotation(), "[|1|2] + (|1|2)");
    EXPECT_EQ(lastResult(), "(1||)");
    // The record still holds the notices from typing, so only the last one is compared.
    Strings notices = listener->take();
    EXPECT_EQ(notices.back(), "solve (1||) steps 2");
}

TEST_F(FractionEngineControllerTest, RepeatedEqualsAppliesTheLastOperationAgain)
{
    keys(*controller, "n1 d2 + n1 d3 =");
    EXPECT_EQ(lastResult(), "(|5|6)");
    listener->take();
    // The result becomes the left operand, while the operator and the right operand stay. So this
    // solves 5/6 + 1/3 = 21/18 = 7/6, shown as 1 1/6, and the next equals solves 7/6 + 1/3 = 27/18
    // = 3/2, shown as 1 1/2. Each takes an addition and a step that makes the result mixed.
    keys(*controller, "=");
    EXPECT_EQ(lastResult(), "(1|1|6)");
    EXPECT_EQ(equationNotation(), "(|5|6) + [|1|3]");
    // No equation-changed notice for the replaced equation; nothing else changed either.
    EXPECT_EQ(listener->take(), (Strings { "solve (1|1|6) steps 2" }));
    keys(*controller, "=");
    EXPECT_EQ(lastResult(), "(1|1|2)");
    EXPECT_EQ(equationNotation(), "(1|1|6) + [|1|3]");
    ASSERT_TRUE(controller->lastResult());
    EXPECT_EQ(controller->lastResult()->steps().size(), 2u);
}

TEST_F(FractionEngineControllerTest, EqualsOnASingleOperandSolvesOnce)
{
    keys(*controller, "n7 d4 =");
    EXPECT_EQ(lastResult(), "(1|3|4)");
    listener->take();
    // With a single operand there is no operation to repeat, so further equals keys keep the
    // result and don't even send another solve notice.
    keys(*controller, "= =");
    EXPECT_EQ(lastResult(), "(1|3|4)");
    EXPECT_EQ(listener->take(), Strings {});
}

// The finished flag is set although nothing was solved or validated, so isEquationFinished() alone
// doesn't mean that there is a result.
TEST_F(FractionEngineControllerTest, EqualsOnAnEmptyEquationOnlyFinishesIt)
{
    keys(*controller, "=");
    EXPECT_TRUE(controller->isEquationFinished());
    EXPECT_FALSE(controller->lastResult());
    EXPECT_FALSE(controller->lastValidationResult());
    EXPECT_EQ(listener->take(), Strings {});
}

TEST_F(FractionEngineControllerTest, AFailedValidationSendsOnlyItsNoticesAndKeepsTheCursor)
{
    // The first operand has a numerator but no denominator, which is the one error counted in
    // "fail 1".
    controller->set(equation("[|1|] + [|1|2]"), indexAt(0));
    EXPECT_EQ(controller->clearMode(), ClearMode::clear);
    listener->take();
    keys(*controller, "=");
    // Here the failure comes before the clear notice, whereas a successful solve announces the
    // clear mode first. There is no index notice because the cursor stays on the faulty operand.
    EXPECT_EQ(listener->take(), (Strings { "fail 1", "clear C->AC" }));
    EXPECT_EQ(controller->index(), indexAt(0));
    EXPECT_TRUE(controller->isEquationFinished());
    EXPECT_FALSE(controller->lastResult());
    ASSERT_TRUE(controller->lastValidationResult());
    EXPECT_TRUE(controller->lastValidationResult()->hasErrors());
    EXPECT_EQ(controller->lastValidationResult()->equation(), controller->currentEquation());
}

TEST_F(FractionEngineControllerTest, SolvingFromTheCursorEndsTheEditMode)
{
    controller->set(equation("(|1|2) × (|1|2)"), indexAt(1));
    listener->take();
    keys(*controller, "=");
    // Operator and cursor are given up before the result is announced. A cursor on an operator
    // already means AC, so no clear notice appears.
    EXPECT_EQ(listener->take(), (Strings { "operator ×->nil", "index 1->nil", "solve (|1|4) steps 1" }));
    EXPECT_FALSE(controller->isInEditMode());
}

// A zero divisor passes validation: the listener hears a solve notice, not a failure. Not-a-number
// then stands as the result after the single division step.
TEST_F(FractionEngineControllerTest, DivisionByZeroIsANotANumberResult)
{
    controller->set(equation("(|1|2) ÷ (0||)"), std::nullopt);
    listener->take();
    keys(*controller, "=");
    EXPECT_EQ(listener->take(), (Strings { "solve (NaN||) steps 1" }));
    EXPECT_EQ(lastResult(), "(NaN||)");
}

TEST_F(FractionEngineControllerTest, TheIndexIsAnnouncedOnlyWhenItChanges)
{
    controller->set(equation("1 + 2"), std::nullopt);
    listener->take();
    controller->setIndex(std::nullopt);
    EXPECT_EQ(listener->take(), Strings {});
    // Both the end of the equation and position 2 are on the operand 2, so the clear mode stays C
    // and only the index is announced.
    controller->setIndex(indexAt(2));
    EXPECT_EQ(listener->take(), (Strings { "index nil->2" }));
    controller->setIndex(indexAt(2));
    EXPECT_EQ(listener->take(), Strings {});
    controller->setIndex(indexAt(1));
    EXPECT_EQ(listener->take(), (Strings { "clear C->AC", "operator nil->+", "index 2->1" }));
    EXPECT_EQ(controller->selectedEquationItem(), controller->currentEquation()->components()[1]);
    // The equation has positions 0 to 2, so 3 is the first one past the end. The controller
    // accepts such a cursor and reports it, with no selected item.
    controller->setIndex(indexAt(3));
    EXPECT_TRUE(controller->isIndexOutOfBounds());
    EXPECT_EQ(controller->selectedEquationItem(), nullptr);
    // A cursor before the first item still counts as edit mode, but unlike position 3 it isn't
    // reported as out of bounds.
    controller->setIndex(indexAt(-1));
    EXPECT_TRUE(controller->isInEditMode());
    EXPECT_FALSE(controller->isIndexOutOfBounds());
}

TEST_F(FractionEngineControllerTest, SetReplacesEquationAndCursorAndDropsTheResult)
{
    keys(*controller, "n1 d2 + n1 d3 =");
    listener->take();
    controller->set(equation("(|1|4) × (|1|2)"), indexAt(1));
    // A finished equation selects no operator.
    EXPECT_EQ(listener->take(), (Strings { "index nil->1", "equation (|1|4) × (|1|2)" }));
    EXPECT_FALSE(controller->lastResult());
    EXPECT_TRUE(controller->isEquationFinished());
    // The next equals solves the new equation rather than repeating the old operation.
    keys(*controller, "=");
    // 1/4 × 1/2 is 1/8. Repeating the old operation would have added 1/3 instead.
    EXPECT_EQ(lastResult(), "(|1|8)");

    // Pasting an equation replaces the whole equation, where pasting an operand or a number fills
    // a single place in it.
    controller->paste(equation("(|1|3)"));
    EXPECT_FALSE(controller->lastResult());
    EXPECT_EQ(equationNotation(), "(|1|3)");
}

TEST_F(FractionEngineControllerTest, PastedNumbersBecomeReducedMixedOperands)
{
    struct Case {
        const char* number;
        const char* equation;
    };
    // A decimal becomes a fraction in lowest terms with the whole part split off, so -2.5 gives 2
    // 1/2 with the sign in front. A long decimal is matched to a simple fraction: 0.333333 gives
    // 1/3, not 333333/1000000.
    const Case cases[] = {
        { "0.75", "(|3|4)" },
        { "1.5", "(1|1|2)" },
        { "-2.5", "-(2|1|2)" },
        { "3", "(3||)" },
        { "0.333333", "(|1|3)" },
        { "0", "(0||)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Empties the equation so that each number lands in a fresh one and doesn't depend on the
        // case before.
        controller->set(equation(""), std::nullopt);
        EXPECT_TRUE(controller->paste(dec(c.number)));
        EXPECT_EQ(equationNotation(), c.equation);
    }
    listener->take();
    // Not-a-number is refused: the equation keeps the 0 pasted by the last case, and no notice
    // goes out.
    EXPECT_FALSE(controller->paste(Foundation::DecimalNumber::notANumber()));
    EXPECT_EQ(equationNotation(), "(0||)");
    EXPECT_EQ(listener->take(), Strings {});
}

TEST_F(FractionEngineControllerTest, PastingAnOperand)
{
    controller->set(equation("1 +"), std::nullopt);
    listener->take();
    // With no cursor the operand goes to the open end after the +. That completes the equation, so
    // the next paste has no open end and replaces the last operand instead.
    EXPECT_TRUE(controller->paste(operand(none, "1", "2")));
    EXPECT_EQ(listener->take(), (Strings { "clear AC->C", "operator +->nil", "equation 1 + (|1|2)" }));
    EXPECT_TRUE(controller->paste(operand("2", none, none)));
    EXPECT_EQ(equationNotation(), "1 + (2||)");

    controller->setIndex(indexAt(0));
    listener->take();
    // With a cursor, the operand at that place is replaced. The pasted operand was editable and
    // stays so, hence 4 and not (4||).
    EXPECT_TRUE(controller->paste(*mutableOperand("4", "", "")));
    EXPECT_EQ(listener->take(), (Strings { "equation 4 + (2||)" }));
    // Position 1 holds the +, which an operand can't replace, so the paste returns false and
    // changes nothing.
    controller->setIndex(indexAt(1));
    listener->take();
    EXPECT_FALSE(controller->paste(operand("5", none, none)));
    EXPECT_EQ(listener->take(), Strings {});
    EXPECT_EQ(equationNotation(), "4 + (2||)");
}

TEST_F(FractionEngineControllerTest, PastingAfterAResultStartsAgain)
{
    keys(*controller, "n1 d2 + n1 d3 =");
    listener->take();
    EXPECT_TRUE(controller->paste(operand("3", none, none)));
    EXPECT_EQ(equationNotation(), "(3||)");
    EXPECT_FALSE(controller->lastResult());
    // A paste does not reopen the equation.
    EXPECT_TRUE(controller->isEquationFinished());
    EXPECT_EQ(listener->take(), (Strings { "equation (3||)" }));

    // With a cursor that the new, empty equation does not have, nothing is pasted, but the old
    // equation is gone and the view is told.
    keys(*controller, "=");
    // The equals above gives a result again, and that is what makes the next paste start over.
    // Position 0 exists in (3||) but not in the empty equation that takes its place.
    controller->setIndex(indexAt(0));
    listener->take();
    EXPECT_FALSE(controller->paste(operand("4", none, none)));
    EXPECT_EQ(equationNotation(), "");
    EXPECT_EQ(listener->take(), (Strings { "equation " }));
}

TEST_F(FractionEngineControllerTest, WhereAnOperandCanBePasted)
{
    controller->set(equation("1 + 2"), std::nullopt);
    EXPECT_TRUE(controller->canPerformPaste(std::nullopt));
    EXPECT_TRUE(controller->canPerformPaste(indexAt(0)));
    EXPECT_FALSE(controller->canPerformPaste(indexAt(1)));
    EXPECT_TRUE(controller->canPerformPaste(indexAt(2)));
    EXPECT_FALSE(controller->canPerformPaste(indexAt(3)));
    EXPECT_FALSE(controller->canPerformPaste(indexAt(-1)));
    // Without an argument the controller's own cursor decides. It is empty here, which allows a
    // paste, and on the + two lines further down it doesn't.
    EXPECT_TRUE(controller->canPerformPaste());
    controller->setIndex(indexAt(1));
    EXPECT_FALSE(controller->canPerformPaste());
}

TEST_F(FractionEngineControllerTest, TheOperandPartLimitReachesTheComposerSilently)
{
    controller->setOperandPartLimit(2);
    EXPECT_EQ(controller->operandPartLimit(), 2);
    EXPECT_EQ(listener->take(), Strings {});
    // With a limit of two digits for an operand part, the third digit is refused and 12 stays.
    keys(*controller, "i1 i2 i3");
    EXPECT_EQ(equationNotation(), "12");
}

TEST(FractionEngineControllerListenerTest, ReleasedListenersAreSkippedAndOthersStillHear)
{
    auto controller = FractionEngineController::create();
    auto gone = std::make_shared<RecordingListener>();
    auto kept = std::make_shared<RecordingListener>();
    controller->addEquationViewDelegate(gone);
    controller->addEquationViewDelegate(kept);
    // Adding the same listener twice must not make it hear twice: one notice is expected below,
    // and one removal is enough to silence it.
    controller->addEquationViewDelegate(kept);
    // A weak pointer shows that the controller held no owning reference, since dropping the test's
    // own pointer must destroy the listener.
    std::weak_ptr<RecordingListener> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired());
    keys(*controller, "i1");
    EXPECT_EQ(kept->take(), (Strings { "equation 1" }));

    controller->removeEquationViewDelegate(kept);
    keys(*controller, "i2");
    EXPECT_EQ(kept->take(), Strings {});
}

TEST(FractionEngineControllerListenerTest, AListenerMayCallBackIntoTheController)
{
    auto controller = FractionEngineController::create();
    auto first = std::make_shared<RecordingListener>();
    auto late = std::make_shared<RecordingListener>();
    controller->addEquationViewDelegate(first);
    std::vector<std::string> seen;
    // The callback captures by reference and runs while keys() is still sending notices, so the
    // controller, the list and the late listener must all outlive the key presses.
    first->onNotice = [&](const std::string&) {
        // Reading the state and changing the tables from inside a notice must not deadlock; the
        // listener added to the table being walked hears from the next notice on.
        seen.push_back(notation(*controller->state().currentEquation()));
        controller->addEquationViewDelegate(late);
    };
    keys(*controller, "i1");
    EXPECT_EQ(seen, (Strings { "1" }));
    EXPECT_EQ(late->take(), Strings {});
    keys(*controller, "i2");
    EXPECT_EQ(late->take(), (Strings { "equation 12" }));
    // A removal, like an addition, takes effect from the next notice on. The late listener
    // therefore still hears 123, the notice during which it was removed, and nothing after it.
    first->onNotice = [&](const std::string&) { controller->removeEquationViewDelegate(late); };
    keys(*controller, "i3");
    EXPECT_EQ(late->take(), (Strings { "equation 123" }));
    keys(*controller, "i4");
    EXPECT_EQ(late->take(), Strings {});
}

TEST(FractionEngineControllerListenerTest, EachTableCallsOnlyItsOwnListeners)
{
    auto controller = FractionEngineController::create();
    auto results = std::make_shared<RecordingListener>();
    auto inputs = std::make_shared<RecordingListener>();
    auto views = std::make_shared<RecordingListener>();
    controller->addResultDelegate(results);
    controller->addInputDelegate(inputs);
    controller->addEquationViewDelegate(views);
    // Solves 1/2 + 1/2 after the open end is filled. Each listener gets only its share, and the
    // view isn't told of the filled-in operand: its last notice still ends in the +.
    keys(*controller, "n1 d2 + =");
    EXPECT_EQ(results->take(), (Strings { "solve (1||) steps 2" }));
    EXPECT_EQ(
        inputs->take(), (Strings { "clear AC->C", "clear C->AC", "operator nil->+", "operator +->nil" }));
    EXPECT_EQ(views->take(), (Strings { "equation [|1|]", "equation [|1|2]", "equation [|1|2] +" }));
}

} // namespace
