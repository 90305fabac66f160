/*
 * Tests how key presses and pastes change a fraction equation. A composer gets an equation, an
 * input and a position; it edits the equation in place and reports whether anything was done and
 * where the cursor goes next, and that index is meant to be passed on with the following key. Most
 * of the behaviour is pinned in one large table whose equations are written and compared in a
 * short text notation. Smaller tests cover what the table can't show: object identity, runs of
 * keys, pasting, and item operations by position. The index and input value types are tested last.
 */
#include "FractionAbacor/Equation/Composer/FractionEquationComposer.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"

#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using namespace FractionTesting;
using Abacor::FractionEquation;
using Abacor::FractionEquationComposer;
using Abacor::FractionOperandInput;
using Abacor::FractionOperatorInput;
using Index = Abacor::FractionEquationComposerIndex;
using Input = Abacor::FractionEquationComposerInput;
using OptionalIndex = std::optional<Abacor::FractionEquationComposerIndex>;
using Part = Abacor::FractionOperandPart;
using Digit = Abacor::FractionEquationComposerOperandDigitInput;

// Returns the optional type that perform and the table rows take, so that a position and end can
// be used in the same places.
OptionalIndex composerIndexAt(std::int64_t itemIndex)
{
    return Index(itemIndex);
}
// No index means typing at the end, which is not the same as the index of the last item. Backspace
// on "1 + [||]" at the end removes only the empty operand and leaves "1 +", while at index 2 it
// takes the operator too and leaves "1".
const OptionalIndex end = std::nullopt;

// I, N and D build a digit key for the whole part, the numerator and the denominator. Thus I(1),
// N(1), D(2) types one and a half.
Input I(int digit)
{
    return Input::operand(FractionOperandInput::integer(static_cast<Digit>(digit)));
}
Input N(int digit)
{
    return Input::operand(FractionOperandInput::numerator(static_cast<Digit>(digit)));
}
Input D(int digit)
{
    return Input::operand(FractionOperandInput::denominator(static_cast<Digit>(digit)));
}
// The sign has to be one that fromRaw accepts, as its result is dereferenced at once. Minus is the
// character U+2212 here; the ASCII hyphen in the notation marks a negative operand instead.
Input op(std::string_view sign)
{
    return Input::operator_(*FractionOperatorInput::fromRaw(sign));
}
Input backspace(Part part)
{
    return Input::backspace(part);
}
const Input clear = Input::clear();
const Input allClear = Input::allClear();
const Input plusMinus = Input::operandPlusMinus();

// Turns a position into text, so that a failed comparison prints "end" or a number.
std::string indexText(const OptionalIndex& index)
{
    return index ? std::to_string(index->itemIndex()) : std::string("end");
}

// One key press with its expected outcome. In the notation, [w|n|d] is a mutable operand with
// whole part, numerator and denominator, (w|n|d) an immutable one, a bare number a mutable operand
// with only a whole part, and E an error item. So "(2|1|3)" becoming "[2|14|3]" says both that a
// digit was added and that the operand was replaced by a mutable one.
struct ComposerCase { // NOLINT(clang-analyzer-optin.performance.Padding): a table row, in the order it reads
    const char* name;
    const char* components;
    OptionalIndex index;
    Input input;
    const char* expectedComponents;
    bool performed;
    OptionalIndex newIndex;
    std::optional<std::int64_t> operandPartLimit = std::nullopt;
};

