// The calculator text helper's texts of equation items, and the number input's texts through it.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/EquationItemTextSource.h"
#include "Abacor/Sources/Engine/Core/ResultEquationItem.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "NumberInputTestSupport.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::DecimalNumber;
using NumberInputTesting::enter;

namespace {

// Used as a maximum of fraction digits that no number in these tests reaches.
constexpr std::int64_t kNoLimit = INT64_MAX;

// Works with two helpers: m_shared, which items ask for their own texts, and m_helper, which the
// tests call directly and whose preferences they change.
class QVCalculatorTextHelperItemTests : public testing::Test {
protected:
    // Runs after the members are initialised, so en_US is already current when the configuration
    // is made. The one passed to m_sharedConfiguration was made before m_locale existed, and is
    // replaced here for that reason.
    void SetUp() override
    {
        // Items speak to the shared helper: give it a configuration made in this locale.
        m_shared->setConfiguration(CalculatorTextHelperConfiguration::create());
        // Connects items to the shared helper. It is repeated for each test, so the tests do not
        // rely on what an earlier one left installed.
        QVCalculatorTextHelper::installTextSource();
        m_helper = QVCalculatorTextHelper::create();
    }

    // A number typed key by key (NumberInputTesting::typed), within a budget of 100.
    static std::shared_ptr<QVCalculatorOperatorNumberInput> typed(std::string_view keys)
    {
        auto input = QVCalculatorOperatorNumberInput::create();
        // The budget of 100 is far above the longest key string used here, 20 digits, so typing is
        // not cut short. In the key strings "~" enters the minus sign, as "~." giving "-0." shows.
        enter(*input, NumberInputTesting::typed(keys), 100);
        return input;
    }
    // Builds the input from a finished number. Unlike typed, it has no keystrokes to reproduce,
    // such as the open point in "5.".
    static std::shared_ptr<QVCalculatorOperatorNumberInput> value(std::string_view number)
    {
        return QVCalculatorOperatorNumberInput::create(DecimalNumber(number));
    }

    const std::shared_ptr<QVCalculatorTextHelper>& m_shared = QVCalculatorTextHelper::sharedInstance();
    std::shared_ptr<QVCalculatorTextHelper> m_helper;

private:
    // The shared helper's configuration is put back after the locale (members end last first).
    Testing::Restoring<std::shared_ptr<CalculatorTextHelperConfiguration>> m_sharedConfiguration {
        [] { return QVCalculatorTextHelper::sharedInstance()->configuration(); },
        [](std::shared_ptr<CalculatorTextHelperConfiguration> configuration) {
            QVCalculatorTextHelper::sharedInstance()->setConfiguration(std::move(configuration));
        },
        CalculatorTextHelperConfiguration::create()
    };
    // As the last member it is set up last and put back first, also after a test has moved on to
    // other locales through the static set.
    Testing::ScopedLocale m_locale { "en_US" };
};

} // namespace

TEST_F(QVCalculatorTextHelperItemTests, TheNumberInputShowsWhatWasTyped)
{
    // The keys are written with "." in each row, whatever the locale; the two texts are expected
    // in the locale's own signs.
    struct Case {
        const char* locale;
        const char* keys;
        const char* currentValue;
        const char* withoutGrouping;
    };
    // The rows cover different grouping: en_IN groups by two above the thousands, and fr_FR and
    // de_CH use U+202F and U+2019. The 20-digit row needs exact decimal digits, since a double
    // keeps about 17.
    const Case cases[] = {
        { "en_US", "5.0", "5.0", "5.0" },
        { "en_US", "5.20", "5.20", "5.20" },
        { "en_US", "5.", "5.", "5." },
        { "en_US", "", "0", "0" },
        { "en_US", ".", "0.", "0." },
        { "en_US", "~.", "-0.", "-0." },
        { "en_US", ".05", "0.05", "0.05" },
        { "en_US", "1234567.250", "1,234,567.250", "1234567.250" },
        { "de_DE", "1234567.250", "1.234.567,250", "1234567,250" },
        { "fr_FR", "1234567.5", "1\u202f234\u202f567,5", "1234567,5" },
        { "de_CH", "1234567.5", "1\u2019234\u2019567.5", "1234567.5" },
        { "en_IN", "1234567.5", "12,34,567.5", "1234567.5" },
        { "en_US", "12345678901234567890", "12,345,678,901,234,567,890", "12345678901234567890" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.keys);
        Testing::ScopedLocale::set(c.locale);
        // Must follow the locale change: a configuration takes its separators from the locale in
        // which it is made, and the input's texts come from the shared helper.
        m_shared->setConfiguration(CalculatorTextHelperConfiguration::create());
        auto input = typed(c.keys);
        EXPECT_EQ(input->currentValue(), c.currentValue);
        EXPECT_EQ(input->currentValueWithoutGroupingSeparators(), c.withoutGrouping);
    }
}

