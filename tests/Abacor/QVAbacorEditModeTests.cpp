// Edit mode: the cursor inside the equation and the keys that act at it.
#include "EngineTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <span>
#include <tuple>

using namespace Abacor;
using EngineTesting::freshEngine;
using EngineTesting::press;
using EngineTesting::RecordingDelegate;

namespace {

// A host that leaves the cursor moves to the engine: it does not implement the edit arrows.
class CursorDelegate final : public RecordingDelegate {
public:
    bool abacorDidPressEditModeLeftArrow(QVAbacor&) override { return false; }
    bool abacorDidPressEditModeRightArrow(QVAbacor&) override { return false; }
    bool abacorDidChangeEditingIndex(QVAbacor&, const AbacorIndex& index) override
    {
        return record(
            "editingIndex " + std::to_string(index.itemIndex()) + "," + std::to_string(index.offset()));
    }
};

struct EditModeCase {
    const char* keys; // typed first, outside edit mode
    AbacorIndex at; // the cursor then
    const char* edit; // typed in edit mode
    const char* equation;
    AbacorIndex cursor;
};

class QVAbacorEditModeTests : public testing::Test {
protected:
    // Each case on a fresh engine: the equation and the cursor after the edit, still in edit mode.
    void expectEdits(std::span<const EditModeCase> cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + " at " + c.at.description() + ", then " + c.edit);
            std::tie(m_engine, m_delegate) = freshEngine<CursorDelegate>();
            editAt(c.keys, c.at.itemIndex(), c.at.offset());
            press(*m_engine, c.edit);
            EXPECT_EQ(equationText(), c.equation);
            EXPECT_EQ(cursor(), c.cursor) << cursor().description();
            EXPECT_TRUE(m_engine->isInEditMode());
        }
    }

    void SetUp() override { std::tie(m_engine, m_delegate) = freshEngine<CursorDelegate>(); }

    std::string equationText() const
    {
        return m_engine->engineState()->currentEquation()->getStringRepresentation(true);
    }
    // Types the keys, then puts the cursor at (item, offset) in edit mode.
    void editAt(std::string_view keys, std::int64_t item, std::int64_t offset)
    {
        press(*m_engine, keys);
        m_engine->activateEditMode();
        m_engine->setEditingIndex({ item, offset });
        m_delegate->clear();
    }
    AbacorIndex cursor() const { return m_engine->editingIndex(); }

    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<QVAbacor> m_engine;
    std::shared_ptr<CursorDelegate> m_delegate;
};

} // namespace

TEST_F(QVAbacorEditModeTests, TheCursorStartsAtTheEndAndEditModeOnlyWhenAsked)
{
    EXPECT_FALSE(m_engine->isInEditMode());
    EXPECT_EQ(m_engine->lastPossibleIndex(), AbacorIndex(0, 1)); // the initial "0"
    press(*m_engine, "12 + 34");
    EXPECT_EQ(m_engine->lastPossibleIndex(), AbacorIndex(2, 2));
    EXPECT_EQ(cursor(), AbacorIndex(2, 2));
    EXPECT_EQ(m_engine->cursorIndex(), 2);
    EXPECT_EQ(m_engine->selectedOperatorIndex(), m_engine->selectedEquationItemIndex());
    EXPECT_EQ(m_engine->selectedEquationItem()->equationDisplayText(), "34");

    m_engine->activateEditMode();
    EXPECT_TRUE(m_engine->isInEditMode());
    m_engine->setEditingIndex({ 0, 1 });
    m_engine->activateEditMode(); // already on: the cursor stays
    EXPECT_EQ(cursor(), AbacorIndex(0, 1));
    EXPECT_EQ(m_engine->selectedOperatorIndex(), 0);
    EXPECT_EQ(m_engine->selectedOperator()->equationDisplayText(), "12");

    // Off: the cursor reads as the end again, and the stored one comes back with edit mode.
    m_engine->setIsInEditMode(false);
    EXPECT_EQ(cursor(), AbacorIndex(2, 2));
    m_engine->setIsInEditMode(true);
    EXPECT_EQ(cursor(), AbacorIndex(0, 1));
    EXPECT_EQ(m_engine->equationItemAtIndex(5), nullptr);
    EXPECT_EQ(m_engine->maxOffsetForItemAtIndex(5), 0);
}