// Positions run from -1, before the first item, to one past the last. An input refused in that
// range returns its index unchanged, but one from further out returns end: a digit on "1 + 2"
// gives back 3 for index 3, and end for index 4 or -3. All clear ignores the position altogether.
TEST(FractionEquationComposerTest, EveryKeyAtACursor)
{
    // Inserting or removing inside the equation keeps operands and operators alternating. × at
    // index 0 of "1 + 2" brings a zero operand along, giving "1 × 0 + 2" with the cursor on that
    // zero at 2. Backspace undoes such pairs, and the cursor decides which operator goes: in "1 +
    // 0 × 2", index 3 removes the zero and × and leaves "1 + 2", while index 2 removes + and the
    // zero and leaves "1 × 2". A zero whole part gives way to the next digit, and a denominator
    // can't begin with zero, though a numerator can.
    const ComposerCase cases[] = {
        // Digits.
        // A lone whole-part zero is the operand 0, as a pasted 0 is.
        { "integer zero on an empty equation", "", end, I(0), "0", true, end },
        { "numerator zero starts an operand", "", end, N(0), "[|0|]", true, end },
        { "denominator digit starts an operand", "", end, D(5), "[||5]", true, end },
        { "integer zero at index 0 is the operand 0", "", composerIndexAt(0), I(0), "0", true,
            composerIndexAt(1) },
        { "digit at index 0 of an empty equation", "", composerIndexAt(0), I(5), "5", true,
            composerIndexAt(1) },
        { "lone numerator zero is replaced", "[|0|]", end, N(7), "[|7|]", true, end },
        { "second numerator zero is ignored", "[|0|]", end, N(0), "[|0|]", false, end },
        { "digits append", "12", end, I(3), "123", true, end },
        { "integer zero after an operator", "1 +", end, I(0), "1 + 0", true, end },
        { "second integer zero is ignored", "1 + 0", end, I(0), "1 + 0", false, end },
        { "integer zero after a fraction part", "[|3|4]", end, I(0), "[|3|4]", false, end },
        { "denominator zero after an operator", "1 +", end, D(0), "1 +", false, end },
        { "numerator zero after an operator", "1 +", end, N(0), "1 + [|0|]", true, end },
        { "digit after an operator", "1 +", end, I(4), "1 + 4", true, end },
        { "digit after an error item", "E", end, I(5), "E 5", true, end },
        { "digit at an operator", "1 + 2", composerIndexAt(1), I(3), "1 + 2", false, composerIndexAt(1) },
        { "digit one past the end", "1 + 2", composerIndexAt(3), I(3), "1 + 2", false, composerIndexAt(3) },
        { "digit before the first item", "1 + 2", composerIndexAt(-1), I(3), "1 + 2", false,
            composerIndexAt(-1) },
        { "digit beyond the end", "1 + 2", composerIndexAt(4), I(3), "1 + 2", false, end },
        { "digit far before the start", "1 + 2", composerIndexAt(-3), I(3), "1 + 2", false, end },
        { "digit into an operand inside", "1 + 2", composerIndexAt(0), I(3), "13 + 2", true,
            composerIndexAt(0) },
        { "leading denominator zero", "5", end, D(0), "5", false, end },
        { "lone zero denominator is replaced", "(|1|0)", end, D(5), "[|1|5]", true, end },
        { "immutable zero: ignored digit, mutable and still 0", "(0||)", end, I(0), "0", false, end },
        { "immutable zero gives way to a numerator", "(0||)", end, N(3), "[|3|]", true, end },
        { "immutable operand keeps its digits", "(2|1|3)", end, N(4), "[2|14|3]", true, end },
        { "mutable zero: another zero is ignored", "0", end, I(0), "0", false, end },
        { "zero whole part gives way to a digit", "0", end, I(5), "5", true, end },
        { "zero whole part goes for any part", "0 + 2", composerIndexAt(0), N(1), "[|1|] + 2", true,
            composerIndexAt(0) },
        { "integer zero on a lone sign", "-[||]", end, I(0), "-0", true, end },
        { "part limit reached", "[|12|]", end, N(3), "[|12|]", false, end, 2 },
        { "part limit counts per part", "[|12|]", end, D(3), "[|12|3]", true, end, 2 },
        { "part limit 0 is no limit", "[|12|]", end, N(3), "[|123|]", true, end, 0 },
        { "negative part limit is no limit", "[|12|]", end, N(3), "[|123|]", true, end, -1 },
        { "part limit 1 keeps a lone zero", "[|0|]", end, N(7), "[|0|]", false, end, 1 },

        // Operators.
        { "operator on an empty equation", "", end, op("+"), "0 +", true, end },
        { "operator at index 0 of an empty equation", "", composerIndexAt(0), op("+"), "0 +", true,
            composerIndexAt(2) },
        { "operator before the first item of an empty equation", "", composerIndexAt(-1), op("+"), "0 +",
            true, composerIndexAt(2) },
        { "operator after an operand", "1", end, op("+"), "1 +", true, end },
        { "operator swaps a last operator", "1 +", end, op("×"), "1 ×", true, end },
        { "operator at the last operator swaps it", "1 +", composerIndexAt(1), op("\u2212"), "1 \u2212", true,
            end },
        { "operator inserted after an operand", "1 + 2", composerIndexAt(0), op("×"), "1 × 0 + 2", true,
            composerIndexAt(2) },
        { "operator replaces an inner operator", "1 + 2", composerIndexAt(1), op("×"), "1 × 2", true,
            composerIndexAt(1) },
        { "operator before the first item", "1 + 2", composerIndexAt(-1), op("×"), "0 × 1 + 2", true,
            composerIndexAt(1) },
        { "operator at the last operand appends", "1 + 2", composerIndexAt(2), op("÷"), "1 + 2 ÷", true,
            end },
        { "operator one past the end appends", "1 + 2", composerIndexAt(3), op("÷"), "1 + 2 ÷", true, end },
        { "operator beyond the end", "1 + 2", composerIndexAt(5), op("÷"), "1 + 2", false, end },

        // Backspace on operators.
        { "backspace on the numerator of an operator", "1 +", end, backspace(Part::numerator), "1 +", false,
            end },
        { "backspace removes the last operator", "1 +", end, backspace(Part::integer), "1", true, end },
        { "backspace at the last operator", "1 +", composerIndexAt(1), backspace(Part::integer), "1", true,
            composerIndexAt(0) },
        { "inner operator after a number stays", "1 + 2", composerIndexAt(1), backspace(Part::integer),
            "1 + 2", false, composerIndexAt(1) },
        { "inner operator goes with a zero before it", "0 + 2", composerIndexAt(1), backspace(Part::integer),
            "2", true, composerIndexAt(-1) },
        { "inner operator goes with an empty operand", "1 × [||] + 2", composerIndexAt(3),
            backspace(Part::integer), "1 × 2", true, composerIndexAt(1) },
        { "inserted operator and its zero", "1 + 0 × 2", composerIndexAt(3), backspace(Part::integer),
            "1 + 2", true, composerIndexAt(1) },

        // Backspace on operands.
        { "zero operand inside goes with its operator", "1 + 0 × 2", composerIndexAt(2),
            backspace(Part::integer), "1 × 2", true, composerIndexAt(0) },
        { "empty last operand goes alone", "1 + [||]", end, backspace(Part::integer), "1 +", true, end },
        { "empty operand at a position goes with its operator", "1 + [||]", composerIndexAt(2),
            backspace(Part::integer), "1", true, composerIndexAt(0) },
        { "empty first operand stays", "[||]", composerIndexAt(0), backspace(Part::integer), "[||]", false,
            composerIndexAt(0) },
        { "last digit goes", "12", end, backspace(Part::integer), "1", true, end },
        { "last digit of the last operand", "1", end, backspace(Part::integer), "", true, end },
        { "emptied operand inside stays", "5 + 2", composerIndexAt(0), backspace(Part::integer), "[||] + 2",
            true, composerIndexAt(0) },
        { "emptied operand in the middle stays", "1 + 5 × 2", composerIndexAt(2), backspace(Part::integer),
            "1 + [||] × 2", true, composerIndexAt(2) },
        { "emptied last operand leaves its operator selected", "1 + 5", composerIndexAt(2),
            backspace(Part::integer), "1 +", true, composerIndexAt(1) },
        { "emptied zero at the end", "1 + 0", composerIndexAt(2), backspace(Part::integer), "1 +", true,
            composerIndexAt(1) },
        { "emptied only operand stays", "5", composerIndexAt(0), backspace(Part::integer), "[||]", true,
            composerIndexAt(0) },
        { "emptied first zero stays", "0 + 2", composerIndexAt(0), backspace(Part::integer), "[||] + 2", true,
            composerIndexAt(0) },
        { "backspace on a numerator", "[2|1|3]", end, backspace(Part::numerator), "[2||3]", true, end },
        { "backspace on a part without digits", "5", end, backspace(Part::numerator), "5", false, end },
        { "a lone minus sign stays", "-[||]", end, backspace(Part::integer), "-[||]", false, end },
        { "sign stays when the digits go", "-5", end, backspace(Part::integer), "-[||]", true, end },
        { "immutable operand becomes mutable", "(12||)", end, backspace(Part::integer), "1", true, end },
        { "backspace on an empty equation", "", end, backspace(Part::integer), "", false, end },
        { "backspace before the first item", "1 + 2", composerIndexAt(-1), backspace(Part::integer), "1 + 2",
            false, composerIndexAt(-1) },
        { "backspace one past the end", "1 + 2", composerIndexAt(3), backspace(Part::integer), "1 + 2", false,
            composerIndexAt(3) },
        { "backspace on an error item", "E", end, backspace(Part::integer), "E", false, end },

        // Clear.
        { "clear removes the last operand", "1 + 2", end, clear, "1 +", true, end },
        { "clear at an operand empties it", "1 + 2", composerIndexAt(0), clear, "[||] + 2", true,
            composerIndexAt(0) },
        { "clear on a last operator", "1 +", end, clear, "1 +", false, end },
        { "clear at an operator", "1 + 2", composerIndexAt(1), clear, "1 + 2", false, composerIndexAt(1) },
        { "clear on an empty equation", "", end, clear, "", false, end },
        { "clear before the first item", "1 + 2", composerIndexAt(-1), clear, "1 + 2", false,
            composerIndexAt(-1) },
        { "clear one past the end", "1 + 2", composerIndexAt(3), clear, "1 + 2", false, composerIndexAt(3) },

        // Sign change.
        { "sign after an operator appends a negative operand", "1 +", end, plusMinus, "1 + -[||]", true,
            end },
        { "sign on an empty equation", "", end, plusMinus, "-[||]", true, end },
        { "sign at an operator", "1 + 2", composerIndexAt(1), plusMinus, "1 + 2", false, composerIndexAt(1) },
        { "sign on the last operand", "1 + 2", end, plusMinus, "1 + -2", true, end },
        { "sign twice", "1 + -2", end, plusMinus, "1 + 2", true, end },
        { "sign on an immutable operand", "(3|1|2) + 1", composerIndexAt(0), plusMinus, "-[3|1|2] + 1", true,
            composerIndexAt(0) },
        { "sign one past the end", "1", composerIndexAt(1), plusMinus, "1", false, composerIndexAt(1) },
        { "sign at index 0 of an empty equation", "", composerIndexAt(0), plusMinus, "", false,
            composerIndexAt(0) },
        { "sign before the first item", "1", composerIndexAt(-1), plusMinus, "1", false,
            composerIndexAt(-1) },

        // All clear.
        { "all clear at the end", "1 + 2", end, allClear, "", true, end },
        { "all clear at an index", "1 + 2", composerIndexAt(1), allClear, "", true, end },
        { "all clear far beyond the end", "1 + 2", composerIndexAt(8), allClear, "", true, end },
        { "all clear far before the start", "1 + 2", composerIndexAt(-4), allClear, "", true, end },
    };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new composer and equation for each row, so that no edit carries over to the next.
        auto composer = FractionEquationComposer::create(equation(test.components));
        // The limit counts digits per part, and nullopt, 0 and negative values all mean no limit.
        // It is checked before a lone zero is replaced: with a limit of 1, typing 7 on the
        // numerator 0 does nothing, although the number of digits would stay the same.
        composer->setOperandPartLimit(test.operandPartLimit);
        auto result = composer->perform(test.input, test.index);
        // Read back from the composer even when nothing was performed. The immutable "(0||)"
        // becomes the mutable "0" while performed is false, so that flag does not promise an
        // untouched equation.
        EXPECT_EQ(notation(*composer->equation()), test.expectedComponents);
        EXPECT_EQ(result.performedAction, test.performed);
        EXPECT_EQ(indexText(result.newIndex), indexText(test.newIndex));
    }
}

