// The equation: how items join the list, the list operations, solving, texts and the archive.
#include "Abacor/Operators/AdditionOperator.h"
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/DivisionOperator.h"
#include "Abacor/Operators/MultiplicationOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/PercentageOperator.h"
#include "Abacor/Operators/SquareOperator.h"
#include "Abacor/Operators/SquareRootOperator.h"
#include "Abacor/Operators/SubtractionOperator.h"
#include "EngineTestSupport.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::DecimalNumber;

namespace {

// Each call builds its own input object, so two calls with the same text give items that are equal
// in value but distinct in identity. The list tests depend on that difference.
std::shared_ptr<QVCalculatorOperatorNumberInput> number(const char* text)
{
    return QVCalculatorOperatorNumberInput::create(DecimalNumber(text));
}

// GoogleTest builds a new fixture for each test, so an engine setting changed in one test, such as
// the decimal places, is made on that test's own engine object. Tests build a list with make, act
// on it, and mostly check the outcome through text, because one string shows the order of the
// items, their values and, once closed, the result.
class QVCalculatorEquationTests : public testing::Test {
protected:
    // An equation of this test's engine with the items added by the joining rules.
    std::shared_ptr<QVCalculatorEquation> make(const EquationItems& items) const
    {
        // The list that comes out can differ from the one passed in, since the joining rules may
        // drop, move or add items. An empty argument gives an equation with no items, unlike the
        // call without a list, which starts with one zero.
        return QVCalculatorEquation::calculatorEquationWithAbacor(m_engine, items);
    }
    static std::string text(const QVCalculatorEquation& equation)
    {
        // With true, a closed equation also shows its equals sign and result, as in 2+3=5; an open
        // one shows just its items.
        return equation.getStringRepresentation(true);
    }

    // Members are built in the order they are declared and destroyed in reverse, so the
    // environment is in place before the engine is created and outlives it. Keep this order.
    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<QVAbacor> m_engine = QVAbacor::create();
};

} // namespace

TEST_F(QVCalculatorEquationTests, ANewEquationHoldsOneEmptyNumberThatIsItsRunningValue)
{
    auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(m_engine);
    ASSERT_EQ(equation->count(), 1u);
    EXPECT_TRUE(equation->isEmpty());
    EXPECT_TRUE(equation->isLatestInputZero());
    EXPECT_TRUE(equation->isLatestInputNumeric());
    // This compares pointers: the running value is the list's own item, not an equal copy of it.
    EXPECT_EQ(equation->intermediateResult(), equation->items()[0]);
    EXPECT_FALSE(equation->isClosed());
    EXPECT_EQ(equation->abacor(), m_engine);
    EXPECT_EQ(text(*equation), "0");

    // Empty means one untouched zero: a typed separator or another value is not empty.
    auto separator = QVCalculatorOperatorNumberInput::create();
    separator->enterWithDigit(QVCalculatorOperatorTypeDigitDot, 20, -1);
    EXPECT_FALSE(make({ separator })->isEmpty());
    EXPECT_FALSE(make({ number("4") })->isEmpty());
    // A list with no items also counts as empty, while the next line shows that a zero followed by
    // an operator does not.
    EXPECT_TRUE(make({})->isEmpty());
    EXPECT_FALSE(make({ number("0"), AdditionOperator::create() })->isEmpty());
}

