/*
 * Exercises number entry from single key presses up to the texts shown for the result. Most tests
 * type a string of keys into an input and compare a compact state string, which shows the digits
 * and the entered separator that the decimal value alone would hide. Others cover constants, the
 * read-only flag, copying and equality. Texts are checked twice: with no text source installed,
 * where the input builds plain text itself, and with a recording source that returns preset
 * answers and keeps the arguments it was given. Random constants are made repeatable by swapping
 * the random source for a moment.
 */
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "tests/Abacor/NumberInputTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Abacor;
using namespace NumberInputTesting;
using Foundation::DecimalNumber;

namespace {

using Input = std::shared_ptr<QVCalculatorOperatorNumberInput>;

// Goes through key entry, not through a decimal value, so a lone separator and trailing zeros are
// kept: "2.50" holds two fractional digits here, while an input created from the value 2.5 holds
// one.
Input typedNumber(std::string_view keys)
{
    auto input = QVCalculatorOperatorNumberInput::create();
    enter(*input, typed(keys));
    return input;
}

// Leaves no text source installed, whatever a test installs.
class NumberInputTest : public testing::Test {
protected:
    void SetUp() override { EquationItemTextSource::install(nullptr); }
    // Runs even when a fatal assertion has left the test body early, so a source installed by a
    // test does not reach the next one.
    void TearDown() override { EquationItemTextSource::install(nullptr); }
};

} // namespace

using QVCalculatorOperatorNumberInputTests = NumberInputTest;