TEST_F(QVAbacorEditModeTests, CursorChangesAreTold)
{
    editAt("12 + 34", 2, 2);
    m_engine->setEditingIndex({ 2, 2 });
    EXPECT_TRUE(m_delegate->events.empty());
    m_engine->setEditingIndex({ 2, 1 });
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "editingIndex 2,1" }));
    m_delegate->clear();
    // Onto the operator: the value shown is the number before it.
    m_engine->setSelectedOperatorIndex(1);
    EXPECT_EQ(
        m_delegate->events, (std::vector<std::string> { "movedCursor", "editingIndex 1,1", "value 12" }));
    m_delegate->clear();
    m_engine->setSelectedOperatorIndex(1);
    EXPECT_TRUE(m_delegate->events.empty());
    m_engine->setSelectedEquationItemIndex(2);
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "editingIndex 2,1", "value 34" }));
    m_delegate->clear();
    m_engine->setCursorIndex(0);
    EXPECT_EQ(cursor(), AbacorIndex(2, 0));
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "editingIndex 2,0" }));
}

TEST_F(QVAbacorEditModeTests, ArrowsMoveCharacterByCharacterAndTakeBothFormsOfABoundary)
{
    press(*m_engine, "3 x 45");
    // "×" is one character of several bytes.
    const AbacorIndex leftward[] = { { 2, 1 }, { 2, 0 }, { 1, 1 }, { 1, 0 }, { 0, 1 }, { 0, 0 }, { 0, 0 } };
    for (const auto& expected : leftward) {
        press(*m_engine, "#64");
        EXPECT_EQ(cursor(), expected) << cursor().description();
    }
    EXPECT_TRUE(m_engine->isInEditMode());
    const AbacorIndex rightward[] = { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 2 } };
    for (const auto& expected : rightward) {
        press(*m_engine, "#65");
        EXPECT_EQ(cursor(), expected) << cursor().description();
    }
    EXPECT_EQ(equationText(), "3×45");
}

TEST_F(QVAbacorEditModeTests, ADelegateWithArrowCallbacksMovesTheCursorItself)
{
    auto host = std::make_shared<RecordingDelegate>();
    m_engine->setDelegate(host);
    press(*m_engine, "12 + 34 #64 #65 #64");
    EXPECT_FALSE(m_engine->isInEditMode());
    EXPECT_EQ(host->count("editLeft"), 2u);
    EXPECT_EQ(host->count("editRight"), 1u);
    EXPECT_EQ(host->count("editingIndex"), 0u);
    EXPECT_EQ(cursor(), AbacorIndex(2, 2));
}

TEST_F(QVAbacorEditModeTests, OperatorsAreInsertedReplacedOrRefusedAtTheCursor)
{
    const EditModeCase cases[] = {
        // Inside a number: it is split ("1,234" after "1,2" is after 12).
        { "1234", { 0, 3 }, "+", "12+34", { 1, 0 } },
        { "12.5", { 0, 1 }, "x", "1×2.5", { 1, 0 } },
        // Only that very item is split, not an equal one before it.
        { "12 + 12", { 2, 1 }, "-", "12+1-2", { 3, 0 } },
        // A percentage inside a number is followed by a multiplication.
        { "1234", { 0, 3 }, "%", "12%×34", { 2, 1 } },
        // At the end of a number; at its start or inside it a function of one operand is refused
        // (it would leave a number after it that takes no part), a percentage only at its start.
        { "12 + 3", { 2, 0 }, "sq", "12+3", { 2, 0 } },
        { "5", { 0, 0 }, "%", "5", { 0, 0 } },
        { "12", { 0, 1 }, "sq", "12", { 0, 1 } },
        { "pi", { 0, 0 }, "sqrt", "π", { 0, 0 } },
        { "12", { 0, 2 }, "sq", "12x²", { 1, 1 } },
        { "12", { 0, 0 }, "(", "(12", { 0, 1 } },
        // A binary operator cannot start an equation: a 0 goes in front.
        { "12", { 0, 0 }, "+", "0+12", { 0, 1 } },
        // At the start of an operator of the same kind: replaced.
        { "2 + 3", { 1, 0 }, "x", "2×3", { 1, 0 } },
        // Not next to a binary operator, not twice the same, not after a binary operator's end.
        { "2 + 3", { 0, 1 }, "x", "2+3", { 0, 1 } },
        { "2 + 3", { 2, 0 }, "x", "2+3", { 2, 0 } },
        { "2 + 3", { 1, 0 }, "+", "2+3", { 1, 0 } },
        { "2 + 3", { 1, 1 }, "x", "2+3", { 1, 1 } },
        // After a unary operator whose next item is binary: inserted after it.
        { "2 sq + 3", { 1, 2 }, "sqrt", "2x²√x+3", { 2, 1 } },
    };
    expectEdits(cases);
}