// Each case gives the items in the order they are entered and the text expected after joining. In
// these texts √x and x² are the whole text of a unary operator, which stands after its operand:
// 3+3√x is 3, +, 3, root. In that case the second 3 was not entered; the running value was put in
// so that the root has something to act on.
TEST_F(QVCalculatorEquationTests, ItemsJoinByTheRules)
{
    struct Case {
        const char* name;
        EquationItems items;
        const char* joined;
    };
    const Case cases[] = {
        { "a binary operator replaces a binary operator",
            { number("5"), SubtractionOperator::create(), AdditionOperator::create() }, "5+" },
        { "a closing parenthesis with none open changes nothing",
            { number("5"), CloseParenthesesOperator::create() }, "5" },
        { "a closing parenthesis takes a binary operator before it away",
            { OpenParenthesesOperator::create(), number("5"), AdditionOperator::create(),
                CloseParenthesesOperator::create() },
            "(5)" },
        { "an opening parenthesis after a number goes in front of it",
            { number("5"), OpenParenthesesOperator::create() }, "(5" },
        { "a unary operator after a binary one acts on the running value",
            { number("3"), AdditionOperator::create(), SquareRootOperator::create() }, "3+3√x" },
        { "a number after a unary operator starts afresh, the repeatable one following it",
            { number("9"), SquareRootOperator::create(), number("4") }, "4√x" },
        { "a percentage is not added twice",
            { number("200"), MultiplicationOperator::create(), number("5"), PercentageOperator::create(),
                PercentageOperator::create() },
            "200×5%" },
        { "an opening parenthesis after a number goes in front of it, also later in the list",
            { number("1"), AdditionOperator::create(), number("2"), OpenParenthesesOperator::create() },
            "1+(2" },
        { "an opening parenthesis before an operator moves in front of the last number",
            { number("1"), AdditionOperator::create(), OpenParenthesesOperator::create(),
                MultiplicationOperator::create() },
            "(1×" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The text is compared instead of the items because joining may leave a list of a
        // different length. For example 1, +, (, × comes out as (1×, three items from four: the
        // parenthesis stands before the 1 and × has taken the place of +.
        EXPECT_EQ(text(*make(test.items)), test.joined);
    }

    // The running value is the number last added, the very item.
    auto five = number("5");
    auto equation = make({ number("2"), AdditionOperator::create(), five });
    EXPECT_EQ(equation->intermediateResult(), five);
    EXPECT_EQ(equation->repeatableNumberInput(), five);
}

// Two inputs of 12 tell identity from equality: a search by value would find the first one when
// asked for the second. The later steps run on the same list, so each expected text builds on the
// one before it.
TEST_F(QVCalculatorEquationTests, ListOperationsFindItemsByIdentity)
{
    auto first = number("12");
    auto second = number("12");
    // The test proves nothing unless the two inputs really are equal, so this stops it early if
    // they are not.
    ASSERT_TRUE(*first == *second);
    auto plus = AdditionOperator::create();
    auto equation = make({ first, plus, second });

    // A match by value would have changed the first 12 and given 7+12.
    equation->replaceItem(second, number("7"));
    EXPECT_EQ(equation->items()[0], first);
    EXPECT_EQ(text(*equation), "12+7");
    equation->replaceItem(second, number("9")); // no longer in the list
    EXPECT_EQ(text(*equation), "12+7");

    equation->removeItem(first);
    EXPECT_EQ(text(*equation), "+7");
    // Index -1 is ignored, 0 puts the item at the front, and 99, beyond the end, appends. The list
    // becomes 12, +, 7, 3, shown as 12+73: these operations bypass the joining rules, so two
    // numbers can stand side by side.
    equation->insertItem(first, -1);
    equation->insertItem(first, 0);
    equation->insertItem(number("3"), 99);
    EXPECT_EQ(text(*equation), "12+73");
    // Index 3 turns the last 3 into 4, while 9 and -1 are out of range and change nothing.
    // Removing index 1 takes the + away and leaves 12, 7, 4, shown as 1274.
    equation->replaceItemAtIndex(3, number("4"));
    equation->replaceItemAtIndex(9, number("4"));
    equation->removeItemAtIndex(-1);
    equation->removeItemAtIndex(1);
    EXPECT_EQ(text(*equation), "1274");
    equation->replaceLastItemWith(DivisionOperator::create());
    equation->removeLastItem();
    EXPECT_EQ(text(*equation), "127");
    // On an empty list, removing the last item does nothing, and replacing the last item adds the
    // new one, so the text is 8.
    equation->removeAllItems();
    equation->removeLastItem();
    equation->replaceLastItemWith(number("8"));
    EXPECT_EQ(text(*equation), "8");
    // One item is left, so index 1 is just past the end and gives null instead of failing.
    EXPECT_EQ(equation->itemAtIndex(1), nullptr);

    auto inFront
        = make({ number("1"), AdditionOperator::create(), number("2"), MultiplicationOperator::create() });
    // The last number is the 2 at index 2, and the parenthesis lands at index 1, ahead of the +
    // before it. When the number is the first item, as in the next check, it goes in at index 0.
    EXPECT_TRUE(inFront->insertItemInFrontOfLastNumberInput(OpenParenthesesOperator::create()));
    EXPECT_EQ(text(*inFront), "1(+2×");
    auto atStart = make({ number("1") });
    EXPECT_TRUE(atStart->insertItemInFrontOfLastNumberInput(OpenParenthesesOperator::create()));
    EXPECT_EQ(text(*atStart), "(1");
    auto noNumber = make({});
    // Without a number to stand in front of, the call reports false and leaves the list as it was.
    EXPECT_FALSE(noNumber->insertItemInFrontOfLastNumberInput(OpenParenthesesOperator::create()));
    EXPECT_EQ(noNumber->count(), 0u);

    auto nested = make({ OpenParenthesesOperator::create(), OpenParenthesesOperator::create(), number("1"),
        CloseParenthesesOperator::create() });
    // The count is the opened ones less the closed ones: 2 - 1 = 1.
    EXPECT_EQ(nested->getNumberOfOpenParentheses(), 1);
}

// The kept text follows a number changed in place wherever it stands, also when one number object
// stands in several places (a list read from outside may hold it so) and when the changed one
// stands last.
TEST_F(QVCalculatorEquationTests, TheKeptTextFollowsANumberChangedInPlaceInEveryPlace)
{
    auto twice = number("12");
    auto equation = make({ number("7"), AdditionOperator::create() });
    equation->insertItem(twice, 2);
    // Reading the text here matters: it gives the equation a text to keep before the number
    // changes. Without this read, the next check could pass even if a kept text were not
    // refreshed.
    EXPECT_EQ(text(*equation), "7+12");
    twice->enterWithDigit(QVCalculatorOperatorTypeDigitThree, 20, -1);
    EXPECT_EQ(text(*equation), "7+123");
    // The same number again at the end, and before it.
    equation->insertItem(MultiplicationOperator::create(), 3);
    equation->insertItem(twice, 4);
    EXPECT_EQ(text(*equation), "7+123×123");
    twice->enterWithDigit(QVCalculatorOperatorTypeDigitFour, 20, -1);
    EXPECT_EQ(text(*equation), "7+1,234×1,234");
    // This replaces one of the two places where the shared number stands. The other must still
    // follow it, so the next digit turns 1,234 into 12,345 there while the 5 stays.
    equation->replaceItemAtIndex(2, number("5"));
    EXPECT_EQ(text(*equation), "7+5×1,234");
    twice->enterWithDigit(QVCalculatorOperatorTypeDigitFive, 20, -1);
    EXPECT_EQ(text(*equation), "7+5×12,345");
}

// The closed text shows both what closing added to the list and the value found. In 2+3×4=14 the
// multiplication goes first, 12 + 2, and × is what equals repeats as the last binary operator. In
// 16√xx²=16 the root gives 4 and the square gives 16 again.
TEST_F(QVCalculatorEquationTests, ClosingSolvesAndFindsWhatEqualsRepeats)
{
    struct Case {
        const char* name;
        EquationItems items;
        const char* closed;
        QVCalculatorOperatorType repeatable;
    };
    const Case cases[] = {
        { "a trailing binary operator takes the running value", { number("5"), AdditionOperator::create() },
            "5+5=10", QVCalculatorOperatorTypeAddition },
        { "open parentheses are closed",
            { OpenParenthesesOperator::create(), number("2"), AdditionOperator::create(), number("3") },
            "(2+3)=5", QVCalculatorOperatorTypeAddition },
        { "the last repeatable binary operator from the end",
            { number("2"), AdditionOperator::create(), number("3"), MultiplicationOperator::create(),
                number("4") },
            "2+3×4=14", QVCalculatorOperatorTypeMultiplication },
        { "without one, the repeatable unary operator nearest the start",
            { number("16"), SquareRootOperator::create(), SquareOperator::create() }, "16√xx²=16",
            QVCalculatorOperatorTypeSquareRoot },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto equation = make(test.items);
        equation->close();
        EXPECT_TRUE(equation->isClosed());
        EXPECT_EQ(text(*equation), test.closed);
        // An assertion is used here because the next line dereferences the operator.
        ASSERT_TRUE(equation->repeatableOperator());
        EXPECT_EQ(equation->repeatableOperator()->operatorType(), test.repeatable);
    }

    // A lone number takes the repeatable unary operator.
    auto nine = make({ number("9"), SquareRootOperator::create() });
    // This sets the running value to the root of 9, which is 3. Removing the root afterwards
    // leaves a lone 9 in the list, but the equation still remembers the root as repeatable, so
    // closing puts it back and gives 9√x=3.
    nine->calculateIntermediateResult();
    EXPECT_EQ(nine->intermediateResult()->number(), DecimalNumber(3));
    nine->removeLastItem();
    nine->close();
    EXPECT_EQ(text(*nine), "9√x=3");

    // Nothing to evaluate is an error, not a missing result.
    auto nothing = make({});
    nothing->close();
    // The result object exists even though there was nothing to solve, and it holds not-a-number.
    // A null result is a different state: that of an equation not yet solved.
    ASSERT_TRUE(nothing->result());
    EXPECT_TRUE(nothing->result()->isNotANumber());

    // The result survives reopening; recalculate solves again.
    auto edited = make({ number("2"), AdditionOperator::create(), number("3") });
    edited->close();
    edited->reopen();
    EXPECT_FALSE(edited->isClosed());
    EXPECT_EQ(edited->result()->number(), DecimalNumber(5));
    edited->recalculate(); // open: nothing
    EXPECT_FALSE(edited->isClosed());
    // Recalculating acts on a closed equation, so it has to be closed again before its last item
    // is replaced by 4 and solved anew.
    edited->close();
    edited->replaceLastItemWith(number("4"));
    edited->recalculate();
    EXPECT_EQ(text(*edited), "2+4=6");
}

TEST_F(QVCalculatorEquationTests, RunningValueAndRepeatableNumberHelpers)
{
    auto equation
        = make({ number("2"), AdditionOperator::create(), number("3"), MultiplicationOperator::create() });
    equation->calculateIntermediateResult();
    // With × pending, the running value is 3, the operand that × follows, and not the sum 2+3=5.
    EXPECT_EQ(equation->intermediateResult()->number(), DecimalNumber(3));
    EXPECT_EQ(equation->repeatableNumberInput(), equation->intermediateResult());
    EXPECT_EQ(equation->repeatableOperator()->operatorType(), QVCalculatorOperatorTypeMultiplication);
    // This overload evaluates the items it is given, 6² = 36, and stores the outcome as the
    // running value. The equation's own list stays as it was, which the next steps rely on when
    // they look up its items.
    equation->calculateIntermediateResult({ number("6"), SquareOperator::create() });
    EXPECT_EQ(equation->intermediateResult()->number(), DecimalNumber(36));

    // The last number is at index 2, since × stands behind it; the running value becomes that item
    // itself, replacing the 36.
    equation->updateIntermediateResultToLastNumberInput();
    EXPECT_EQ(equation->intermediateResult(), equation->items()[2]);
    // Resetting goes to the first number of the list and moves both the repeatable number and the
    // running value to it.
    equation->resetRepeatableNumberInput();
    EXPECT_EQ(equation->intermediateResult(), equation->items()[0]);
    EXPECT_EQ(equation->repeatableNumberInput(), equation->items()[0]);

    // With no number in the list, both helpers fall back to a number of value zero, so callers can
    // read the value without a null check.
    auto noNumbers = make({ OpenParenthesesOperator::create() });
    noNumbers->resetRepeatableNumberInput();
    EXPECT_EQ(noNumbers->repeatableNumberInput()->number(), DecimalNumber(0));
    noNumbers->updateIntermediateResultToLastNumberInput();
    EXPECT_EQ(noNumbers->intermediateResult()->number(), DecimalNumber(0));
}

// Halves round away from zero on both sides: 2.675 becomes 2.68 and -2.5 becomes -3. Values are
// given as decimal text because a binary double cannot hold 1.005 or 2.675 exactly, which could
// tip the half the wrong way. With 65537 places, 65537 - 65536 = 1 place is left, and -2 rounds to
// whole hundreds, so 1250 becomes 1300.
TEST_F(QVCalculatorEquationTests, ResultsAreRoundedOnlyWhenTheStateAppliesFormatting)
{
    struct Case {
        const char* number;
        std::int64_t places;
        const char* rounded;
    };
    const Case cases[] = {
        { "2.675", 2, "2.68" },
        { "-2.5", 0, "-3" },
        { "1.005", 2, "1.01" },
        { "-1.25", 1, "-1.3" },
        { "7.25", 65537, "7.3" }, // the places are a 16-bit value
        { "1250", -2, "1300" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.number);
        EXPECT_EQ(QVCalculatorEquation::roundUpNumber(DecimalNumber(test.number), test.places),
            DecimalNumber(test.rounded));
    }
    // Not-a-number passes through rounding unchanged in kind. It is checked with isNaN and not by
    // comparing values.
    EXPECT_TRUE(QVCalculatorEquation::roundUpNumber(DecimalNumber::notANumber(), 2).isNaN());

    // A new equation is built and closed on each call, because the engine's settings take effect
    // while solving and not on a result that already exists.
    auto third = [&] {
        auto equation = make({ number("1"), DivisionOperator::create(), number("3") });
        equation->close();
        return equation->result()->number();
    };
    // Setting the places alone does not round: the result is still the full quotient of 1 and 3.
    // It becomes 0.33 once formatting is applied too.
    m_engine->engineState()->setNumberOfDecimalPlaces(2);
    EXPECT_EQ(third(), DecimalNumber(1).dividing(DecimalNumber(3)));
    m_engine->engineState()->setApplyFormatting(true);
    EXPECT_EQ(third(), DecimalNumber("0.33"));
}

// The items are duplicated, so the copy's list holds other objects of equal value. The result, the
// running value and the two repeatable parts are the same objects in both equations, so changing
// one of them in place shows through both.
TEST_F(QVCalculatorEquationTests, CopiesHaveTheirOwnItemsAndShareTheRest)
{
    auto equation = make({ number("2"), AdditionOperator::create(), number("3") });
    equation->setNumberOfDecimalPlaces(4);
    equation->close();
    auto copy = equation->copy();
    ASSERT_EQ(copy->count(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_NE(copy->items()[index], equation->items()[index]);
        EXPECT_TRUE(*copy->items()[index] == *equation->items()[index]);
    }
    EXPECT_EQ(copy->result(), equation->result());
    EXPECT_EQ(copy->intermediateResult(), equation->intermediateResult());
    EXPECT_EQ(copy->repeatableOperator(), equation->repeatableOperator());
    EXPECT_EQ(copy->repeatableNumberInput(), equation->repeatableNumberInput());
    EXPECT_EQ(copy->abacor(), m_engine);
    EXPECT_TRUE(copy->isClosed());
    // The number of decimal places is not carried over: the original has 4 and the copy starts at
    // 0.
    EXPECT_EQ(copy->numberOfDecimalPlaces(), 0);
}

// The first half looks into the raw archive, the second reads it back. Sharing matters because the
// running value and the repeatable number must be items of the restored list again, not equal
// copies beside it.
TEST_F(QVCalculatorEquationTests, TheArchiveKeepsItsSixKeysAndTheSharing)
{
    auto equation
        = make({ number("2"), AdditionOperator::create(), number("3"), MultiplicationOperator::create() });
    equation->calculateIntermediateResult();
    equation->setNumberOfDecimalPlaces(3);
    // The running value and the repeatable number are items of the list.
    ASSERT_EQ(equation->intermediateResult(), equation->items()[2]);

    auto tree = Foundation::KeyedArchiver::archivedPropertyList(equation);
    // A keyed archive stores its objects in one flat array and refers to them by index, so the
    // equation's own dictionary is found by following the root reference from $top.
    const auto& objects = *tree.dictionary()->at("$objects").array();
    const auto& root
        = *objects[tree.dictionary()->at("$top").dictionary()->at("root").uid()->value].dictionary();
    // The equation is still open and has no result, yet the result key must be there too: the keys
    // are written whether or not there is a value.
    for (const char* key : { "result", "operations", "isClosed", "intermediateResult", "repeatableOperation",
             "repeatableNumberInput" })
        EXPECT_TRUE(root.contains(key)) << key;
    // Equal references mean the number was archived once and is pointed to twice, which lets the
    // reader rebuild one shared object.
    EXPECT_EQ(root.at("intermediateResult").uid(), root.at("repeatableNumberInput").uid());

    auto restored = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVCalculatorEquation>(
        Foundation::KeyedArchiver::archivedData(equation), QVAbacorState::archiveClasses());
    EXPECT_EQ(text(*restored), "2+3×");
    EXPECT_EQ(restored->intermediateResult(), restored->items()[2]);
    EXPECT_EQ(restored->repeatableNumberInput(), restored->items()[2]);
    EXPECT_EQ(restored->repeatableOperator(), restored->items()[3]);
    EXPECT_EQ(restored->result(), nullptr);
    EXPECT_FALSE(restored->isClosed());
    // The places were set to 3 but are not part of the archive, so they come back as 0.
    EXPECT_EQ(restored->numberOfDecimalPlaces(), 0);
    // The archive does not bring this test's engine with it; a restored equation belongs to the
    // shared engine.
    EXPECT_EQ(restored->abacor(), QVAbacor::sharedInstance());

    // Closing fills the trailing × with the running value 3, so the archived equation is 2+3×3, 2
    // + 9 = 11.
    equation->close();
    auto closed = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVCalculatorEquation>(
        Foundation::KeyedArchiver::archivedData(equation), QVAbacorState::archiveClasses());
    EXPECT_TRUE(closed->isClosed());
    EXPECT_EQ(text(*closed), "2+3×3=11");
}

TEST_F(QVCalculatorEquationTests, AnArchiveWithItemsOfTheWrongKindIsRefused)
{
    // An operator where the result must be a number.
    struct Wrong final : Foundation::Coding {
        static const Foundation::ArchiveClass& archiveClass()
        {
            // The coder hands out a reference, so the object is static and stays valid after the
            // call returns.
            static const Foundation::ArchiveClass archiveClass { std::string(
                QVCalculatorEquation::className) };
            return archiveClass;
        }
        const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
        void encodeWithCoder(Foundation::KeyedArchiver& coder) const override
        {
            coder.encodeObject(AdditionOperator::create(), QVCalculatorEquation::resultKey);
        }
    };
    auto data = Foundation::KeyedArchiver::archivedData(std::make_shared<Wrong>());
    EXPECT_THROW(Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVCalculatorEquation>(
                     data, QVAbacorState::archiveClasses()),
        Foundation::Error);
}

// 3×(4+5 with its first item replaced: an equation with a hole is refused, never read as ×(4+5.
TEST_F(QVCalculatorEquationTests, AnArchiveIsReadWholeOrRefused)
{
    // Written under a class name, with the keys a test gives.
    struct Written final : Foundation::Coding {
        // Inside the initializers, write in parentheses is the parameter and the one before them
        // is the member. The archive class is kept as a member because classForCoder returns a
        // reference to it.
        Written(std::string name, std::function<void(Foundation::KeyedArchiver&)> write)
            : archiveClass { std::move(name) }
            , write(std::move(write))
        { }
        const Foundation::ArchiveClass& classForCoder() const override { return archiveClass; }
        void encodeWithCoder(Foundation::KeyedArchiver& coder) const override { write(coder); }
        Foundation::ArchiveClass archiveClass;
        std::function<void(Foundation::KeyedArchiver&)> write;
    };
    // Writes the six items 3, ×, (, 4, +, 5 straight under the operations key, with the first one
    // supplied by the caller. The joining rules play no part, so a damaged item reaches the reader
    // in its place.
    auto equationOf = [](std::shared_ptr<Foundation::Coding> first) {
        std::vector<std::shared_ptr<Foundation::Coding>> items { std::move(first),
            MultiplicationOperator::create(), OpenParenthesesOperator::create(), number("4"),
            AdditionOperator::create(), number("5") };
        return Foundation::KeyedArchiver::archivedData(std::make_shared<Written>(
            std::string(QVCalculatorEquation::className), [items](Foundation::KeyedArchiver& coder) {
                coder.encodeArrayOfObjects(items, QVCalculatorEquation::operationsKey);
            }));
    };
    auto numberWritten = [](std::int64_t version, std::int64_t operandType) {
        // Writes a number of value 3 field by field, so that the version and the operand type can
        // be set to values the real class would not write. The two are captured by copy because
        // the callback runs later, during archiving, when this call has already returned.
        return std::make_shared<Written>(
            std::string(QVCalculatorOperatorNumberInput::className), [=](Foundation::KeyedArchiver& coder) {
                coder.encodeInteger(version, "codingVersion");
                coder.encodeInteger(9, "numberType");
                coder.encodeData(
                    Foundation::PropertyListEncoder().encode(EditableDecimal(DecimalNumber(3))), "number");
                coder.encodeInteger(operandType, "operandType");
            });
    };
    // The same bytes go through two ways of reading: this one is given the list of classes it may
    // build, the next one is given none. Both must refuse a damaged item.
    auto readAllowed = [](const Foundation::Data& data) {
        return Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVCalculatorEquation>(
            data, QVAbacorState::archiveClasses());
    };
    auto readRegistered = [](const Foundation::Data& data) {
        return Foundation::KeyedUnarchiver::safeUnarchivedObjectOfClass<QVCalculatorEquation>(data);
    };

    // The undamaged form must read first. It shows that archives written by hand are accepted, so
    // the refusals below are due to the damaged item and not to the way the archive was made.
    auto whole = equationOf(numberWritten(2, 0));
    EXPECT_EQ(text(*readAllowed(whole)), "3×(4+5");
    // An operand type out of range still reads, as typed.
    EXPECT_EQ(text(*readRegistered(equationOf(numberWritten(2, 9)))), "3×(4+5");

    struct Damaged {
        const char* name;
        Foundation::Data data;
    };
    const Damaged damaged[] = {
        { "a number of a version no reader knows", equationOf(numberWritten(9, 0)) },
        { "an item of an unknown class",
            equationOf(std::make_shared<Written>("QVCalculatorOperatorSomethingNew", [](auto&) {})) },
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        try {
            readRegistered(c.data);
            // Reached when the read returns without throwing. It records a failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "read with a hole";
        } catch (const Foundation::Error& error) {
            // The message counts items from one and gives the full length of the list, so the
            // damaged first item is reported as item 1 of 6.
            EXPECT_NE(std::string(error.what()).find("Item 1 of the equation's 6 cannot be read"),
                std::string::npos)
                << error.what();
        }
        EXPECT_THROW(readAllowed(c.data), Foundation::Error);
    }
}

// The parts are searched for separately, so their order and the text between them are free to
// change, but each label must match letter for letter, including the carriage return and tab
// before it.
TEST_F(QVCalculatorEquationTests, TheDescriptionNamesEveryPart)
{
    auto equation = make({ number("2"), AdditionOperator::create(), number("3") });
    equation->close();
    std::string description = equation->description();
    for (const char* part : { "Class: QVCalculatorEquation", "\r\tClosed: 1", "\r\tInput: \"",
             "\r\tIntermeditate Result: ", "\r\tResult: ", "\r\tString representation: 2+3=5" })
        EXPECT_NE(description.find(part), std::string::npos) << part;
    // With false, the equals sign and the result are left out although the equation is closed.
    EXPECT_EQ(equation->getStringRepresentation(false), "2+3");
}