TEST_F(QVCalculatorOperatorNumberInputTests, Keys)
{
    struct Case {
        const char* name;
        // A factory rather than an object, so the input is made only when its row runs.
        std::function<Input()> start;
        // A key may carry a cursor position; without one it acts at the end. Positions count the
        // characters of the ungrouped text, including the minus sign, the separator and the 0
        // shown for an empty integer part. In "-1234" position 2 lies after the 1, so a dot there
        // gives -1.234.
        std::vector<Key> keys;
        // With a budget of 9, 1234567 takes seven digits and two grouping separators, so an eighth
        // digit is refused. 123456. takes six digits, one grouping separator and the separator,
        // which leaves room for one fractional digit.
        std::int64_t maxDigitsVisible;
        // "-12|5 E" reads as minus, integer digits 12, fractional digit 5, separator entered. "12|
        // E" is 12 with a lone separator, and "|" is an empty input.
        const char* expected;
    };
    auto empty = [] { return QVCalculatorOperatorNumberInput::create(); };
    // Starts from a value instead of keys. The returned closure keeps just the pointer, which
    // stays valid because the rows pass string literals.
    auto number = [](const char* text) {
        return
            [text] { return QVCalculatorOperatorNumberInput::create(DecimalNumber(std::string_view(text))); };
    };
    auto keys = [](const char* text) { return [text] { return typedNumber(text); }; };
    // A refused key leaves the input as it was. The 000 key adds as many zeros as fit: 12345
    // becomes 1234500, since a third zero would need ten characters. Deleting the 1 of 105 leaves
    // 05, which is reduced to 5. Moving the separator keeps the order of the digits, so a dot at
    // position 4 of 12.34 gives 123.4. In front of a minus sign a digit goes in behind the sign,
    // while a backspace does nothing.
    const Case cases[] = {
        // The budget counts the grouping separators of the integer part and the separator.
        { "budget 9: seven digits fill nine characters", empty, typed("1234567"), 9, "1234567|" },
        { "budget 9: the eighth digit is refused", empty, typed("12345678"), 9, "1234567|" },
        { "budget 9 with 123456.: one fractional digit", empty, typed("123456.789"), 9, "123456|7 E" },
        { "budget 3: three digits, then no separator", empty, typed("123.4"), 3, "123|" },
        { "budget 2: 0.5 fits as two digits", empty, typed(".5"), 2, "|5 E" },
        // The separator.
        { "dot on an empty number", empty, typed("."), 9, "| E" },
        { "dot then five", empty, typed(".5"), 9, "|5 E" },
        { "second dot at the end changes nothing", empty, typed("1.2."), 9, "1|2 E" },
        { "dot among integer digits", keys("1234"), { { QVCalculatorOperatorTypeDigitDot, 2 } }, 9,
            "12|34 E" },
        { "dot among integer digits moves the separator", keys("12.34"),
            { { QVCalculatorOperatorTypeDigitDot, 1 } }, 9, "1|234 E" },
        { "dot in the fractional digits moves the separator", keys("12.34"),
            { { QVCalculatorOperatorTypeDigitDot, 4 } }, 9, "123|4 E" },
        { "dot right after the integer part", keys("12"), { { QVCalculatorOperatorTypeDigitDot, 2 } }, 9,
            "12| E" },
        { "dot on a negative number counts the sign", keys("1234~"),
            { { QVCalculatorOperatorTypeDigitDot, 2 } }, 9, "-1|234 E" },
        // Backspace at the end.
        { "backspace on 0. clears the separator", empty, typed(".<"), 9, "|" },
        { "backspace on 12.5 keeps the separator", empty, typed("12.5<"), 9, "12| E" },
        { "second backspace clears the separator", empty, typed("12.5<<"), 9, "12|" },
        { "backspace down to nothing", empty, typed("12<<<"), 9, "|" },
        // Backspace with a cursor.
        { "backspace after the minus sign deletes it", number("-7"),
            { { QVCalculatorOperatorTypeBackspace, 1 } }, 9, "7|" },
        { "backspace at the start does nothing", number("-7"), { { QVCalculatorOperatorTypeBackspace, 0 } },
            9, "-7|" },
        { "backspace after the separator joins the digits", keys("12.34"),
            { { QVCalculatorOperatorTypeBackspace, 3 } }, 9, "1234|" },
        { "backspace in the integer digits", keys("123"), { { QVCalculatorOperatorTypeBackspace, 2 } }, 9,
            "13|" },
        { "backspace of the first digit of 105 drops the zero", keys("105"),
            { { QVCalculatorOperatorTypeBackspace, 1 } }, 9, "5|" },
        { "backspace in the fractional digits", keys("12.34"), { { QVCalculatorOperatorTypeBackspace, 4 } },
            9, "12|4 E" },
        { "backspace of the separator of 0.", keys("."), { { QVCalculatorOperatorTypeBackspace, 2 } }, 9,
            "|" },
        { "backspace behind the digits of 0.5", number("0.5"), { { QVCalculatorOperatorTypeBackspace, 3 } },
            9, "| E" },
        { "backspace of the separator of 12.", keys("12."), { { QVCalculatorOperatorTypeBackspace, 3 } }, 9,
            "12|" },
        { "backspace beyond the text does nothing", keys("12"), { { QVCalculatorOperatorTypeBackspace, 9 } },
            9, "12|" },
        { "backspace with a minus sign counts it", keys("123~"), { { QVCalculatorOperatorTypeBackspace, 2 } },
            9, "-23|" },
        // Digits with a cursor.
        { "digit after the fraction of 0.5", number("0.5"), { { QVCalculatorOperatorTypeDigitSeven, 3 } }, 9,
            "|57 E" },
        { "digit after the separator of 0.5", number("0.5"), { { QVCalculatorOperatorTypeDigitSeven, 2 } }, 9,
            "|75 E" },
        { "digit after the 0 shown for nothing", empty, { { QVCalculatorOperatorTypeDigitSeven, 1 } }, 9,
            "7|" },
        { "digit inside the integer digits", keys("125"), { { QVCalculatorOperatorTypeDigitThree, 2 } }, 9,
            "1235|" },
        { "digit after a minus sign", keys("12~"), { { QVCalculatorOperatorTypeDigitFive, 1 } }, 9, "-512|" },
        { "digit in front of the minus sign goes to the front", keys("12~"),
            { { QVCalculatorOperatorTypeDigitFive, 0 } }, 9, "-512|" },
        { "digit beyond the integer digits is refused", keys("12"),
            { { QVCalculatorOperatorTypeDigitFive, 5 } }, 9, "12|" },
        { "digit at the end goes to the fraction once the separator is typed", empty, typed("1.0"), 9,
            "1|0 E" },
        // Zeros.
        { "000 on nothing gives one zero", empty, typed("T"), 9, "0|" },
        { "000 on 5", empty, typed("5T"), 9, "5000|" },
        { "000 within the budget", empty, typed("12345T"), 9, "1234500|" },
        { "00 changes nothing", empty, typed("5D"), 9, "5|" },
        { "a second leading zero is refused", empty, typed("00"), 9, "0|" },
        { "a digit replaces a leading zero", empty, typed("05"), 9, "5|" },
        { "zeros after the separator", empty, typed("0.00"), 9, "0|00 E" },
        // Sign and clear.
        { "sign", empty, typed("12~"), 9, "-12|" },
        { "sign twice", empty, typed("12~~"), 9, "12|" },
        { "sign of nothing", empty, typed("~"), 9, "-|" },
        { "clear", empty, typed("12.5C"), 9, "|" },
        // Keys that are no digit-entry keys.
        { "other keys change nothing", keys("12.5"),
            { { QVCalculatorOperatorTypeArrowRight }, { QVCalculatorOperatorTypeArrowLeft },
                { QVCalculatorOperatorTypeArrowRightLeft }, { QVCalculatorOperatorTypeArrowUpDown },
                { QVCalculatorOperatorTypeAddition }, { QVCalculatorOperatorTypeNone },
                { static_cast<QVCalculatorOperatorType>(1000) } },
            9, "12|5 E" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = c.start();
        // The budget applies to these keys only; a row that starts from typed keys has entered
        // them before this call.
        enter(*input, c.keys, c.maxDigitsVisible);
        EXPECT_EQ(state(*input), c.expected);
    }
}

TEST_F(QVCalculatorOperatorNumberInputTests, NotANumberTakesOnlyClear)
{
    auto input = QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    EXPECT_TRUE(input->isNotANumber());
    // A digit, the sign key and backspace all leave the error in place.
    enter(*input, typed("5~<"));
    EXPECT_TRUE(input->isNotANumber());
    // Clear turns the error into an empty input, so the 5 that follows is an ordinary first digit.
    enter(*input, typed("C5"));
    EXPECT_FALSE(input->isNotANumber());
    EXPECT_EQ(input->number(), DecimalNumber(5));

    auto reset = QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    // reset() clears the error as well; this input is not read-only.
    reset->reset();
    EXPECT_EQ(reset->number(), DecimalNumber(0));
}

TEST_F(QVCalculatorOperatorNumberInputTests, OperandMembers)
{
    auto empty = QVCalculatorOperatorNumberInput::create();
    EXPECT_EQ(empty->operatorType(), QVCalculatorOperatorTypeNumberInput);
    EXPECT_EQ(empty->numberType(), QVCalculatorOperatorTypeNumberInput);
    EXPECT_EQ(empty->operandType(), NumberInputOperandType::typed);
    EXPECT_FALSE(empty->isReadOnly());
    // An empty input has no value of its own, yet number() still answers zero.
    EXPECT_FALSE(empty->hasValue());
    EXPECT_EQ(empty->number(), DecimalNumber(0));
    EXPECT_EQ(empty->currentFractionalPosition(), 0);
    EXPECT_FALSE(empty->hasDecimalPart());
    EXPECT_EQ(empty->decimalSeparatorLocation(), QVCalculatorOperatorNumberInput::notFound);
    // The largest signed 64-bit value, held as unsigned. Compare with notFound before using a
    // location as an index.
    EXPECT_EQ(QVCalculatorOperatorNumberInput::notFound, 9223372036854775807u);

    auto separatorOnly = typedNumber("12.");
    // A lone separator already counts as position 1, although there is no fractional digit yet.
    EXPECT_EQ(separatorOnly->currentFractionalPosition(), 1);
    EXPECT_TRUE(separatorOnly->hasDecimalPart());
    EXPECT_TRUE(separatorOnly->hasOnlyEnteredDecimalSeparator());
    // The location is tied to fractional digits, not to the entered separator, so 12. has none.
    EXPECT_EQ(separatorOnly->decimalSeparatorLocation(), QVCalculatorOperatorNumberInput::notFound);

    auto fraction = typedNumber("12.50~");
    EXPECT_EQ(fraction->number(), DecimalNumber("-12.5"));
    // Counts the typed digits, the trailing zero included. The position handed to the text source
    // is one higher for the same digits, so the two numbers are not interchangeable.
    EXPECT_EQ(fraction->currentFractionalPosition(), 2);
    EXPECT_FALSE(fraction->hasOnlyEnteredDecimalSeparator());
    // The number of integer digits in front of the separator; the minus sign of -12.50 is not
    // counted.
    EXPECT_EQ(fraction->decimalSeparatorLocation(), 2u);
    EXPECT_TRUE(fraction->showMinusSign());
    EXPECT_TRUE(fraction->isNegative());
    EXPECT_FALSE(fraction->isConstant());
    EXPECT_FALSE(fraction->isNotANumber());

    // initWithNumber: the separator counts as entered when the value has fractional digits.
    auto half = QVCalculatorOperatorNumberInput::create(DecimalNumber("0.5"));
    EXPECT_EQ(state(*half), "|5 E");
    // Zero, not notFound: the integer side of 0.5 is empty, so the separator comes before the
    // first digit.
    EXPECT_EQ(half->decimalSeparatorLocation(), 0u);
    EXPECT_EQ(state(*QVCalculatorOperatorNumberInput::create(DecimalNumber(12))), "12|");

    // Seen as an item.
    std::shared_ptr<EquationItem> item = fraction;
    EXPECT_TRUE(isOperand(item));
    EXPECT_FALSE(isOperator(item));
}

TEST_F(QVCalculatorOperatorNumberInputTests, Constants)
{
    auto pi
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeConstantPi);
    EXPECT_EQ(pi->editableNumber().integerDigits(), EditableDecimal::Digits { 3 });
    ASSERT_EQ(pi->editableNumber().numberOfFractionalDigits(), 35);
    const auto& fractional = pi->editableNumber().fractionalDigits();
    // The last three digits are checked one by one because lost precision or rounding would show
    // at the tail first.
    EXPECT_EQ(fractional[32], 2);
    EXPECT_EQ(fractional[33], 8);
    EXPECT_EQ(fractional[34], 8);
    EXPECT_EQ(pi->number(), DecimalNumber("3.14159265358979323846264338327950288"));
    EXPECT_TRUE(pi->decimalSeparatorEntered());
    EXPECT_TRUE(pi->isReadOnly());
    EXPECT_EQ(pi->numberType(), QVCalculatorOperatorTypeConstantPi);
    EXPECT_EQ(pi->operatorType(), QVCalculatorOperatorTypeNumberInput);
    EXPECT_EQ(pi->operandType(), NumberInputOperandType::pi);
    EXPECT_TRUE(pi->isConstant());

    auto copy = pi->copy();
    // A copy of pi keeps the digits, the number type and the read-only flag but is no longer a
    // constant.
    EXPECT_FALSE(copy->isConstant());
    EXPECT_TRUE(copy->isReadOnly());
    EXPECT_EQ(copy->numberType(), QVCalculatorOperatorTypeConstantPi);
    // Equality holds in both directions although only one side is a constant, so it cannot be used
    // to tell the two apart.
    EXPECT_TRUE(*copy == *pi);
    EXPECT_TRUE(*pi == *copy);

    auto e = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
        QVCalculatorOperatorTypeConstantNaturalExponent);
    // One fractional digit fewer than pi: rounded to 35 places e ends in 0, and that zero is not
    // part of the value.
    EXPECT_EQ(e->number(), DecimalNumber("2.7182818284590452353602874713526625"));
    EXPECT_EQ(e->operandType(), NumberInputOperandType::naturalExponent);
    EXPECT_EQ(e->numberType(), QVCalculatorOperatorTypeConstantNaturalExponent);
    EXPECT_TRUE(e->isReadOnly());

    // Any other type: a read-only typed zero with that number type.
    auto other
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeAddition);
    // A type that names no constant is not refused; the caller still gets an input.
    EXPECT_EQ(other->operandType(), NumberInputOperandType::typed);
    EXPECT_EQ(other->number(), DecimalNumber(0));
    EXPECT_FALSE(other->decimalSeparatorEntered());
    EXPECT_TRUE(other->isReadOnly());
    EXPECT_EQ(other->numberType(), QVCalculatorOperatorTypeAddition);
}