TEST_F(QVCalculatorTextHelperItemTests, NumberInputTextsByTheVisibleDigitBudget)
{
    // The two numbers are passed on as the second and third arguments of formatNumberInput.
    struct Case {
        std::shared_ptr<QVCalculatorOperatorNumberInput> input;
        std::int64_t V;
        std::int64_t VF;
        const char* expected;
    };
    // 1000000000 has ten digits and turns into "1e9" at nine, while 0.00000001234 still fits as a
    // zero and eight fraction digits. At three digits 0.125 keeps two fraction digits, and the tie
    // goes to "0.12", not "0.13".
    const Case cases[] = {
        // Typed: the separator, trailing zeros and a lone minus sign show.
        { typed("~."), 9, 9, "-0." },
        { typed("5."), 9, 9, "5." },
        { typed("5.20"), 9, 9, "5.20" },
        { typed("0.00"), 9, 9, "0.00" },
        { typed("~"), 9, 9, "-0" },
        { typed("1234567"), 9, 9, "1,234,567" },
        // Values.
        { value("1000000000"), 9, 9, "1e9" },
        { value("0.000000001234"), 9, 9, "1.23e-9" },
        { value("0.00000001234"), 9, 9, "0.00000001" },
        { value("-12345678.91"), 9, 9, "-1.2345679e7" },
        { value("12345678901234567"), 16, 16, "1.23456789012346e16" },
        { value("10000000000000000"), 16, 16, "1e16" },
        { value("0.125"), 3, 3, "0.12" },
        { value("0.2"), 9, 9, "0.2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(m_helper->formatNumberInput(c.input.get(), c.V, c.VF), c.expected);
        // The shorter call uses its one number for both limits, so it can be compared just where
        // the two are equal.
        if (c.V == c.VF) {
            EXPECT_EQ(m_helper->formatNumberInput(c.input.get(), c.V), c.expected);
        }
    }
    // Not a number input: the empty text; not-a-number: the error text.
    auto result = ResultEquationItem::create();
    EXPECT_EQ(m_helper->formatNumberInput(result.get(), 9), "");
    // A null item is treated like an item of the wrong kind, so callers need no check of their own
    // here.
    EXPECT_EQ(m_helper->formatNumberInput(nullptr, 9, 9, true), "");
    // The temporary input lives until the end of the full expression, long enough for the raw
    // pointer passed to the helper.
    EXPECT_EQ(m_helper->formatNumberInput(value("NaN").get(), 9), "Error");
    EXPECT_EQ(m_helper->formatNumberInput(value("NaN").get(), 9, 9, true), "Error");
}

// A number's text kept from one budget serves a larger one only when it is that budget's text too:
// each text asked after a smaller budget equals the text of a twin asked for that budget alone.
TEST_F(QVCalculatorTextHelperItemTests, TextsKeptFromASmallerBudgetAreTheLargerBudgetsTexts)
{
    using Make = std::function<std::shared_ptr<QVCalculatorOperatorNumberInput>()>;
    // Gives a maker instead of an input, because an input may keep a text once asked and each
    // comparison needs unused ones. The string is captured by value, so the maker does not depend
    // on the caller's argument.
    auto typedAs = [](std::string keys) -> Make { return [keys] { return typed(keys); }; };
    auto valueOf = [](std::string number) -> Make { return [number] { return value(number); }; };
    const Make numbers[] = { typedAs(""), typedAs("~."), typedAs("5."), typedAs("5.20"), typedAs("0.00"),
        typedAs("1234567"), typedAs("1234567.250"), typedAs("0.000000001"), typedAs("12345678901234567890"),
        typedAs("~98765.4321"), valueOf("1000000000"), valueOf("0.000000001234"), valueOf("0.00000001234"),
        valueOf("-12345678.91"), valueOf("12345678901234567"), valueOf("0.125"), valueOf("3.14159265358979"),
        valueOf("-0.0000000000000000000123"), valueOf("123456789.123456789"), valueOf("99999.999995") };
    // Pairs with the larger budget second, equal ones included, make 45. With two fraction
    // settings and twenty numbers that is 1800 comparisons of each kind.
    const std::int64_t budgets[] = { 1, 2, 3, 5, 9, 12, 16, 20, 100 };
    for (const auto& make : numbers) {
        for (auto small : budgets) {
            for (auto large : budgets) {
                if (large < small)
                    continue;
                for (bool sameFraction : { true, false }) {
                    auto kept = make();
                    auto twin = make();
                    // The label is formatted from a third input. Using kept or twin for it would
                    // leave a text in them before the test begins.
                    SCOPED_TRACE(testing::Message() << m_helper->formatNumberInput(make().get(), 100) << " "
                                                    << small << " then " << large << " " << sameFraction);
                    // With budgets 3 and 9 the second call asks for 9 with a fraction limit of 3,
                    // then, in the other round, for 9 with 9. A text kept from 3 and 3 may fit one
                    // and not the other.
                    std::int64_t fraction = sameFraction ? small : large;
                    // The result is dropped on purpose: the call is made for the text that it may
                    // leave behind in kept.
                    m_helper->formatNumberInput(kept.get(), small, small);
                    EXPECT_EQ(m_helper->formatNumberInput(kept.get(), large, fraction),
                        m_helper->formatNumberInput(twin.get(), large, fraction));
                    // By now both inputs have been asked for the same text without preferences, so
                    // the earlier small budget is still the one difference between them.
                    EXPECT_EQ(m_helper->formatNumberInput(kept.get(), large, fraction, true),
                        m_helper->formatNumberInput(twin.get(), large, fraction, true));
                }
            }
        }
    }
}

TEST_F(QVCalculatorTextHelperItemTests, NumberInputTextsWithTheUsersFractionDigitPreferences)
{
    struct Case {
        std::int64_t minimum;
        std::int64_t maximum;
        std::shared_ptr<QVCalculatorOperatorNumberInput> input;
        std::int64_t V;
        const char* expected;
    };
    // With a maximum of 2, 1234567890 is too long for nine digits and gets three fraction digits:
    // 1.23456789 becomes "1.235e9". With a maximum of 0, 0.25 turns into "2.5e-1", but 12.5 has a
    // whole part and stays decimal as "12".
    const Case cases[] = {
        { 0, 4, value("0.000001"), 9, "1e-6" }, // not a row of zeros
        { 0, 4, value("0.00005"), 9, "0.0001" }, // decimal, rounded half up
        { 0, 4, value("3.14159"), 9, "3.1416" },
        { 2, 4, value("5"), 9, "5.00" },
        { 2, 4, typed("5.2"), 9, "5.20" },
        { 0, 4, value("1.000001"), 9, "1" }, // above one: decimal
        { 0, 3, value("-0.0002"), 9, "0" }, // minus zero loses its sign
        { 0, kNoLimit, value("0.000000000001"), 20, "0.000000000001" },
        // Too long: scientific with one more fraction digit than preferred.
        { 0, 2, value("1234567890"), 9, "1.235e9" },
        { 2, 2, value("1234567890"), 9, "1.235e9" },
        { 3, 5, value("1000000000"), 9, "1.0000e9" }, // a minimum m shows m + 1 digits
        // No fraction digits wanted: a fraction becomes scientific, zero stays "0".
        { 0, 0, value("0.5"), 9, "5e-1" },
        { 0, 0, value("0.25"), 9, "2.5e-1" },
        { 0, 0, typed("0.0"), 9, "0" },
        { 0, 0, value("12.5"), 9, "12" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both preferences are set in each round, so nothing of the previous row is left over.
        m_helper->configuration()->setMinimumFractionDigits(c.minimum);
        m_helper->configuration()->setMaximumFractionDigits(c.maximum);
        // The bool in third place turns the preferences on with a single budget. The next line
        // passes the budget twice and the switch last, and must give the same text.
        EXPECT_EQ(m_helper->formatNumberInput(c.input.get(), c.V, true), c.expected);
        EXPECT_EQ(m_helper->formatNumberInput(c.input.get(), c.V, c.V, true), c.expected);
    }
}

TEST_F(QVCalculatorTextHelperItemTests, ScientificThresholds)
{
    // Made from strings, so the limits are exact decimals. The rows that sit right on a limit
    // depend on that.
    const DecimalNumber low("0.001");
    const DecimalNumber high("1000000");
    struct Case {
        std::shared_ptr<QVCalculatorOperatorNumberInput> input;
        const char* expected;
    };
    // The limits apply to the size without the sign: -2345678 is beyond the high one and becomes
    // "-2.35e6". The high limit is already scientific, while the low one still is not.
    const Case cases[] = {
        { value("1000000"), "1e6" }, // the high threshold itself
        { value("-2345678"), "-2.35e6" },
        { value("999999"), "999,999" },
        { value("0.001"), "0.001" }, // the low threshold itself is inside
        { value("0.0009"), "9e-4" },
        { value("0.00012345"), "1.23e-4" },
        { typed("0.00"), "0.00" }, // zero is never scientific
        { value("NaN"), "Error" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The closing 0 and 2 shape the scientific form: "9e-4" is not padded, and 1.2345 is cut
        // to 1.23. They do not shorten a decimal text, as "0.001" keeps its three fraction digits.
        EXPECT_EQ(m_helper->formatNumberInput(c.input.get(), 9, low, high, 0, 2), c.expected);
    }
    EXPECT_EQ(m_helper->formatNumberInput(ResultEquationItem::create().get(), 9, low, high, 0, 2), "");
}

TEST_F(QVCalculatorTextHelperItemTests, EquationTextsOfItems)
{
    EXPECT_EQ(m_helper->getEquationTextForOperator(typed("1234567.5").get()), "1,234,567.5");
    // Twenty visible digits, then scientific.
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("12345678901234567890").get()),
        "12,345,678,901,234,567,890");
    // One digit more than the row above, 21 instead of 20, is enough to change the form.
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("123456789012345678901").get()),
        "1.234567890123456789e20");
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("NaN").get()), "Error");

    // Constants by their symbols, with "-" when negative.
    auto pi
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeConstantPi);
    EXPECT_EQ(m_helper->getEquationTextForOperator(pi.get()), "π");
    // Entering the negative key on a constant changes its sign and keeps its symbol, so the text
    // becomes "-π" and not a row of digits.
    pi->enterWithDigit(QVCalculatorOperatorTypeDigitNegative, 9, -1);
    EXPECT_EQ(m_helper->getEquationTextForOperator(pi.get()), "-π");
    auto e = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
        QVCalculatorOperatorTypeConstantNaturalExponent);
    EXPECT_EQ(m_helper->getEquationTextForOperator(e.get(), 9, true), "e");
    auto random = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
        QVCalculatorOperatorTypeConstantRandom);
    // Compares the symbol, which stays the same whatever number was drawn.
    EXPECT_EQ(m_helper->getEquationTextForOperator(random.get()), "Rand");

    // Other items by their type's equation text; a missing item has none.
    EXPECT_EQ(m_helper->getEquationTextForOperator(ResultEquationItem::create().get()), "=");
    // No text at all, unlike formatNumberInput, which answers a null item with the empty text.
    EXPECT_EQ(m_helper->getEquationTextForOperator(nullptr), std::nullopt);

    // The budget and the preferences pass through.
    m_helper->configuration()->setMaximumFractionDigits(2);
    // With preferences the maximum of 2 gives "3.14". Without them the six digits fit the budget
    // of 9 unchanged, and a budget of 4 leaves three fraction digits, "3.142".
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("3.14159").get(), 9, true), "3.14");
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("3.14159").get(), 9, false), "3.14159");
    EXPECT_EQ(m_helper->getEquationTextForOperator(value("3.14159").get(), 4, false), "3.142");
}