TEST(FractionEquationComposerTest, EditsTheSharedEquationAndOperandInPlace)
{
    auto shared = equation("12 +");
    // Keeps a pointer to the operand 12 itself, so that the checks below can tell an edit in place
    // from a replacement with equal digits.
    auto typed = std::dynamic_pointer_cast<Abacor::FractionOperandMutable>(shared->components()[0]);
    auto composer = FractionEquationComposer::create(shared);

    composer->perform(I(3), composerIndexAt(0));
    // Pointer comparisons: the caller's equation and its mutable operand must remain the same
    // objects. Others who hold them see the edits without fetching the equation again.
    EXPECT_EQ(composer->equation(), shared);
    EXPECT_EQ(shared->components()[0], typed);
    EXPECT_EQ(digitText(typed->integerDigits()), "123");

    composer->perform(plusMinus, composerIndexAt(0));
    EXPECT_EQ(shared->components()[0], typed);
    EXPECT_TRUE(typed->isNegative());

    // The equation ends in an operator, so the digit at the end starts a new operand and leaves
    // -123 alone.
    composer->perform(N(0), end);
    EXPECT_EQ(notation(*shared), "-123 + [|0|]");
}

TEST(FractionEquationComposerTest, TypesARunOfKeys)
{
    auto composer = FractionEquationComposer::create(FractionEquation::create());
    // Starts as nullopt, the end of the empty equation. Feeding each newIndex into the next call
    // mirrors real typing, where the composer steers the cursor.
    OptionalIndex index;
    for (const Input& input : { I(1), N(1), D(2), op("+"), N(3), D(4), op("×"), I(2) })
        index = composer->perform(input, index).newIndex;
    EXPECT_EQ(notation(*composer->equation()), "[1|1|2] + [|3|4] × 2");
    // The plain text form puts a mixed number in brackets as a sum, so one and a half becomes
    // (1+(1/2)) and still binds correctly next to × or ÷.
    EXPECT_EQ(composer->equation()->stringRepresentation(), "(1+(1/2))+(3/4)×2");

    // Back to the first operand: an operator typed there is inserted with a zero operand.
    auto result = composer->perform(op("\u2212"), composerIndexAt(0));
    // The old + at index 1 stays and moves right, behind the inserted minus and its zero. The
    // returned index 2 is that zero, so the next digit lands in it.
    EXPECT_EQ(result, (FractionEquationComposer::PerformResult { true, composerIndexAt(2) }));
    // The numerator digit replaces the zero whole part, which turns 0 into [|5|] and not into a
    // mixed number with a whole part of 0.
    result = composer->perform(N(5), result.newIndex);
    EXPECT_EQ(notation(*composer->equation()), "[1|1|2] \u2212 [|5|] + [|3|4] × 2");
    EXPECT_EQ(result.newIndex, composerIndexAt(2));
}

