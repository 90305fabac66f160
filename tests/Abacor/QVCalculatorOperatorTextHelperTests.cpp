/*
 * Pins the texts that the operator text helper gives for calculator key types: in an equation, on
 * a key, as a key's body with its small corner parts, and spoken. Each test gets a fresh
 * configuration and a helper built on it; tables of raw type values are run through the helper and
 * compared with literal texts. Three things outside the helper steer its answers: the current
 * locale for signs, the configuration for the decimal separator, and the main bundle's strings for
 * translations. Locale and bundle outlive a single test, so the fixture has to undo changes to
 * them.
 */
#include "Abacor/Text/KeyCommandMapper.h"
#include "Abacor/Text/QVCalculatorOperatorTextHelper.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <gtest/gtest.h>
#include <set>
#include <string_view>

using namespace Abacor;

namespace {

class QVCalculatorOperatorTextHelperTests : public testing::Test {
protected:
    // Empties the English table after each test. The main bundle outlives the fixture, so without
    // this a translation such as "mc" to "MC" would still apply in the next test, where the tables
    // expect the bare keys.
    void TearDown() override { Foundation::Bundle::main()->setStrings("en", "Localizable", {}); }

    // Casts raw numbers, so that the tables can also hold values without an enumerator, such as -1
    // and 71.
    static QVCalculatorOperatorType type(std::int64_t value)
    {
        return static_cast<QVCalculatorOperatorType>(value);
    }

    // Declared before m_helper because members are initialised in this order and the helper is
    // built from it. Both hold the same object, so a test can change a setting here and see it in
    // the helper's next text.
    std::shared_ptr<CalculatorTextHelperConfiguration> m_configuration
        = CalculatorTextHelperConfiguration::create();
    std::shared_ptr<QVCalculatorOperatorTextHelper> m_helper
        = QVCalculatorOperatorTextHelper::create(m_configuration);

private:
    Testing::ScopedLocale m_locale { "en_US" };
};

// Puts quotes around a text so that an empty one, shown as "", differs from a missing one, shown
// as none. Type 9 depends on this: its spoken text is empty, while type 66 has no spoken text.
std::string shown(const std::optional<std::string>& text)
{
    return text ? "\"" + *text + "\"" : "none";
}

} // namespace

