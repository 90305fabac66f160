/*
 * Checks how fraction operands, operators and errors store, print, compare and convert their
 * values. Fixed operands hold decimal parts, while editable ones hold digit lists from which the
 * parts are read; mutable_() and unmutable() lead from one form to the other. The sign is kept
 * apart from the parts and covers the operand as a whole. Operands, operators and errors share one
 * item base, so an equation can keep them in a single list and tell them apart by casting. Several
 * tests run a table of cases, with a trace that names the failing row.
 */
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperandInput.h"
#include "FractionAbacor/Model/FractionOperandToMutableHelper.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "FractionTestSupport.h"

#include <gtest/gtest.h>
#include <unordered_set>

namespace {

using namespace FractionTesting;
using Abacor::FractionEquationComposerOperandDigitInput;
using Abacor::FractionOperand;
using Abacor::FractionOperandInput;
using Abacor::FractionOperandMutable;
using Abacor::FractionOperandPart;
using Abacor::FractionOperandType;
using Abacor::FractionOperator;
using Abacor::FractionOperatorInput;
using Digit = FractionEquationComposerOperandDigitInput;

TEST(FractionOperandMutableTest, PartsAreReadFromTheDigitsWhichKeepLeadingZeros)
{
    // The digits and the value are separate views: "007" stays three digits but reads as 7. An
    // empty list makes the part absent, not zero, and an absent part prints as "_".
    auto operand = mutableOperand("12", "007", "");
    EXPECT_EQ(operand->integer(), dec("12"));
    EXPECT_EQ(operand->numerator(), dec("7"));
    EXPECT_EQ(operand->denominator(), std::nullopt);
    EXPECT_EQ(operand->numeratorDigits(), digits("007"));
    EXPECT_TRUE(operand->hasValues(FractionOperandPart::numerator));
    EXPECT_FALSE(operand->hasValues(FractionOperandPart::denominator));
    EXPECT_EQ(operand->stringRepresentation(), "(12+(7/_))");
    EXPECT_EQ(operand->debugDescription(), "FractionOperand: (12+(7/_))");

    auto fresh = FractionOperandMutable::create();
    EXPECT_TRUE(fresh->isEmpty());
    EXPECT_FALSE(fresh->isNegative());
}

TEST(FractionOperandMutableTest, EditsChangeTheDerivedParts)
{
    auto operand = FractionOperandMutable::create();
    // The general setter, which takes the part as an argument, and the setter named after a part
    // must reach the same digits. The parts are filled in out of order here, and the denominator
    // may come before the numerator.
    operand->setDigits(FractionOperandPart::denominator, digits("4"));
    operand->setNumeratorDigits(digits("3"));
    operand->setIsNegative(true);
    EXPECT_EQ(operand->digits(FractionOperandPart::denominator), digits("4"));
    EXPECT_EQ(operand->stringRepresentation(), "-(3/4)");
    // The sign applies to the whole value: 3/4 = 0.75, then negated.
    EXPECT_EQ(operand->numberValue(), dec("-0.75"));
}

TEST(FractionOperandMutableTest, AVeryLongDigitListReadsAsNotANumber)
{
    // More digits than the decimal's range: a failed value, not a crash.
    auto operand = FractionOperandMutable::create(digits(std::string(200, '9')), {}, {}, false);
    EXPECT_TRUE(operand->isNotANumber());
    // A part that is present is not enough for a valid number; it must also have a readable value.
    EXPECT_FALSE(operand->isValidNumber());
}

TEST(FractionOperandTest, EquationTextShapes)
{
    // An operand with either fraction part gets brackets, and a whole part alone is written bare.
    // With no parts at all a single "_" remains, and a minus sign always stands in front of the
    // whole text.
    struct Case {
        FractionOperand operand;
        std::string text;
    } cases[] = {
        { operand("2", "1", "3", true), "-(2+(1/3))" },
        { operand(none, "1", "2"), "(1/2)" },
        { operand(none, "1", none), "(1/_)" },
        { operand(none, none, "4", true), "-(_/4)" },
        { operand("5", none, none), "5" },
        { operand("5", none, "3"), "(5+(_/3))" },
        { operand("1.5", none, none, true), "-1.5" },
        { operand(none, none, none), "_" },
        { operand(none, none, none, true), "-_" },
        { FractionOperand::notANumber(), "NaN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.operand.stringRepresentation(), c.text);
        // The debug value must equal the equation text, so one expected string serves all three
        // checks.
        EXPECT_EQ(c.operand.debugEquationValue(), c.text);
        EXPECT_EQ(c.operand.debugDescription(), "FractionOperand: " + c.text);
    }
}

TEST(FractionOperandTest, PossibleNegativePartsGiveMagnitudesAndTheSignParity)
{
    // Each negative part flips the sign of the result, and the parts come back as magnitudes. Two
    // minus signs cancel, as in -1 with -2/3, while three leave the result negative. A part of
    // "-0" does not flip it.
    struct Case {
        std::optional<std::string_view> integer, numerator, denominator;
        std::string parts;
    } cases[] = {
        { "-1", "-2", "3", "1 2/3" },
        { none, "-2", "3", "nil 2/3 negative" },
        { "-1", "-2", "-3", "1 2/3 negative" },
        { "4", none, "-5", "4 nil/5 negative" },
        { "0", "-0", "7", "0 0/7" },
        { none, none, none, "nil nil/nil" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        auto result = FractionOperand::withPossibleNegativeInteger(
            part(c.integer), part(c.numerator), part(c.denominator));
        EXPECT_EQ(parts(result), c.parts);
    }
    // With no parts there is no sign to derive either, so the result counts as empty.
    EXPECT_TRUE(FractionOperand::withPossibleNegativeInteger(none, none, none).isEmpty());
}

TEST(FractionOperandTest, Queries)
{
    // Proper means a numerator above zero and below the denominator: 3/3, 0/5 and a whole number
    // alone are not proper, while 5 2/3 is, since its whole part does not matter. A sign without
    // parts is neither empty nor invalid. One not-a-number part makes the whole operand
    // not-a-number, and a zero denominator makes it invalid without making it not-a-number.
    struct Case { // NOLINT(clang-analyzer-optin.performance.Padding): a table, its columns in reading order
        const char* name;
        FractionOperand operand;
        bool isEmpty, isNotANumber, isProper, isValidNumber;
    } cases[] = {
        { "5 2/3", operand("5", "2", "3"), false, false, true, true },
        { "3/3", operand(none, "3", "3"), false, false, false, true },
        { "0/5", operand(none, "0", "5"), false, false, false, true },
        { "integer alone", operand("4", none, none), false, false, false, true },
        { "sign alone", operand(none, none, none, true), false, false, false, true },
        { "empty", operand(none, none, none), true, false, false, false },
        { "numerator alone", operand(none, "1", none), false, false, false, false },
        { "denominator alone", operand("2", none, "3"), false, false, false, false },
        { "zero denominator", operand(none, "1", "0"), false, false, false, false },
        { "not-a-number", FractionOperand::notANumber(), false, true, false, false },
        { "not-a-number numerator", operand(none, "NaN", "2"), false, true, false, false },
        { "fractional parts", operand(none, "1.5", "3"), false, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.operand.isEmpty(), c.isEmpty);
        EXPECT_EQ(c.operand.isNotEmpty(), !c.isEmpty);
        EXPECT_EQ(c.operand.isNotANumber(), c.isNotANumber);
        EXPECT_EQ(c.operand.isProper(), c.isProper);
        // Improper is the plain opposite of proper, so it also holds for empty, incomplete and
        // not-a-number operands. Code that needs a real improper fraction has to check validity as
        // well.
        EXPECT_EQ(c.operand.isImproper(), !c.isProper);
        EXPECT_EQ(c.operand.isValidNumber(), c.isValidNumber);
    }
}

TEST(FractionOperandTest, NotANumberHasOnlyANotANumberWholePart)
{
    // The failed state sits in the whole part, so code that looks only at the numerator or
    // denominator sees an absent part, not a failure.
    const FractionOperand& value = FractionOperand::notANumber();
    ASSERT_TRUE(value.integer());
    EXPECT_TRUE(value.integer()->isNaN());
    EXPECT_FALSE(value.numerator());
    EXPECT_FALSE(value.denominator());
    EXPECT_FALSE(value.isNegative());
}

TEST(FractionOperandTest, MutableOfAMutableOperandIsTheSameObject)
{
    auto operand = mutableOperand("1", "", "");
    const FractionOperandType& asInterface = *operand;
    // Called through the interface, where the caller cannot tell which form it has. An operand
    // that is already editable returns itself and not a copy, so a change through either pointer
    // shows in both, as the sign does below.
    auto same = asInterface.mutable_();
    EXPECT_EQ(same.get(), operand.get());
    same->setIsNegative(true);
    EXPECT_TRUE(operand->isNegative());
    EXPECT_EQ(Abacor::FractionOperandToMutableHelper::mutableOperand(*operand).get(), operand.get());
}

TEST(FractionOperandTest, MutableFormOfAValueHoldsTheDigitsOfItsTexts)
{
    // Only the digits of each text are carried over. The decimal point is dropped, so 12.5 becomes
    // the digits 1, 2, 5, which read as 125.
    auto converted = operand("12.5", "3", "40", true).mutable_();
    EXPECT_EQ(converted->integerDigits(), digits("125"));
    EXPECT_EQ(converted->numeratorDigits(), digits("3"));
    EXPECT_EQ(converted->denominatorDigits(), digits("40"));
    EXPECT_TRUE(converted->isNegative());

    // Not-a-number has no digits, so its editable form is simply empty and the failure is not
    // carried along.
    auto failed = FractionOperand::notANumber().mutable_();
    EXPECT_TRUE(failed->integerDigits().empty());
    EXPECT_TRUE(failed->isEmpty());

    // The minus sign inside a part's text yields no digit, just like the decimal point.
    auto negative = operand("-3", none, none).mutable_();
    EXPECT_EQ(negative->integerDigits(), digits("3"));
}

TEST(FractionOperandTest, UnmutableTakesTheCurrentParts)
{
    auto editable = mutableOperand("2", "01", "3", true);
    FractionOperand value = editable->unmutable();
    EXPECT_EQ(parts(value), "2 1/3 negative");
    // Clearing the digits after the conversion must not reach the value taken before: unmutable()
    // gives a snapshot that shares no state with the editable operand.
    editable->setIntegerDigits({});
    EXPECT_EQ(parts(value), "2 1/3 negative");
    // A fixed operand can be asked for its unmutable form too, and keeps its parts.
    EXPECT_EQ(parts(operand("1", none, none).unmutable()), "1 nil/nil");
}

TEST(FractionOperandInputTest, DigitsPartsAndInputs)
{
    EXPECT_EQ(Abacor::debugDescription(Digit::seven), "Digit input: 7");
    EXPECT_EQ(Abacor::debugDescription(FractionOperandPart::integer), "Integer part");
    EXPECT_EQ(Abacor::debugDescription(FractionOperandPart::numerator), "Numerator part");
    EXPECT_EQ(Abacor::debugDescription(FractionOperandPart::denominator), "Denominator part");

    // An input pairs a part with a digit, and equality needs both to match: the same digit for
    // another part is a different input.
    auto input = FractionOperandInput::numerator(Digit::three);
    EXPECT_EQ(input.part(), FractionOperandPart::numerator);
    EXPECT_EQ(input.digitInput(), Digit::three);
    EXPECT_EQ(input.debugDescription(), "Numerator part digit: Digit input: 3");
    EXPECT_EQ(FractionOperandInput::denominator(Digit::zero).debugDescription(),
        "Denominator part digit: Digit input: 0");
    EXPECT_EQ(input, FractionOperandInput::numerator(Digit::three));
    EXPECT_NE(input, FractionOperandInput::denominator(Digit::three));
    EXPECT_NE(input, FractionOperandInput::numerator(Digit::four));

    // Three parts times ten digits gives 30 inputs, and the set keeps them all only if no two
    // compare equal.
    std::unordered_set<FractionOperandInput> all;
    for (auto digit : Swift::allCases<Digit>()) {
        all.insert(FractionOperandInput::integer(digit));
        all.insert(FractionOperandInput::numerator(digit));
        all.insert(FractionOperandInput::denominator(digit));
    }
    EXPECT_EQ(all.size(), 30u);
}

TEST(FractionOperatorTest, SignsAreTheRawValues)
{
    // The signs are typographic characters, so subtraction is U+2212 and not the hyphen of the
    // keyboard. Equation texts have to use exactly these.
    struct Case {
        FractionOperatorInput input;
        std::string_view sign;
    } cases[] = {
        { FractionOperatorInput::add, "+" },
        { FractionOperatorInput::subtract, "\u2212" },
        { FractionOperatorInput::divide, "\u00F7" },
        { FractionOperatorInput::multiply, "\u00D7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        EXPECT_EQ(c.input.rawValue(), c.sign);
        EXPECT_EQ(c.input.debugDescription(), c.sign);
        // Reading a sign back must give the input it came from, so the texts work in both
        // directions.
        EXPECT_EQ(FractionOperatorInput::fromRaw(c.sign), c.input);
        FractionOperator item(c.input);
        EXPECT_EQ(item.stringRepresentation(), c.sign);
        EXPECT_EQ(item.debugEquationValue(), c.sign);
        EXPECT_EQ(item.debugDescription(), "FractionOperator: " + std::string(c.sign));
    }
    // Look-alikes from the keyboard and an empty text yield no operator; they are not mapped to
    // the nearest sign.
    EXPECT_EQ(FractionOperatorInput::fromRaw("-"), std::nullopt);
    EXPECT_EQ(FractionOperatorInput::fromRaw("x"), std::nullopt);
    EXPECT_EQ(FractionOperatorInput::fromRaw("/"), std::nullopt);
    EXPECT_EQ(FractionOperatorInput::fromRaw(""), std::nullopt);
    EXPECT_EQ(FractionOperator(FractionOperatorInput::add), FractionOperator(FractionOperatorInput::add));
    EXPECT_NE(
        FractionOperator(FractionOperatorInput::add), FractionOperator(FractionOperatorInput::subtract));
    // Equal operators must have equal hashes, or unordered containers could hold duplicates and
    // miss lookups.
    EXPECT_EQ(std::hash<FractionOperator>()(FractionOperator(FractionOperatorInput::divide)),
        std::hash<FractionOperator>()(FractionOperator(FractionOperatorInput::divide)));
}

TEST(FractionErrorTest, TextsAndEquality)
{
    Abacor::FractionError error("Division by zero");
    EXPECT_EQ(error.debugEquationValue(), "Division by zero");
    EXPECT_EQ(error.debugDescription(), "FractionError: Division by zero");
    EXPECT_EQ(error, Abacor::FractionError("Division by zero"));
    // Two errors are equal when their texts are, even if they are separate objects.
    EXPECT_NE(error, Abacor::FractionError("Other"));
    // Not part of equation texts.
    const Abacor::FractionEquationItem& item = error;
    // A pointer cast gives null where a reference cast would throw, so it can be used to ask
    // whether an item has equation text.
    EXPECT_EQ(dynamic_cast<const Abacor::StringRepresentableEquationItem*>(&item), nullptr);
}

TEST(FractionEquationItemTest, ItemsAreToldApartByKind)
{
    // The list holds shared pointers to the common base. The editable operand goes in as it is,
    // because its helper already returns a shared pointer.
    std::vector<std::shared_ptr<Abacor::FractionEquationItem>> items {
        std::make_shared<FractionOperand>(operand("1", none, none)),
        std::make_shared<FractionOperator>(FractionOperatorInput::add),
        mutableOperand("2", "", ""),
        std::make_shared<Abacor::FractionError>("e"),
    };
    std::string text;
    for (const auto& item : items) {
        // Items without equation text are skipped, so the error at the end adds nothing and the
        // result is "1+2".
        if (auto* piece = dynamic_cast<const Abacor::StringRepresentableEquationItem*>(item.get()))
            text += piece->stringRepresentation();
    }
    EXPECT_EQ(text, "1+2");
    // An editable operand answers to the general operand type as well as to its own, so code that
    // walks an equation can handle both forms through one cast. An operator answers to neither.
    EXPECT_NE(std::dynamic_pointer_cast<FractionOperandType>(items[2]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FractionOperandMutable>(items[2]), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<FractionOperandType>(items[1]), nullptr);
}

} // namespace