TEST_F(QVCalculatorOperatorNumberInputTests, ReadOnlyNumbers)
{
    auto pi
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeConstantPi);
    // Neither reset() nor the clear key changes a read-only input.
    pi->reset();
    enter(*pi, typed("C"));
    EXPECT_EQ(pi->number(), DecimalNumber(std::string_view(QVCalculatorOperatorNumberInput::piText)));
    // The sign key is not blocked by the read-only flag, so a constant can be negated in place.
    enter(*pi, typed("~"));
    EXPECT_EQ(pi->number(), DecimalNumber("-3.14159265358979323846264338327950288"));
    EXPECT_TRUE(pi->isNegative());

    // A memory number the engine marks read-only.
    auto memory = typedNumber("42.");
    memory->setIsReadOnly(true);
    memory->reset();
    enter(*memory, typed("C"));
    // The lone separator has survived too, so the refused clear has not touched any part of the
    // entry.
    EXPECT_EQ(state(*memory), "42| E");
    // The flag is looked at when reset() is called, so lifting it makes the same input clearable
    // again.
    memory->setIsReadOnly(false);
    memory->reset();
    EXPECT_EQ(state(*memory), "|");
}

TEST_F(QVCalculatorOperatorNumberInputTests, RandomConstant)
{
    struct Case {
        std::uint64_t drawn;
        const char* expected;
    };
    // 2^53 is the divisor that maps a draw to 0...1. A double holds each whole number up to it
    // exactly.
    const std::uint64_t top = std::uint64_t(1) << 53;
    // A draw of 2^52 gives 2^52 / 2^53 = 0.5. Both ends are covered: 0 gives 0 and the bound
    // itself gives 1.
    const Case cases[] = {
        { 0, "0" }, { top, "1" }, { top / 2, "0.5" }, { top / 4, "0.25" },
        { 1, "0.00000000000000011102230246251565" }, // 2^-53, shortest round-trip text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::uint64_t askedBound = 0;
        // Setting a source hands back the one in use, which is needed to restore it. The lambda
        // refers to locals of this loop body, so it must not stay installed past the iteration.
        auto previous = QVCalculatorOperatorNumberInput::setRandomSource([&](std::uint64_t upperBound) {
            askedBound = upperBound;
            return c.drawn;
        });
        auto random = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
            QVCalculatorOperatorTypeConstantRandom);
        // Put back before the checks, so a failing one cannot leave the replaced source behind.
        QVCalculatorOperatorNumberInput::setRandomSource(previous);
        // The bound passed on is 2^53 itself, and the row that draws it shows that it counts as a
        // possible draw.
        EXPECT_EQ(askedBound, top);
        EXPECT_EQ(random->number(), DecimalNumber(std::string_view(c.expected)));
        EXPECT_EQ(random->operandType(), NumberInputOperandType::random);
        EXPECT_EQ(random->numberType(), QVCalculatorOperatorTypeConstantRandom);
        EXPECT_TRUE(random->isReadOnly());
        // 0 and 1 have no fractional digits and so no entered separator; 0.5 and 0.25 have both.
        EXPECT_EQ(random->decimalSeparatorEntered(), random->editableNumber().hasFractionalDigits());
    }

    // The system's source stays within 0...1.
    for (int draw = 0; draw < 20; ++draw) {
        auto random = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
            QVCalculatorOperatorTypeConstantRandom);
        // Written as "not below 0" and "not above 1", so that a draw of exactly 0 or 1 passes.
        EXPECT_FALSE(
            random->number().compare(DecimalNumber(0)) == DecimalNumber::ComparisonResult::orderedAscending);
        EXPECT_FALSE(
            random->number().compare(DecimalNumber(1)) == DecimalNumber::ComparisonResult::orderedDescending);
    }
}