TEST(FractionEquationComposerTest, PasteReplacesAnOperandOnly)
{
    auto composer = FractionEquationComposer::create(equation("1 + 2"));
    const Abacor::FractionOperand half = operand(none, "1", "2");
    // The three refused positions are before the first item, at the operator and one past the end.
    // A given index must name an operand, and a refused paste leaves the equation as it was.
    for (std::int64_t position : { -1, 1, 3 }) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(composer->paste(half, Index(position)));
        EXPECT_EQ(notation(*composer->equation()), "1 + 2");
    }

    EXPECT_TRUE(composer->paste(half, Index(2)));
    // The round brackets show that the pasted operand is still immutable. Typing into it would
    // swap in a mutable one first.
    EXPECT_EQ(notation(*composer->equation()), "1 + (|1|2)");

    auto typed = mutableOperand("7", "", "");
    EXPECT_TRUE(composer->paste(*typed, Index(0)));
    // A mutable operand is put in as the same object, not as a copy, so the equation and the
    // caller share it from here on.
    EXPECT_EQ(composer->equation()->components()[0], typed);

    // At the end: a last operand is replaced, after an operator the operand is appended.
    composer->paste(operand("3", none, none));
    EXPECT_EQ(notation(*composer->equation()), "7 + (3||)");
    // The operator makes the end an open place: the next paste is appended after ×, whereas the
    // one before replaced the last operand.
    composer->perform(op("×"), end);
    composer->paste(half);
    EXPECT_EQ(notation(*composer->equation()), "7 + (3||) × (|1|2)");

    auto empty = FractionEquationComposer::create(FractionEquation::create());
    // With no last operand to replace, a paste at the end adds the first item.
    empty->paste(half);
    EXPECT_EQ(notation(*empty->equation()), "(|1|2)");
}