TEST_F(QVAbacorEditModeTests, AReplacedOperatorIsTold)
{
    editAt("2 + 3", 1, 0);
    press(*m_engine, "x");
    EXPECT_EQ(m_delegate->count("editOperator"), 1u);
}

TEST_F(QVAbacorEditModeTests, DigitsGoInAtTheCursorAndTheCursorStaysBeforeTheSameDigit)
{
    const EditModeCase cases[] = {
        { "12", { 0, 1 }, "5", "152", { 0, 2 } },
        { "12", { 0, 2 }, "5", "125", { 0, 3 } },
        // A grouping separator appears: the cursor jumps it.
        { "123", { 0, 3 }, "4", "1,234", { 0, 5 } },
        { "123", { 0, 1 }, "4", "1,423", { 0, 3 } },
        // After the separator of "1,234": the digit goes after the 1, the cursor stays before the 2.
        { "1234", { 0, 2 }, "5", "15,234", { 0, 3 } },
        { "1.5", { 0, 3 }, "7", "1.57", { 0, 4 } },
        { "15", { 0, 1 }, ".", "1.5", { 0, 2 } },
        // A negative number: the digit goes where the cursor is.
        { "12 neg", { 0, 3 }, "5", "-125", { 0, 4 } },
        { "12 neg", { 0, 2 }, "5", "-152", { 0, 3 } },
        { "12 neg", { 0, 1 }, "5", "-512", { 0, 2 } },
        { "123 neg", { 0, 4 }, "4", "-1,234", { 0, 6 } },
        { "12 neg", { 0, 0 }, "5", "-12", { 0, 0 } },
        // The sign change keeps the cursor on its digit.
        { "12 neg", { 0, 3 }, "neg", "12", { 0, 2 } },
        { "12", { 0, 1 }, "neg", "-12", { 0, 2 } },
        // On an operator: the digit starts the number after it.
        { "2 + 3", { 1, 1 }, "4", "2+43", { 2, 1 } },
    };
    expectEdits(cases);
}

TEST_F(QVAbacorEditModeTests, ADigitInANumberIsToldWithTheNumberBeforeAndAfter)
{
    editAt("12 neg", 0, 0);
    press(*m_engine, "5");
    EXPECT_EQ(m_delegate->count("editNumber"), 0u);
    m_engine->setCursorIndex(3);
    press(*m_engine, "5");
    EXPECT_EQ(m_delegate->count("editNumber"), 1u);
    EXPECT_EQ(m_delegate->count("digit 53"), 2u);
}

TEST_F(QVAbacorEditModeTests, ConstantsMultiplyTheNumberAtTheCursor)
{
    const EditModeCase cases[] = {
        { "12", { 0, 0 }, "pi", "π×12", { 2, 0 } },
        { "12", { 0, 2 }, "pi", "12×π", { 2, 1 } },
        { "12", { 0, 1 }, "e", "1×e×2", { 4, 0 } },
        { "2 + 3", { 2, 1 }, "pi", "2+3×π", { 4, 1 } },
        // Not on an operator.
        { "2 + 3", { 1, 1 }, "pi", "2+3", { 1, 1 } },
    };
    expectEdits(cases);
}