TEST_F(QVCalculatorOperatorNumberInputTests, CopyTakesTheDigitsOfTheValue)
{
    auto typedInput = typedNumber("2.50~");
    typedInput->setIsReadOnly(true);
    typedInput->setNumberType(QVCalculatorOperatorTypeConstantRandom);
    // The copy is made from the value, so 2.50 arrives as 2.5. Archiving differs here: it stores
    // the number of trailing zeros and brings them back.
    auto copy = typedInput->copy();
    EXPECT_NE(copy.get(), typedInput.get());
    EXPECT_EQ(state(*copy), "-2|5 E"); // the typed trailing zero is not carried over
    EXPECT_TRUE(copy->isReadOnly());
    EXPECT_EQ(copy->numberType(), QVCalculatorOperatorTypeConstantRandom);
    EXPECT_EQ(copy->operandType(), NumberInputOperandType::typed);
    // The lost zero does not matter to equality, which compares values and not typed digits.
    EXPECT_TRUE(*copy == *typedInput);

    // The entered separator goes with the copy even without fractional digits.
    auto separatorOnly = typedNumber("5.");
    // copyWithZone() returns the base item type, hence the cast back to the number input.
    auto separatorCopy
        = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(separatorOnly->copyWithZone());
    ASSERT_TRUE(separatorCopy);
    EXPECT_EQ(state(*separatorCopy), "5| E");

    // Independent objects.
    enter(*separatorCopy, typed("7"));
    EXPECT_EQ(state(*separatorOnly), "5| E");
}