TEST(FractionEquationComposerTest, ItemOperationsCheckTheirPositions)
{
    auto composer = FractionEquationComposer::create(equation("1 + 2"));
    // For reading, end means the last item. Positions outside the equation give null.
    EXPECT_EQ(notation(composer->item(end)), "2");
    EXPECT_EQ(notation(composer->item(composerIndexAt(1))), "+");
    EXPECT_EQ(composer->item(composerIndexAt(3)), nullptr);
    EXPECT_EQ(composer->item(composerIndexAt(-1)), nullptr);

    // Inserting accepts the position one past the last item, 3 here, and end as ways to append.
    // The equation grows from "1 + 2" to "1 + 2 × 5", and the 4 then goes in front.
    EXPECT_TRUE(composer->insert(item("×"), composerIndexAt(3)));
    EXPECT_TRUE(composer->insert(item("5"), end));
    EXPECT_TRUE(composer->insert(item("4"), composerIndexAt(0)));
    // There are six items by now, so 6 would still append but 7 is out of range. A null item is
    // refused even at a valid position.
    EXPECT_FALSE(composer->insert(item("9"), composerIndexAt(7)));
    EXPECT_FALSE(composer->insert(item("9"), composerIndexAt(-1)));
    EXPECT_FALSE(composer->insert(nullptr, end));
    // The neighbours 4 and 1 show that these operations check positions only. Keeping operands and
    // operators alternating is the work of perform, not of insert.
    EXPECT_EQ(notation(*composer->equation()), "4 1 + 2 × 5");

    EXPECT_TRUE(composer->replaceItem(end, item("6")));
    EXPECT_TRUE(composer->replaceItem(composerIndexAt(0), item("÷")));
    // Replacing needs an existing item, so 6 is refused with six items although insert would take
    // it.
    EXPECT_FALSE(composer->replaceItem(composerIndexAt(6), item("9")));
    // Removing the 1 at index 1 and then the last item, 6, turns "÷ 1 + 2 × 6" into "÷ + 2 ×".
    // Four items are left, so index 4 no longer exists.
    EXPECT_TRUE(composer->removeItem(composerIndexAt(1)));
    EXPECT_TRUE(composer->removeItem(end));
    EXPECT_FALSE(composer->removeItem(composerIndexAt(4)));
    EXPECT_EQ(notation(*composer->equation()), "÷ + 2 ×");

    auto empty = FractionEquationComposer::create(FractionEquation::create());
    // In an empty equation end names no item: reading gives null, and removing and replacing fail.
    // Adding is left to insert or paste.
    EXPECT_EQ(empty->item(end), nullptr);
    EXPECT_FALSE(empty->removeItem(end));
    EXPECT_FALSE(empty->replaceItem(end, item("1")));
}