// What an item appends to an equation's text is its equation text, for every kind of item, with
// the helper's source and without any.
TEST_F(QVCalculatorTextHelperItemTests, AnItemAppendsItsEquationText)
{
    auto negativePi
        = QVCalculatorOperatorNumberInput::createWithConstantOperatorType(QVCalculatorOperatorTypeConstantPi);
    negativePi->enterWithDigit(QVCalculatorOperatorTypeDigitNegative, 9, -1);
    auto factory = OperatorFactory::create();
    // Mixes typed numbers, plain values, not-a-number, a negative constant, operators and a
    // result, because each kind may build its text in its own way.
    const std::shared_ptr<EquationItem> items[] = { typed("1234567.5"), typed("~."), value("0.000000001234"),
        value("123456789012345678901"), value("NaN"), negativePi,
        factory->createOperator(QVCalculatorOperatorTypeAddition),
        factory->createOperator(QVCalculatorOperatorTypeSquareRoot),
        factory->createOperator(QVCalculatorOperatorTypeParenthesesOpen), ResultEquationItem::create() };
    for (bool withSource : { true, false }) {
        // The round with the source has to come first: installing null removes it for the rest of
        // the loop.
        if (!withSource)
            EquationItemTextSource::install(nullptr);
        for (const auto& item : items) {
            SCOPED_TRACE(testing::Message() << item->equationDisplayText() << " " << withSource);
            // Starts from a text that is not empty, so an item that overwrites the string instead
            // of adding to it fails.
            std::string text = "12+";
            item->appendEquationDisplayText(text);
            EXPECT_EQ(text, "12+" + item->equationDisplayText());
        }
    }
    // The source is shared beyond this fixture, so it is put back for whatever runs next in the
    // same process.
    QVCalculatorTextHelper::installTextSource();
}