// Every type's four texts in en_US, without translations: none is nullptr.
TEST_F(QVCalculatorOperatorTextHelperTests, EveryTypeHasItsTexts)
{
    // The columns belong to equationTextFor, shortOperatorTextFor, shortOperatorTextBodyOnlyFor
    // and fullOperatorTextFor, in that order. A nullptr means that the helper must return no text,
    // which is not the same as "".
    struct Case {
        std::int64_t type;
        const char* equation;
        const char* key;
        const char* body;
        const char* spoken;
    };
    // The rows hold raw values rather than enumerators, so renumbering the enumeration fails here.
    // The digits 1 to 3 and 5 to 8 have no row, since the loop at the end of the test covers them.
    // The last four rows lie outside the range of types and must give no text in any column.
    const Case cases[] = {
        { 0, nullptr, "mc", "mc", "memory clear" },
        { 1, nullptr, "m+", "m+", "memory addition" },
        { 2, nullptr, "m-", "m-", "memory substraction" },
        { 3, nullptr, "mr", "mr", "memory read" },
        { 4, "2nd", "2nd", "2", "2nd mode" },
        { 5, nullptr, "Rad", "Rad", "switch to radians" },
        { 6, nullptr, "Deg", "Deg", "switch to degrees" },
        { 7, "(", "(", "(", "parentheses OPEN" },
        { 8, ")", ")", ")", "parentheses CLOSE" },
        { 9, nullptr, nullptr, nullptr, "" },
        { 10, nullptr, "ac", "ac", "all clear" },
        { 11, "+", "+", "+", "addition" },
        { 12, "-", "-", "_", "subtraction" },
        { 13, "×", "×", "×", "multiplication" },
        { 14, "÷", "÷", "÷", "division" },
        { 15, "=", "=", "=", "result" },
        { 16, "%", "%", "%", "percentage" },
        { 17, "%", "%", "%", "additive percentage" },
        { 18, "sin", "sin", "sin", "sin" },
        { 19, "cos", "cos", "cos", "cos" },
        { 20, "tan", "tan", "tan", "tan" },
        { 21, "sinh", "sinh", "sinh", "sinh" },
        { 22, "cosh", "cosh", "cosh", "cosh" },
        { 23, "tanh", "tanh", "tanh", "tanh" },
        { 24, "sin⁻¹", "sin⁻¹", "sin", "sin⁻¹" },
        { 25, "cos⁻¹", "cos⁻¹", "cos", "cos⁻¹" },
        { 26, "tan⁻¹", "tan⁻¹", "tan", "tan⁻¹" },
        { 27, "sinh⁻¹", "sinh⁻¹", "sinh", "sinh⁻¹" },
        { 28, "cosh⁻¹", "cosh⁻¹", "cosh", "cosh⁻¹" },
        { 29, "tanh⁻¹", "tanh⁻¹", "tanh", "tanh⁻¹" },
        { 30, "√x", "√x", "√x", "square root" },
        { 31, "³√x", "³√x", "√x", "cubic root" },
        { 32, "ʸ√x", "ʸ√x", "√x", "nth root" },
        { 33, "x²", "x²", "x", "square" },
        { 34, "x³", "x³", "x", "cubic" },
        { 35, "xʸ", "xʸ", "x", "power x to y" },
        { 36, "10ˣ", "10ˣ", "10", "power of ten" },
        { 37, "eˣ", "eˣ", "e", "power of e" },
        { 38, "2ˣ", "2ˣ", "2", "power of two" },
        { 39, "EE", "EE", "EE", "engineering exponent" },
        { 40, "ln", "ln", "ln", "natural logarithm" },
        { 41, "log₁₀", "log₁₀", "log", "common logarithm" },
        { 42, "log₂", "log₂", "log", "binary logarithm" },
        { 43, "1/x", "1/x", "/", "multiplicative inverse" },
        { 44, "x!", "x!", "x!", "faculty" },
        { 45, "π", "π", "π", "pi" },
        { 46, "e", "e", "e", "e" },
        { 47, "Rand", "Rand", "Rand", "Rand" },
        { 48, "0", "0", "0", "0" },
        { 52, "4", "4", "4", "4" },
        { 57, "9", "9", "9", "9" },
        { 58, nullptr, nullptr, nullptr, "backspace" },
        { 59, nullptr, "c", "c", "clear" },
        { 60, ".", ".", ".", "." },
        { 61, nullptr, "+/-", "+/-", "+/-" },
        { 62, "000", "000", "000", "000" },
        { 63, "00", "00", "00", "00" },
        { 64, nullptr, nullptr, "▸", "edit left" },
        { 65, nullptr, nullptr, "▸", "edit right" },
        { 66, nullptr, nullptr, nullptr, nullptr },
        { 67, nullptr, nullptr, nullptr, "arrow right" },
        { 68, nullptr, nullptr, nullptr, "arrow left" },
        { 69, nullptr, nullptr, nullptr, "arrow right left" },
        { 70, nullptr, nullptr, nullptr, "arrow up down" },
        { 71, nullptr, nullptr, nullptr, nullptr },
        { -1, nullptr, nullptr, nullptr, nullptr },
        { INT64_MIN, nullptr, nullptr, nullptr, nullptr },
        { INT64_MAX, nullptr, nullptr, nullptr, nullptr },
    };
    // Tests the pointer first, because building a std::string from a null pointer is undefined.
    auto expected = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(shown(m_helper->equationTextFor(type(c.type))), shown(expected(c.equation)));
        EXPECT_EQ(shown(m_helper->shortOperatorTextFor(type(c.type))), shown(expected(c.key)));
        EXPECT_EQ(shown(m_helper->shortOperatorTextBodyOnlyFor(type(c.type))), shown(expected(c.body)));
        EXPECT_EQ(shown(m_helper->fullOperatorTextFor(type(c.type))), shown(expected(c.spoken)));
    }
    // The digits one by one.
    for (std::int64_t digit = 0; digit <= 9; ++digit) {
        auto text = std::to_string(digit);
        // Digit types follow each other from 48, so digit 7 is type 55 and its text is "7". A type
        // inserted between them would break this sum.
        EXPECT_EQ(m_helper->equationTextFor(type(48 + digit)), text);
        EXPECT_EQ(m_helper->fullOperatorTextFor(type(48 + digit)), text);
    }
}