TEST(FractionEquationComposerTest, SwitchesEquations)
{
    // A null equation is replaced by an empty one, both here and in setEquation below, so that
    // equation() can be used without a null check.
    auto composer = FractionEquationComposer::create(nullptr);
    ASSERT_NE(composer->equation(), nullptr);
    EXPECT_TRUE(composer->equation()->isEmpty());
    EXPECT_EQ(composer->operandPartLimit(), std::nullopt);

    auto other = equation("1 +");
    // The composer takes over the given object itself, so the digit typed next shows up in other.
    composer->setEquation(other);
    composer->perform(I(2), end);
    EXPECT_EQ(notation(*other), "1 + 2");
    composer->setEquation(nullptr);
    ASSERT_NE(composer->equation(), nullptr);
    EXPECT_TRUE(composer->equation()->isEmpty());
}

TEST(FractionEquationComposerIndexTest, ValuesTextsAndCodedForm)
{
    EXPECT_EQ(Index::zero.itemIndex(), 0);
    EXPECT_EQ(Index::one.itemIndex(), 1);
    EXPECT_TRUE(Index::beforeFirstItemIndex.isBeforeFirstItem());
    EXPECT_FALSE(Index::zero.isBeforeFirstItem());
    EXPECT_EQ(Index(4).nextItemIndex(), Index(5));
    EXPECT_EQ(Index(0).previousItemIndex(), Index::beforeFirstItemIndex);
    EXPECT_EQ(Index(4).indexWithItemIndex(9), Index(9));
    // Moving an index is plain arithmetic without regard to an equation: 4 - 6 gives -2, which is
    // already below the position before the first item. Range checks happen when the composer uses
    // the index.
    EXPECT_EQ(Index(4).indexAdvancedBy(-6), Index(-2));
    EXPECT_NE(Index(1), Index(2));
    // The ends of the range hold rather than wrap.
    EXPECT_EQ(Index(std::numeric_limits<std::int64_t>::max()).nextItemIndex().itemIndex(),
        std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Index(std::numeric_limits<std::int64_t>::min()).previousItemIndex().itemIndex(),
        std::numeric_limits<std::int64_t>::min());

    EXPECT_EQ(Index(-1).debugDescription(), "FractionEquationComposerIndex: item index -> -1");
    EXPECT_EQ(Foundation::stringView(Foundation::JSONEncoder().encode(Index(3))), R"({"itemIndex":3})");
    // The value -1 must survive coding, since it is a valid position before the first item.
    EXPECT_EQ(Foundation::JSONDecoder().decode<Index>(Foundation::dataFromString(R"({"itemIndex":-1})")),
        Index(-1));
    // A missing key is an error and does not fall back to 0, which would silently point at the
    // first item.
    EXPECT_THROW(
        Foundation::JSONDecoder().decode<Index>(Foundation::dataFromString("{}")), Foundation::DecodingError);
}

