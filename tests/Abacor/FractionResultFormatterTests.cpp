#include "FractionAbacor/Equation/Formatter/FractionResultFormatter.h"
#include "FractionEquationTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using namespace FractionTesting;
using Abacor::FormattedFractionResult;
using Abacor::FractionEngineResult;
using Abacor::FractionOperand;
using Abacor::FractionResultFormatConfiguration;
using Abacor::FractionResultFormatter;
using Abacor::FractionResultMode;

// The decimal form is tried first, and the fraction pointer is then used without a check, so this
// relies on a result being one of the two forms. An absent part reads "nil", which keeps a missing
// integer ("nil 5/4") apart from an empty text.
std::string text(const FormattedFractionResult& result)
{
    if (auto* decimal = result.asDecimal())
        return "decimal " + decimal->text;
    auto* fraction = result.asFraction();
    auto part = [](const std::optional<std::string>& value) { return value ? *value : std::string("nil"); };
    return "fraction " + part(fraction->integerValue) + " " + part(fraction->numeratorValue) + "/"
        + part(fraction->denominatorValue);
}

// Rows are filled by position, so a row that changes a later column must also spell out the ones
// before it: "no fraction digits" repeats the default "." just to reach its 0.
struct FormatCase { // NOLINT(clang-analyzer-optin.performance.Padding): a table, its columns in reading order
    const char* name;
    FractionOperand operand;
    FractionResultMode mode;
    const char* expected;
    const char* decimalSeparator = ".";
    std::int64_t maximumDecimalDigits = 2;
    bool forceDecimals = false;
};

// The locale is a member, so it is in place before a test body starts and ends with the fixture.
// German text would write 1.234.567,5, so a formatter that followed the locale would fail the "no
// grouping" row.
class FractionResultFormatterTest : public testing::Test {
private:
    // The decimal texts must not depend on the locale: set one whose separators differ.
    Testing::ScopedLocale m_locale { "de_DE" };
};

TEST_F(FractionResultFormatterTest, EveryModeAndItsDecimalSettings)
{
    // The sign is part of the improper text (-5/4) and the decimal text (-1.25), but mixed mode
    // gives "1 1/4" for both signs, so that text alone can't tell them apart. Decimals round half
    // to even at the maximum digits: 1 1/8 is 1.125 and becomes 1,12, while 1 3/8 is 1.375 and
    // becomes 1,38. Forcing decimals pads with zeros up to that maximum, so 1.25 at 4 digits is
    // 1.2500.
    const FormatCase cases[] = {
        { "mixed 1 1/4", operand("1", "1", "4"), FractionResultMode::mixed, "fraction 1 1/4" },
        { "improper 1 1/4", operand("1", "1", "4"), FractionResultMode::improper, "fraction nil 5/4" },
        { "rational 1 1/4", operand("1", "1", "4"), FractionResultMode::rational, "decimal 1.25" },
        { "mixed -1 1/4 keeps the sign out", operand("1", "1", "4", true), FractionResultMode::mixed,
            "fraction 1 1/4" },
        { "improper -1 1/4", operand("1", "1", "4", true), FractionResultMode::improper,
            "fraction nil -5/4" },
        { "rational -1 1/4", operand("1", "1", "4", true), FractionResultMode::rational, "decimal -1.25" },
        { "mixed whole number", operand("2", none, none), FractionResultMode::mixed, "fraction 2 nil/nil" },
        { "improper whole number", operand("2", none, none), FractionResultMode::improper,
            "fraction nil 2/1" },
        { "rational whole number", operand("2", none, none), FractionResultMode::rational, "decimal 2" },
        { "mixed shows the parts as stored", operand(none, "6", "4"), FractionResultMode::mixed,
            "fraction nil 6/4" },
        { "forced decimals", operand("1", "1", "4"), FractionResultMode::rational, "decimal 1.2500", ".", 4,
            true },
        { "unforced decimals", operand("1", "1", "4"), FractionResultMode::rational, "decimal 1.25", ".", 4 },
        { "forced decimals on a whole number", operand("2", none, none), FractionResultMode::rational,
            "decimal 2,000", ",", 3, true },
        { "comma, rounded up", operand("1", "2", "3"), FractionResultMode::rational, "decimal 1,67", "," },
        { "comma, a tie to even below", operand("1", "1", "8"), FractionResultMode::rational, "decimal 1,12",
            "," },
        { "comma, a tie to even above", operand("1", "3", "8"), FractionResultMode::rational, "decimal 1,38",
            "," },
        // From the exact decimal: a double holds 2.675 as 2.67499..., which would give 2.67.
        { "the exact value decides", operand("2", "27", "40"), FractionResultMode::rational, "decimal 2.68" },
        { "no leading zero", operand(none, "1", "2"), FractionResultMode::rational, "decimal .5" },
        { "no grouping", operand("1234567", "1", "2"), FractionResultMode::rational, "decimal 1234567.5" },
        { "no fraction digits", operand("1", "1", "2"), FractionResultMode::rational, "decimal 2", ".", 0 },
        { "a third cut at the maximum", operand(none, "1", "3"), FractionResultMode::rational,
            "decimal .333333", ".", 6 },
        { "mixed not-a-number", FractionOperand::notANumber(), FractionResultMode::mixed,
            "fraction NaN nil/nil" },
        { "improper not-a-number", FractionOperand::notANumber(), FractionResultMode::improper,
            "fraction nil NaN/1" },
        { "rational not-a-number", FractionOperand::notANumber(), FractionResultMode::rational,
            "decimal NaN" },
    };
    FractionResultFormatter formatter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument stays "," even in rows whose decimal separator is a comma too, and
        // 1234567.5 shows that it does not reach the text. The 12 is the value
        // maximumVisibleDigits() returns; no row comes near it, the longest having eight digits.
        FractionResultFormatConfiguration configuration(
            c.mode, c.decimalSeparator, ",", c.forceDecimals, 12, c.maximumDecimalDigits);
        // A new configuration has no result, and formatting it as it is would give a plain "0" in
        // any mode, so the operand has to be set before the call.
        configuration.setResult(FractionEngineResult(c.operand, {}));
        EXPECT_EQ(text(formatter.formatResult(configuration)), c.expected);
    }
}