TEST_F(QVCalculatorOperatorNumberInputTests, Equality)
{
    auto number = [](const char* keys) { return typedNumber(keys); };
    // Trailing zeros do not count, since both sides have the value 2.5 and an entered separator.
    EXPECT_TRUE(*number("2.50") == *number("2.5"));
    EXPECT_FALSE(*number("2.5") == *number("2.6"));
    EXPECT_FALSE(*number("5.") == *number("5")); // the entered separator counts
    auto readOnly = number("5");
    readOnly->setIsReadOnly(true);
    // The read-only flag and the number type each make two inputs with the same digits unequal.
    EXPECT_FALSE(*readOnly == *number("5"));
    auto otherType = number("5");
    otherType->setNumberType(QVCalculatorOperatorTypeConstantPi);
    EXPECT_FALSE(*otherType == *number("5"));
    EXPECT_FALSE(number("5")->isEqual(nullptr));
    // An item of another class is unequal whichever side the comparison starts from; the next line
    // asks the other way round.
    EXPECT_FALSE(number("5")->isEqual(ResultEquationItem::create().get()));
    EXPECT_FALSE(*ResultEquationItem::create() == *number("5"));
}

TEST_F(QVCalculatorOperatorNumberInputTests, PlainTextsWithoutATextSource)
{
    struct Case {
        const char* keys;
        const char* text;
    };
    // Without a source the text follows the typed digits: trailing zeros and a lone separator
    // stay, a 0 fills an empty integer part, and a minus sign shows even on zero. No grouping
    // separators are added, as 1234567 shows.
    const Case cases[] = {
        { "", "0" },
        { "5.0", "5.0" },
        { "5.20", "5.20" },
        { "5.", "5." },
        { ".", "0." },
        { "~", "-0" },
        { "1234567~", "-1234567" },
        { ".05", "0.05" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto input = typedNumber(c.keys);
        EXPECT_EQ(input->currentValue(), c.text);
        // The three texts agree here because there is no source to group or format them
        // differently.
        EXPECT_EQ(input->currentValueWithoutGroupingSeparators(), c.text);
        EXPECT_EQ(input->equationDisplayText(), c.text);
        // There is no source to supply the exponent text that scientific notation is recognised
        // by.
        EXPECT_FALSE(input->isScientificNotation());
    }
    // The error text is built in and needs no text source either.
    EXPECT_EQ(QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber())->currentValue(), "Error");
}