TEST_F(QVCalculatorTextHelperItemTests, ItemsTakeTheirTextsFromTheSharedHelper)
{
    EXPECT_EQ(EquationItemTextSource::installed() != nullptr, true);
    auto input = typed("1234567.5");
    EXPECT_EQ(input->equationDisplayText(), "1,234,567.5");
    EXPECT_FALSE(input->isScientificNotation());
    // The number has 21 digits, one above the twenty that an equation text shows in full; the
    // eight digits of the input before it fit.
    EXPECT_TRUE(value("123456789012345678901")->isScientificNotation());
    EXPECT_EQ(ResultEquationItem::create()->equationDisplayText(), "=");

    // The shared configuration reaches every item's text.
    m_shared->configuration()->setDecimalSeparator(",");
    // The same input already gave "1,234,567.5" above, so a text it kept must not outlive the
    // change of the configuration. The grouping sign turns into a point as well, which keeps it
    // distinct from the decimal comma.
    EXPECT_EQ(input->equationDisplayText(), "1.234.567,5");
    EXPECT_EQ(input->currentValue(), "1.234.567,5");
    EXPECT_EQ(input->currentValueWithoutGroupingSeparators(), "1234567,5");
    Testing::ScopedLocale::set("de_CH");
    // Replaces the whole configuration instead of one setting, after the locale change so that it
    // picks up the Swiss signs. The input must follow this kind of change too.
    m_shared->setConfiguration(CalculatorTextHelperConfiguration::create());
    EXPECT_EQ(input->equationDisplayText(), "1\u2019234\u2019567.5");
    EXPECT_EQ(input->currentValueWithoutGroupingSeparators(), "1234567.5");
}