// Without a result the answer is a decimal even in the mixed and improper modes, so a caller can't
// tell from the mode which form it will get. The "0" is also not padded, although decimals are
// forced here with a maximum of 4, which would otherwise give four zeros after the separator.
TEST_F(FractionResultFormatterTest, NoResultIsZeroInEveryMode)
{
    FractionResultFormatter formatter;
    for (auto mode : Swift::allCases<FractionResultMode>()) {
        FractionResultFormatConfiguration configuration(mode, ".", ",", true, 12, 4);
        EXPECT_EQ(formatter.formatResult(configuration), FormattedFractionResult::decimal("0"));
    }
}

// The minimum is 0 until decimals are forced and then equals the current maximum. It is not a copy
// taken when forcing is switched on: lowering the maximum from 5 to 3 afterwards moves the minimum
// to 3 as well.
TEST(FractionResultFormatConfigurationTest, MinimumDecimalDigitsFollowForceDecimals)
{
    FractionResultFormatConfiguration configuration(FractionResultMode::rational, ".", ",", false, 12, 5);
    EXPECT_FALSE(configuration.result());
    EXPECT_EQ(configuration.minimumDecimalDigits(), 0);
    configuration.setForceDecimals(true);
    EXPECT_EQ(configuration.minimumDecimalDigits(), 5);
    configuration.setMaximumDecimalDigits(3);
    EXPECT_EQ(configuration.minimumDecimalDigits(), 3);
    EXPECT_EQ(configuration.maximumVisibleDigits(), 12);
}

// The components' texts are put together with nothing between them, so the spaces around + in the
// source text are gone, and an equation without components gives an empty string. An operand in
// round brackets and one in square brackets print in the same style.
TEST(FractionResultFormatterEquationTest, JoinsTheComponentsDebugTexts)
{
    FractionResultFormatter formatter;
    EXPECT_EQ(formatter.format(*equation("")), "");
    EXPECT_EQ(formatter.format(*equation("(|1|2) + [2|1|3]")),
        "FractionOperand: (1/2)FractionOperator: +FractionOperand: (2+(1/3))");
}

// The debug texts differ from the enumerator names: mixed reads "Compound" and improper reads
// "simple", so neither can be derived from the other.
TEST(FractionResultModeTest, TextsAndShifting)
{
    EXPECT_EQ(Abacor::debugDescription(FractionResultMode::mixed), "Compound");
    EXPECT_EQ(Abacor::debugDescription(FractionResultMode::improper), "simple");
    EXPECT_EQ(Abacor::debugDescription(FractionResultMode::rational), "decimalNumber");

    // One variable goes through three shifts, so the last step proves that rational wraps round to
    // mixed instead of running past the end.
    FractionResultMode mode = FractionResultMode::mixed;
    Abacor::shiftToRight(mode);
    EXPECT_EQ(mode, FractionResultMode::improper);
    Abacor::shiftToRight(mode);
    EXPECT_EQ(mode, FractionResultMode::rational);
    Abacor::shiftToRight(mode);
    EXPECT_EQ(mode, FractionResultMode::mixed);

    // A mode is encoded as its number, here 2 for rational. Changing the number behind a mode
    // would make data encoded earlier decode as another mode.
    auto data = Foundation::JSONEncoder().encode(std::vector { FractionResultMode::rational });
    EXPECT_EQ(Foundation::stringView(data), "[2]");
    EXPECT_EQ(Foundation::JSONDecoder().decode<std::vector<FractionResultMode>>(data)[0],
        FractionResultMode::rational);
    // No mode has the number 3, so decoding has to throw; otherwise the caller would hold an enum
    // value that matches none of the modes.
    EXPECT_THROW(
        Foundation::JSONDecoder().decode<std::vector<FractionResultMode>>(Foundation::dataFromString("[3]")),
        Foundation::DecodingError);
}

} // namespace