namespace {

// Stands in for the calculator text helper and records what it is asked.
class RecordingTextSource final : public EquationItemTextSource {
public:
    // Returns what the test has put in the public field. An empty optional plays a source that has
    // no text to give.
    std::optional<std::string> getEquationTextForOperator(const EquationItem&) const override
    {
        return equationText;
    }
    std::optional<std::string> getShortOperatorText(QVCalculatorOperatorType type) const override
    {
        // Remembers the requested type, so the test can tell which key's short text was looked up.
        askedShortText = type;
        return shortText;
    }
    std::string formatDecimalNumber(const DecimalNumber& number, std::int64_t fractionalPosition,
        bool showMinusSign, std::int64_t maxVisibleDigits, std::int64_t maxVisibleFractionalDigits,
        bool applyUserPreferredFormatting) const override
    {
        // Keeps the latest call only; a later call overwrites it, so a test has to look right
        // after the request it cares about.
        formatted = Call { number, fractionalPosition, showMinusSign, maxVisibleDigits,
            maxVisibleFractionalDigits, applyUserPreferredFormatting };
        return formattedText;
    }
    std::optional<std::string> groupingSeparator() const override { return grouping; }

    struct Call {
        DecimalNumber number;
        std::int64_t fractionalPosition;
        bool showMinusSign;
        std::int64_t maxVisibleDigits;
        std::int64_t maxVisibleFractionalDigits;
        bool applyUserPreferredFormatting;
    };
    std::optional<std::string> equationText;
    std::optional<std::string> shortText;
    std::string formattedText;
    std::optional<std::string> grouping;
    // Mutable because the overrides that fill these fields are const.
    mutable std::optional<Call> formatted;
    mutable std::optional<QVCalculatorOperatorType> askedShortText;
};

} // namespace