TEST(FractionEquationComposerInputTest, DebugTextsEqualityAndHash)
{
    struct Case {
        Input input;
        const char* text;
    };
    // The texts must match exactly. Operators print their bare sign, while digits and backspaces
    // also name the part they apply to.
    const Case cases[] = {
        { op("+"), "+" },
        { op("\u2212"), "\u2212" },
        { op("÷"), "÷" },
        { op("×"), "×" },
        { N(7), "Numerator part digit: Digit input: 7" },
        { backspace(Part::integer), "Backspace Integer part" },
        { backspace(Part::numerator), "Backspace Numerator part" },
        { backspace(Part::denominator), "Backspace Denominator part" },
        { clear, "Clear" },
        { allClear, "All Clear" },
        { plusMinus, "Operand plus minus" },
    };
    std::unordered_set<Input> seen;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(test.input.debugDescription(), test.text);
        // The insertion reports false if an equal input is already in the set, so this also checks
        // that the inputs in the table all differ from each other.
        EXPECT_TRUE(seen.insert(test.input).second);
    }
    EXPECT_EQ(N(7), N(7));
    // Part and digit both count: the same 7 in another part, or another digit in the same part, is
    // a different input.
    EXPECT_NE(N(7), D(7));
    EXPECT_NE(N(7), N(8));
    // The lookup uses a newly built input, so it only succeeds if equal inputs also hash alike.
    // I(7) is absent although the numerator digit 7 is in the set.
    EXPECT_TRUE(seen.contains(backspace(Part::numerator)));
    EXPECT_FALSE(seen.contains(I(7)));
}

} // namespace