TEST_F(QVAbacorEditModeTests, EqualsSolvesTheEditedEquationAndStaysInEditMode)
{
    press(*m_engine, "2 + 3 =");
    EXPECT_EQ(equationText(), "2+3=5");
    press(*m_engine, "#64"); // reopens and enters edit mode, at the end of the 3
    EXPECT_TRUE(m_engine->isInEditMode());
    press(*m_engine, "#65 4");
    m_delegate->clear();
    press(*m_engine, "=");
    EXPECT_EQ(equationText(), "2+34=36");
    EXPECT_TRUE(m_engine->isInEditMode());
    EXPECT_EQ(m_delegate->count("editResult"), 1u);
    EXPECT_EQ(m_delegate->count("finished 2+34=36"), 1u);
    press(*m_engine, "=");
    EXPECT_EQ(equationText(), "2+34=36");
}

// Edits, then "=": the result is that of the equation shown (press checks it against the items
// typed afresh), whatever stands beside the cursor.
TEST_F(QVAbacorEditModeTests, EditsThenEqualsGiveTheResultOfWhatIsShown)
{
    const EditModeCase cases[] = {
        // A digit at the start of an operator goes to the number before it; after the operator, a
        // new number is multiplied with the "(" that follows.
        { "2 + ( 3", { 1, 0 }, "4 =", "24+(3)=27", { 0, 2 } },
        { "2 + ( 3", { 1, 1 }, "4 =", "2+4×(3)=14", { 2, 1 } },
        { "2 + ( 3", { 2, 0 }, "4 =", "2+4×(3)=14", { 2, 1 } },
        // After ")" a new number is multiplied; the sign key has nothing to change there.
        { "( 2 ) + 3", { 3, 0 }, "4 =", "(2)×4+3=11", { 4, 1 } },
        { "( 2 ) + 3", { 2, 1 }, "4 =", "(2)×4+3=11", { 4, 1 } },
        { "( 2 ) + 3", { 2, 1 }, ". 5 =", "(2)×0.5+3=4", { 4, 3 } },
        { "( 2 ) + 3", { 2, 1 }, "neg =", "(2)+3=5", { 2, 1 } },
        // So after a unary operator, which ends its operand as ")" does.
        { "5 sq + 3", { 1, 2 }, "4 =", "5x²×4+3=103", { 3, 1 } },
        // Beside a percentage a digit has no place.
        { "50 + 10 %", { 3, 1 }, "4 =", "50+10%=55", { 3, 1 } },
        // In front of a constant: a new number, multiplied.
        { "2 + pi", { 1, 1 }, "4 =", "2+4×π=14.566370614359172954", { 2, 1 } },
        { "pi + 3", { 1, 0 }, "4 =", "π×4+3=15.566370614359172954", { 2, 1 } },
        { "pi + 3", { 1, 0 }, "neg =", "-π+3=-0.1415926535897932385", { 0, 2 } },
        // Percentages follow the edited numbers and operators.
        { "50 + 10 %", { 0, 2 }, "0 =", "500+10%=550", { 0, 3 } },
        { "50 + 10 %", { 2, 2 }, "0 =", "50+100%=100", { 2, 3 } },
        { "50 + 10 %", { 1, 0 }, "- =", "50-10%=45", { 1, 0 } },
        { "50 + 10 %", { 1, 0 }, "x =", "50×10%=5", { 1, 0 } },
        { "50 x 10 %", { 1, 0 }, "+ =", "50+10%=55", { 1, 0 } },
        // A ")" in front of a number is refused.
        { "( 2 + 3", { 3, 0 }, ") =", "(2+3)=5", { 3, 0 } },
        { "( 2 + 34", { 3, 1 }, ") =", "(2+34)=36", { 4, 1 } },
        // The number M+ took gives way to a digit or a constant typed at it.
        { "2 + 5 m+", { 2, 1 }, "3 =", "2+3=5", { 2, 1 } },
        { "25 m+", { 0, 0 }, "3 =", "3=3", { 0, 1 } },
        { "5 m+", { 0, 1 }, "pi =", "π=3.1415926535897932385", { 0, 1 } },
    };
    expectEdits(cases);
}

// Leaving edit mode without "=" and typing on shows what the equation now holds, not its old
// result, which the equation keeps for a later "=" in edit mode.
TEST_F(QVAbacorEditModeTests, AReopenedEquationShowsItsCurrentValue)
{
    press(*m_engine, "2 + 3 = #64");
    m_engine->setIsInEditMode(false);
    press(*m_engine, "7");
    EXPECT_EQ(m_delegate->equation, "2+37");
    EXPECT_EQ(m_delegate->value, "37");
    ASSERT_TRUE(m_engine->engineState()->currentEquation()->result());
    EXPECT_EQ(m_engine->result(), nullptr);
    // M+ takes the value shown.
    press(*m_engine, "m+");
    EXPECT_EQ(m_engine->engineState()->memoryNumberInput()->number(), Foundation::DecimalNumber(37));
}