TEST_F(QVCalculatorOperatorNumberInputTests, TextsComeFromTheTextSource)
{
    // The test keeps its own pointer after installing the source, so it can change the preset
    // answers between checks.
    auto source = std::make_shared<RecordingTextSource>();
    EquationItemTextSource::install(source);

    // The position the text operation reads: 0 none, 1 a lone separator, k + 1 for k digits.
    struct Case {
        const char* keys;
        std::int64_t position;
    };
    // 5.20 has two fractional digits and so position 3; 5.0 has one and position 2. Without the
    // extra step one digit would look like a lone separator.
    const Case cases[] = { { "5", 0 }, { "5.", 1 }, { "5.0", 2 }, { "5.20", 3 }, { ".", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        source->formattedText = "text";
        EXPECT_EQ(typedNumber(c.keys)->currentValue(), "text");
        ASSERT_TRUE(source->formatted);
        EXPECT_EQ(source->formatted->fractionalPosition, c.position);
        // currentValue() passes fixed limits of 100 and asks for no user formatting, whatever was
        // typed.
        EXPECT_EQ(source->formatted->maxVisibleDigits, 100);
        EXPECT_EQ(source->formatted->maxVisibleFractionalDigits, 100);
        EXPECT_FALSE(source->formatted->applyUserPreferredFormatting);
        EXPECT_FALSE(source->formatted->showMinusSign);
    }
    typedNumber("~")->currentValue();
    // The sign travels as a separate argument because the number is zero and cannot carry it.
    EXPECT_TRUE(source->formatted->showMinusSign);
    EXPECT_TRUE(source->formatted->number.isZero());

    // Grouping separators are taken out, several bytes long or not.
    source->formattedText = "1,234,567.5";
    source->grouping = ",";
    // Each occurrence is removed, not just the first; the decimal point stays.
    EXPECT_EQ(typedNumber("1234567.5")->currentValueWithoutGroupingSeparators(), "1234567.5");
    source->formattedText = "1\u202f234\u202f567,5";
    // U+202F takes three bytes in UTF-8 and has to be removed as a unit. The comma is the decimal
    // separator in this text and stays.
    source->grouping = "\u202f";
    EXPECT_EQ(typedNumber("1234567.5")->currentValueWithoutGroupingSeparators(), "1234567,5");
    // With no grouping separator known, the formatted text is returned unchanged.
    source->grouping.reset();
    EXPECT_EQ(typedNumber("1234567.5")->currentValueWithoutGroupingSeparators(), "1\u202f234\u202f567,5");

    // The equation text, and scientific notation by the short text of key 46.
    source->equationText = "1.2e5";
    source->shortText = "e";
    auto input = typedNumber("5");
    EXPECT_EQ(input->equationDisplayText(), "1.2e5");
    // Scientific because the equation text "1.2e5" contains the short text "e".
    EXPECT_TRUE(input->isScientificNotation());
    EXPECT_EQ(source->askedShortText, QVCalculatorOperatorTypeConstantNaturalExponent);
    source->equationText = "120,000";
    // "120,000" does not contain "e". The same input answers differently now, so the result
    // follows the source and is not kept from the earlier call.
    EXPECT_FALSE(input->isScientificNotation());
    source->equationText = "1.2e5";
    source->shortText.reset();
    // Without a short text there is nothing to look for, so the answer is false even for "1.2e5".
    EXPECT_FALSE(input->isScientificNotation());
    source->equationText.reset();
    // An installed source that has no equation text gives an empty string. The plain digits are
    // used only when no source is installed.
    EXPECT_EQ(input->equationDisplayText(), "");
}