// Every raw value up to the count, as a new type is added: a name of its own and a spoken text
// (only None is said as nothing); the first value past the count has neither.
TEST_F(QVCalculatorOperatorTextHelperTests, EveryTypeUpToTheCountHasANameAndAText)
{
    // The set keeps views, not copies, so the names must live on after the call that returned
    // them. An insert that reports false means that two values share a name.
    std::set<std::string_view> names;
    for (std::int64_t value = 0; value < QVCalculatorOperatorTypeCount; ++value) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(names.insert(QVCalculatorOperatorTypeToString(type(value))).second);
        // Asks just whether a text exists. Type 9 passes with its empty spoken text, so None,
        // which is 66, is the one value below the count that must give nothing.
        EXPECT_EQ(
            m_helper->fullOperatorTextFor(type(value)).has_value(), value != QVCalculatorOperatorTypeNone);
    }
    // Past the end the name falls back to that of value 0, so a name cannot tell a bad value from
    // a real one. The missing spoken text in the next check can.
    EXPECT_EQ(QVCalculatorOperatorTypeToString(type(QVCalculatorOperatorTypeCount)),
        "QVCalculatorOperatorTypeMemoryClear");
    EXPECT_FALSE(m_helper->fullOperatorTextFor(type(QVCalculatorOperatorTypeCount)));
}

// Raised and lowered signs are given as plain parts beside the body. For type 24 the body "sin"
// and the top right "-1" together stand for "sin⁻¹"; for type 43 the parts "1", "/" and "x" make
// up "1/x".
TEST_F(QVCalculatorOperatorTextHelperTests, SmallPartsOfKeyCaptions)
{
    struct Case {
        std::int64_t type;
        const char* topLeft;
        const char* topRight;
        const char* bottomRight;
    };
    // Lists just the types that have a small part. A type without a row is expected to have none
    // in the three corners, so a new type with a small part needs a row here.
    const Case cases[] = {
        { 4, nullptr, "nd", nullptr },
        { 24, nullptr, "-1", nullptr },
        { 25, nullptr, "-1", nullptr },
        { 26, nullptr, "-1", nullptr },
        { 27, nullptr, "-1", nullptr },
        { 28, nullptr, "-1", nullptr },
        { 29, nullptr, "-1", nullptr },
        { 31, "3", nullptr, nullptr },
        { 32, "y", nullptr, nullptr },
        { 33, nullptr, "2", nullptr },
        { 34, nullptr, "3", nullptr },
        { 35, nullptr, "y", nullptr },
        { 36, nullptr, "x", nullptr },
        { 37, nullptr, "x", nullptr },
        { 38, nullptr, "x", nullptr },
        { 41, nullptr, nullptr, "10" },
        { 42, nullptr, nullptr, "2" },
        { 43, "1", nullptr, "x" },
    };
    auto expected = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    // Runs from one below the first type to one past the last, 70, so both ends of the range are
    // covered as well.
    for (std::int64_t value = -1; value <= 71; ++value) {
        SCOPED_TRACE(value);
        const Case* found = nullptr;
        for (const auto& c : cases)
            found = c.type == value ? &c : found;
        // With no row found, a null pointer goes through expected and becomes "none", the same as
        // an empty column in a row that was found.
        EXPECT_EQ(shown(m_helper->operatorTextTopLeftFor(type(value))),
            shown(expected(found ? found->topLeft : nullptr)));
        EXPECT_EQ(shown(m_helper->operatorTextTopRightFor(type(value))),
            shown(expected(found ? found->topRight : nullptr)));
        EXPECT_EQ(shown(m_helper->operatorTextBottomRightFor(type(value))),
            shown(expected(found ? found->bottomRight : nullptr)));
    }
}

TEST_F(QVCalculatorOperatorTextHelperTests, SignsAreTheCurrentLocalesAndTheKeyMapStaysASCII)
{
    Testing::ScopedLocale::set("sv_SE"); // its minus sign is U+2212
    // The helper was made before this locale was set, so the sign has to follow the locale at the
    // time of the call, not the one at construction.
    EXPECT_EQ(m_helper->equationTextFor(QVCalculatorOperatorTypeSubtraction), "\u2212");
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeSubtraction), "\u2212");
    EXPECT_EQ(m_helper->equationTextFor(QVCalculatorOperatorTypeAddition), "+");
    EXPECT_EQ(m_helper->equationTextFor(QVCalculatorOperatorTypePercentage), "%");
    // The body of Subtraction is "_" whatever the locale.
    EXPECT_EQ(m_helper->shortOperatorTextBodyOnlyFor(QVCalculatorOperatorTypeSubtraction), "_");
    // Checked while the Swedish locale is still current: the map is keyed by the typed ASCII
    // character, not by the sign shown. A missing key makes at throw, which fails the test.
    EXPECT_EQ(KeyCommandMapper::keyCommandDictionary().at("-"), QVCalculatorOperatorTypeSubtraction);

    // The formatter follows the locale back.
    Testing::ScopedLocale::set("de_CH");
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeSubtraction), "-");
    Testing::ScopedLocale::set("fa_IR");
    // Unlike the fixed "_" of Subtraction, the body of Percentage is the locale's own sign, here
    // the Arabic percent sign.
    EXPECT_EQ(m_helper->shortOperatorTextBodyOnlyFor(QVCalculatorOperatorTypePercentage), "\u066a");
}