TEST_F(QVAbacorEditModeTests, EqualsInEditModeLeavesTheRepeatMemoryAlone)
{
    editAt("2 + 3", 2, 1);
    press(*m_engine, "=");
    EXPECT_EQ(equationText(), "2+3=5");
    EXPECT_FALSE(m_engine->repeatableLastEquation());
    m_engine->setIsInEditMode(false);
    press(*m_engine, "=");
    EXPECT_TRUE(m_engine->repeatableLastEquation());
}

TEST_F(QVAbacorEditModeTests, TheDigitPositionLeavesOutGroupingSeparators)
{
    editAt("1234567", 0, 7); // "1,234,567"
    EXPECT_EQ(m_engine->adjustedCursorPosition(), 5);
    m_engine->setCursorIndex(2);
    EXPECT_EQ(m_engine->adjustedCursorPosition(), 1);
    m_engine->setCursorIndex(0);
    EXPECT_EQ(m_engine->adjustedCursorPosition(), 0);
    m_engine->setCursorIndex(40);
    EXPECT_EQ(m_engine->adjustedCursorPosition(), 8);
    EXPECT_FALSE(m_engine->isCursorAtTheOperatorStart());
    m_engine->setCursorIndex(0);
    EXPECT_TRUE(m_engine->isCursorAtTheOperatorStart());
    m_engine->setCursorIndex(9);
    EXPECT_TRUE(m_engine->isCursorAtTheOperatorEnd());
}

TEST_F(QVAbacorEditModeTests, ANumberInScientificNotationCountsNoSeparatorsAndNoExponentMarker)
{
    // 24 digits: shown in scientific notation within the equation's 20 digits.
    m_engine->pasteNumberInput(QVCalculatorOperatorNumberInput::create(
                                   Foundation::DecimalNumber(std::string_view("123456789012345678901234"))),
        0);
    auto number
        = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(m_engine->selectedEquationItem());
    ASSERT_TRUE(number);
    ASSERT_TRUE(number->isScientificNotation());
    const std::string text = number->equationDisplayText();
    const auto length = static_cast<std::int64_t>(text.size());
    m_engine->activateEditMode();
    EXPECT_EQ(cursor(), AbacorIndex(0, length));
    // The exponent's "e" is no digit.
    EXPECT_EQ(m_engine->adjustedCursorPosition(), length - 1);
    m_engine->setCursorIndex(3);
    EXPECT_EQ(m_engine->adjustedCursorPosition(), 2);
    // A digit (within a wider budget) that adds a grouping separator to the number's full text moves
    // the cursor by one.
    m_engine->performOperatorType(QVCalculatorOperatorTypeDigitFive, 40);
    EXPECT_EQ(number->number(), Foundation::DecimalNumber(std::string_view("1253456789012345678901234")));
    EXPECT_EQ(cursor(), AbacorIndex(0, 4));
    EXPECT_EQ(m_delegate->count("editNumber"), 1u);
}

TEST_F(QVAbacorEditModeTests, BackspaceInANumberInScientificNotationMovesTheCursorByOne)
{
    for (const char* digits : { "123456789012345678901234", "1234567890123456789012345" }) {
        SCOPED_TRACE(digits);
        std::tie(m_engine, m_delegate) = freshEngine<CursorDelegate>();
        m_engine->pasteNumberInput(
            QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(std::string_view(digits))), 0);
        m_engine->activateEditMode();
        m_engine->setCursorIndex(3); // after "1.2"
        press(*m_engine, "#58");
        auto number
            = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(m_engine->selectedEquationItem());
        ASSERT_TRUE(number);
        EXPECT_EQ(number->editableNumber().numberOfIntegerDigits(),
            static_cast<std::int64_t>(std::strlen(digits)) - 1);
        EXPECT_EQ(cursor(), AbacorIndex(0, 2));
    }
}