TEST_F(QVCalculatorOperatorTextHelperTests, TheSeparatorIsTheConfigurationsAndItsSpokenNameIsLookedUp)
{
    // Changes the object that the helper already holds, without handing it over again; the new
    // separator must show in the next text.
    m_configuration->setDecimalSeparator(",");
    EXPECT_EQ(m_helper->equationTextFor(QVCalculatorOperatorTypeDigitDot), ",");
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot), ",");
    EXPECT_EQ(m_helper->shortOperatorTextBodyOnlyFor(QVCalculatorOperatorTypeDigitDot), ",");
    // The spoken text starts from the fixed key ".", not from the configured separator, so it
    // stays "." although the key now shows a comma. A translation can replace it, as the next test
    // does with "point".
    EXPECT_EQ(m_helper->fullOperatorTextFor(QVCalculatorOperatorTypeDigitDot), ".");

    // A new configuration object is read from the next text on.
    auto replacement = CalculatorTextHelperConfiguration::create();
    replacement->setDecimalSeparator("'");
    m_helper->setConfiguration(replacement);
    // Compares pointers: the helper must hand back the very object it was given, so that later
    // changes to it still reach the helper.
    EXPECT_EQ(m_helper->configuration(), replacement);
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot), "'");
}

TEST_F(QVCalculatorOperatorTextHelperTests, TextsAreTranslatedByTheHostsMainBundle)
{
    // The entries for "_" and "nd" are there to be ignored. If the helper looked those texts up,
    // the checks below would see "minus" and "ND".
    Foundation::Bundle::main()->setStrings("en", "Localizable",
        { { "mc", "MC" }, { "faculty", "factorial" }, { ".", "point" }, { "_", "minus" }, { "nd", "ND" } });
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeMemoryClear), "MC");
    EXPECT_EQ(m_helper->shortOperatorTextBodyOnlyFor(QVCalculatorOperatorTypeMemoryClear), "MC");
    EXPECT_EQ(m_helper->fullOperatorTextFor(QVCalculatorOperatorTypeFactorial), "factorial");
    EXPECT_EQ(m_helper->fullOperatorTextFor(QVCalculatorOperatorTypeDigitDot), "point");
    // What the table gives as it stands is never looked up.
    EXPECT_EQ(m_helper->shortOperatorTextBodyOnlyFor(QVCalculatorOperatorTypeSubtraction), "_");
    EXPECT_EQ(m_helper->operatorTextTopRightFor(QVCalculatorOperatorTypeSwitch2nd), "nd");
    // The table translates ".", yet the key keeps the configured separator; just the spoken text
    // became "point".
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot), ".");
    // An entry without translation is its key.
    EXPECT_EQ(m_helper->shortOperatorTextFor(QVCalculatorOperatorTypeMemoryRead), "mr");
}

TEST_F(QVCalculatorOperatorTextHelperTests, ConfiguresFormattersWithTheLocaleAndTheConfiguration)
{
    // Set before the configuration and the helper are made, which is why this test builds its own
    // pair instead of using the fixture's.
    Testing::ScopedLocale::set("de_DE");
    auto configuration = CalculatorTextHelperConfiguration::create();
    configuration->setMinimumFractionDigits(2);
    configuration->setMaximumFractionDigits(3);
    auto helper = QVCalculatorOperatorTextHelper::create(configuration);
    Foundation::NumberFormatter formatter;
    formatter.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
    helper->configureNumberFormatter(formatter);
    EXPECT_EQ(formatter.locale().identifier(), "de_DE");
    // The input is written with a point whatever the locale. The minimum of 2 pads 1234.5 to
    // "1.234,50", and the maximum of 3 rounds 1234.56789 to "1.234,568".
    EXPECT_EQ(formatter.string("1234.5"), "1.234,50");
    EXPECT_EQ(formatter.string("1234.56789"), "1.234,568");
}

TEST_F(QVCalculatorOperatorTextHelperTests, IsReachableByItsRunTimeName)
{
    // Finds the class by a string, so renaming it or dropping its registration breaks this at run
    // time and not at compile time.
    auto found = Foundation::classFromString("QVCalculatorOperatorTextHelper");
    ASSERT_TRUE(found);
    // The cast gives null when the instance is of another class, and the assertion then ends the
    // test before the pointer is used. No configuration is passed in, so the helper must already
    // have one to answer with ".".
    auto helper = std::dynamic_pointer_cast<QVCalculatorOperatorTextHelper>(found->createInstance());
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot), ".");
}
