// What the engine keeps between keys (the items' texts, the equation's text, the reduced part of
// the list, the running value, the digit counts) must always be what a fresh computation gives.
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Solver/InfixOperatorReducer.h"
#include "Abacor/Solver/InfixSolver.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "EngineTestSupport.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Foundation/Text/NumberFormatter.h"
#include "Platform/Foundation/Text/StringFunctions.h"
#include "Platform/Testing/ScopedLocale.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Abacor;
using EngineTesting::press;
using Foundation::DecimalNumber;

// The equation's text made afresh: a new helper with the same settings, which has no text kept
// anywhere.
std::string freshText(const QVCalculatorEquation& equation)
{
    auto shared = QVCalculatorTextHelper::sharedInstance();
    auto helper = QVCalculatorTextHelper::create();
    // The separator and the digit limits are read at each call, so the fresh text follows settings
    // that a step has changed in place or replaced.
    auto configuration = CalculatorTextHelperConfiguration::create();
    configuration->setDecimalSeparator(shared->configuration()->decimalSeparator());
    configuration->setMinimumFractionDigits(shared->configuration()->minimumFractionDigits());
    configuration->setMaximumFractionDigits(shared->configuration()->maximumFractionDigits());
    helper->setConfiguration(configuration);
    std::string text;
    for (const auto& item : equation.items())
        text += helper->getEquationTextForOperator(item.get()).value_or("");
    // The equals sign and the result appear together, or not at all while the equation is open or
    // has no result.
    if (equation.isClosed() && equation.result())
        text += "=" + helper->getEquationTextForOperator(equation.result().get()).value_or("");
    return text;
}

class KeptTextsAndValuesTests : public testing::Test {
protected:
    // The helper is shared by the tests of the process, so a comma separator or a lower digit
    // limit would otherwise reach the next test. A new configuration is given instead of undoing
    // single fields, which also covers tests that replaced the whole object.
    void TearDown() override
    {
        QVCalculatorTextHelper::sharedInstance()->setConfiguration(
            CalculatorTextHelperConfiguration::create());
    }

    // Built anew with the fixture for each test and destroyed after TearDown, so it still exists
    // while the configuration is put back.
    EngineTesting::EngineEnvironment m_environment;
};

TEST_F(KeptTextsAndValuesTests, TheEquationTextIsAFreshTextAfterEveryChangeThatCouldStaleIt)
{
    using Step = std::function<void(std::shared_ptr<QVAbacor>&)>;
    // The text is captured by value because the step runs in the loop below, long after this call
    // has returned. Steps take the engine's pointer by reference so that one of them can put
    // another engine in its place.
    auto keys = [](std::string text) -> Step {
        return [text](std::shared_ptr<QVAbacor>& engine) { press(*engine, text); };
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "a locale change",
            { keys("1234.5 + 6789"), [](auto&) { Testing::ScopedLocale::set("de_CH"); }, keys("1"),
                [](auto&) { Testing::ScopedLocale::set("en_US"); } } },
        { "a field of the configuration changed in place",
            { keys("1234.5 x 2"),
                [](auto&) {
                    // The configuration object stays the same and only its field changes, so
                    // noticing a new object is not enough to drop a kept text.
                    QVCalculatorTextHelper::sharedInstance()->configuration()->setDecimalSeparator(",");
                },
                keys("."),
                [](auto&) {
                    QVCalculatorTextHelper::sharedInstance()->configuration()->setDecimalSeparator(".");
                } } },
        { "another configuration given to the helper",
            { keys("12.5 + 3"),
                [](auto&) {
                    // The opposite of the case above: the field is set before the helper knows the
                    // object, so only the exchange of objects can reveal the change.
                    auto other = CalculatorTextHelperConfiguration::create();
                    other->setDecimalSeparator(",");
                    QVCalculatorTextHelper::sharedInstance()->setConfiguration(other);
                } } },
        { "a translated operator",
            { keys("2 x 3"),
                [](auto&) {
                    // The operator's own text is the key in the string table. Neither the items
                    // nor the configuration change here, yet the equation's text does.
                    Foundation::Bundle::main()->setStrings("en", "Localizable", { { "×", "*" } });
                },
                keys("4"), [](auto&) { Foundation::Bundle::main()->setStrings("en", "Localizable", {}); } } },
        { "an edit in the middle of the equation",
            { keys("12 + 345 x 6"),
                [](auto& engine) {
                    engine->activateEditMode();
                    engine->setSelectedOperatorIndex(0);
                },
                keys("7 9"), [](auto& engine) { engine->setIsInEditMode(false); }, keys("+ 1") } },
        { "a backspace", { keys("12 + 345"), keys("#58"), keys("#58 #58 #58"), keys("9") } },
        { "a sign change of an earlier number typed afresh", { keys("5 + 6 neg"), keys("neg") } },
        { "a result reused by the next operator",
            { keys("2 + 3 ="), keys("x 4"), keys("= ="), keys("- 1") } },
        { "the memory taking the number", { keys("8 m+"), keys("9 + mr") } },
        { "a restored state",
            { keys("7 + 8 x 9"),
                [](auto& engine) {
                    auto data = Foundation::KeyedArchiver::archivedData(engine->engineState());
                    auto state = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
                        data, QVAbacorState::archiveClasses());
                    // A failed assertion leaves only this lambda, and the loop then goes on with
                    // the old engine.
                    ASSERT_TRUE(state);
                    auto other = QVAbacor::create();
                    other->setEngineState(state);
                    // The loop's own pointer is replaced, so the comparison after this step and
                    // the keys of the next one use the restored state.
                    engine = other;
                },
                keys("1 + 2") } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The engine is new for each case, but the shared helper, the locale and the string tables
        // are not. The comma from the case with another configuration stays in force for the cases
        // after it; the comparison still holds because freshText reads the same settings.
        auto engine = QVAbacor::create();
        for (std::size_t step = 0; step < testCase.steps.size(); ++step) {
            SCOPED_TRACE("after step " + std::to_string(step + 1));
            // Asked before and after, so that a kept text exists when the change comes.
            engine->engineState()->currentEquation()->getStringRepresentation(true);
            testCase.steps[step](engine);
            // The equation is fetched again from the engine, since a step may have replaced the
            // engine or its state.
            EXPECT_EQ(engine->engineState()->currentEquation()->getStringRepresentation(true),
                freshText(*engine->engineState()->currentEquation()));
        }
    }
}

TEST_F(KeptTextsAndValuesTests, ANumbersTextsFollowItsDigitsAndTheirContext)
{
    auto shared = QVCalculatorTextHelper::sharedInstance();
    // A new helper for each comparison has nothing kept to fall back on. The settings are read at
    // the time of the call, because the lines below change them between calls.
    auto fresh = [&] {
        auto helper = QVCalculatorTextHelper::create();
        auto configuration = CalculatorTextHelperConfiguration::create();
        configuration->setDecimalSeparator(shared->configuration()->decimalSeparator());
        configuration->setMaximumFractionDigits(shared->configuration()->maximumFractionDigits());
        helper->setConfiguration(configuration);
        return helper;
    };
    auto number = QVCalculatorOperatorNumberInput::create();
    // Goes through three budgets with both preference flags, six combinations in all, so a text
    // kept for a budget of 20 must not come back for a budget of 3.
    auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        for (std::int64_t budget : { 20, 16, 3 }) {
            for (bool preferences : { false, true }) {
                auto kept = shared->formatNumberInput(number.get(), budget, preferences);
                // Asked twice: the second answer is the kept one.
                EXPECT_EQ(shared->formatNumberInput(number.get(), budget, preferences), kept);
                // From the second use of this lambda on, a text for the same budget and flag was
                // already asked for before the change. If that old text were given again, it would
                // differ from the fresh helper's wherever the change matters.
                EXPECT_EQ(kept, fresh()->formatNumberInput(number.get(), budget, preferences));
            }
        }
        EXPECT_EQ(number->equationDisplayText(), fresh()->getEquationTextForOperator(number.get()));
    };
    for (auto key : EngineTesting::keys("1234.5"))
        number->enterWithDigit(key, 20, -1);
    expectFresh("typing");
    number->enterWithDigit(QVCalculatorOperatorTypeDigitSix, 20, -1);
    expectFresh("one more digit");
    number->enterWithDigit(QVCalculatorOperatorTypeDigitNegative, 20, -1);
    expectFresh("the sign");
    // From here to the reset the number keeps its digits and only its surroundings change, so a
    // kept text must depend on the locale and the configuration as well as on the digits.
    Testing::ScopedLocale::set("de_CH");
    expectFresh("a locale change");
    Testing::ScopedLocale::set("en_US");
    shared->configuration()->setMaximumFractionDigits(1);
    expectFresh("fewer fraction digits preferred");
    shared->configuration()->setDecimalSeparator(",");
    expectFresh("another separator");
    // Now the digits change while the comma and the limit of one fraction digit stay in force.
    number->reset();
    expectFresh("a reset");
    // Not-a-number reads the error text at every use.
    auto error = QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber());
    EXPECT_EQ(shared->formatNumberInput(error.get(), 20), "Error");
}

// The running value of every open list the random keys make is what a solve from scratch gives:
// its number, its repeatable operator, and the very item when the value is an item of the list; so
// is the result of every "=".
// The second set of keys nests brackets deeply, where brackets closed before are read as values.
TEST_F(KeptTextsAndValuesTests, TheRunningValueIsWhatASolveFromScratchGives)
{
    // Repeated words are drawn more often: in the second set an opening bracket fills three of 15
    // places, against one of 18 in the first. Only the first set holds "=", so the closed results
    // are counted there alone.
    const std::vector<std::vector<std::string>> keySets {
        { "1", "2", "7", "0", "3.5", "+", "-", "x", "/", "(", ")", "sqrt", "sq", "#58", "neg", "=", "#35",
            "#59" },
        { "(", "(", "(", ")", ")", "1", "2", "+", "x", "/", "sq", "neg", "#58", "7", "#59" },
    };
    auto solver = InfixSolver::create();
    // The fixed seed gives the same key sequences in every run, so a failure can be repeated.
    std::mt19937 random(48);
    std::size_t compared = 0;
    std::size_t closed = 0;
    for (const auto& words : keySets) {
        for (int run = 0; run < 150; ++run) {
            auto engine = QVAbacor::create();
            // Collects the words pressed so far, so that a failure shows the whole sequence that
            // led to it.
            std::string typed;
            for (int key = 0; key < 60; ++key) {
                const std::string& word = words[random() % words.size()];
                typed += word + " ";
                SCOPED_TRACE(typed);
                // A word can stand for several keys, as 3.5 does; the checks below run only after
                // its last key.
                for (auto each : EngineTesting::keys(word))
                    engine->performOperatorType(each, EngineTesting::displayDigits);
                // The keys that solve the list as it stands (backspace and C solve the list as it
                // was): the binary operators, and ")" (the value of the bracket it closes).
                const auto& equation = *engine->engineState()->currentEquation();
                const auto& items = equation.items();
                if (word == "=" && equation.isClosed() && equation.result()) {
                    // The result finishes the evaluation the running values left.
                    auto whole = solver->solve(items, engine->engineState().get())->output();
                    // A solve without output is expected to appear as not-a-number in the
                    // equation's result.
                    auto expected = whole ? whole->number() : DecimalNumber::notANumber();
                    auto got = equation.result()->number();
                    // Two not-a-number values are accepted as a match explicitly, so the check
                    // does not depend on how == treats them.
                    EXPECT_TRUE(expected == got || (expected.isNaN() && got.isNaN()))
                        << expected << " " << got;
                    ++closed;
                }
                // A closed equation has no running value to check. The empty list must also be
                // skipped before back() is called below, which is undefined on an empty list.
                if (equation.isClosed() || items.empty())
                    continue;
                bool binaryKey = word == "+" || word == "-" || word == "x" || word == "/" || word == "#35";
                // The key alone is not enough: the list must also end with a binary operator,
                // which shows that the solve belongs to the list as it now stands.
                bool solvedByBinary = binaryKey && itemIsBinaryOperator(items.back().get());
                bool solvedByClosing
                    = word == ")" && items.back()->operatorType() == QVCalculatorOperatorTypeParenthesesClose;
                if (!solvedByBinary && !solvedByClosing)
                    continue;
                auto fresh = solver->solveIntermediate(items, engine->engineState().get());
                const auto& got = equation.intermediateResult();
                // Either both sides have a value or neither has. The assertion stops the test on a
                // mismatch, so got is not null where it is read below.
                ASSERT_EQ(fresh->output() == nullptr, got == nullptr);
                if (fresh->output()) {
                    auto expected = fresh->output()->number();
                    EXPECT_TRUE(expected == got->number() || (expected.isNaN() && got->number().isNaN()))
                        << expected << " " << got->number();
                    // Looks for the object itself, not for an equal number. The cast is needed
                    // because the list holds its entries as the base type.
                    auto isItem = [&](const std::shared_ptr<Operand>& value) {
                        return std::any_of(items.begin(), items.end(), [&](const auto& item) {
                            return item == std::static_pointer_cast<EquationItem>(value);
                        });
                    };
                    // For 7 + the running value is the 7 of the list, while for 2 x 3 + it is a
                    // computed 6 that is not in the list. Both solves must agree on which of the
                    // two it is.
                    EXPECT_EQ(isItem(fresh->output()), isItem(got));
                    if (isItem(fresh->output())) {
                        // Equal numbers do not settle this: in 2 + 2 x both items hold 2, but only
                        // the second one is the running value.
                        EXPECT_EQ(fresh->output(), got);
                    }
                }
                EXPECT_EQ(fresh->repeatableOperator(), equation.repeatableOperator());
                ++compared;
            }
        }
    }
    // Guards against a test that passes because it hardly compared anything. The loops press 2 ×
    // 150 × 60 = 18000 words, and only some of them reach a comparison.
    EXPECT_GT(compared, 1500U);
    EXPECT_GT(closed, 300U);
}

// An engine that typed `keys`, then, in edit mode, a 5 at `at` (the end of a number).
std::shared_ptr<QVAbacor> withAFiveTypedAt(const char* keys, AbacorIndex at)
{
    auto engine = QVAbacor::create();
    press(*engine, keys);
    engine->activateEditMode();
    // The index names an item and a place inside it, both counted from zero. In ( 1 + 2 ) x 3 +
    // the index { 3, 1 } is the place after the 2, so the 5 turns it into 25.
    engine->setEditingIndex(at);
    press(*engine, "5");
    // The engine is still in edit mode here; the callers decide whether to leave it.
    return engine;
}

// A number edited in place inside a bracket closed earlier is read again: neither the value kept for
// the bracket nor an evaluation resumed over it stays.
TEST_F(KeptTextsAndValuesTests, ANumberEditedInsideAClosedBracketIsReadAgain)
{
    const struct Case {
        const char* keys;
        AbacorIndex at; // the end of the number that gets a 5
        const char* value; // the running value after it, leaving edit mode and "-"
    } cases[] = {
        { "( 1 + 2 ) x 3 +", { 3, 1 }, "78" }, // (1+25)×3
        { "( ( 1 + 2 ) ) x 3 +", { 4, 1 }, "78" }, { "2 x ( 1 + 2 ) +", { 3, 1 }, "34" }, // 2×(15+2)
        { "( 1 + ( 2 ) ) +", { 4, 1 }, "26" }, // 1+(25)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto engine = withAFiveTypedAt(c.keys, c.at);
        engine->setIsInEditMode(false);
        // The minus takes the place of the trailing + and asks for the running value again, now
        // over the edited list.
        press(*engine, "-");
        ASSERT_TRUE(engine->engineState()->currentEquation()->intermediateResult());
        // In the first case a value kept for the bracket from before the edit would give 3 × 3 = 9
        // instead of 26 × 3 = 78.
        EXPECT_EQ(
            engine->engineState()->currentEquation()->intermediateResult()->number(), DecimalNumber(c.value));
    }
}

// A number edited in place after "=" is read again by the next "=", though the evaluation the first
// result finished had read it.
TEST_F(KeptTextsAndValuesTests, ANumberEditedAfterTheResultIsReadAgain)
{
    const struct Case {
        const char* keys;
        AbacorIndex at; // the end of the number that gets a 5
        const char* result;
    } cases[] = {
        { "1 + 2 x 3 + 4 =", { 2, 1 }, "80" }, // 1+25×3+4
        { "7 - 2 + 3 =", { 0, 1 }, "76" }, // 75-2+3
        { "( 1 + 2 ) x 3 =", { 1, 1 }, "51" }, // (15+2)×3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto engine = withAFiveTypedAt(c.keys, c.at);
        // Pressed on the equation that the first "=" closed. For the first case the edited list
        // gives 1 + 75 + 4 = 80, while the evaluation from before the edit had given 1 + 6 + 4 =
        // 11.
        press(*engine, "=");
        const auto& equation = engine->engineState()->currentEquation();
        ASSERT_TRUE(equation->isClosed());
        ASSERT_TRUE(equation->result());
        EXPECT_EQ(equation->result()->number(), DecimalNumber(c.result));
    }
}

// A reduction that starts after a reduced prefix gives what a reduction of the whole list gives.
TEST_F(KeptTextsAndValuesTests, AReductionAfterAReducedPrefixIsTheWholeListsReduction)
{
    auto factory = OperatorFactory::create();
    // A mix of operators that replace one another, brackets, a percentage and a unary operator, so
    // that the different rules of the reduction meet in random order.
    const QVCalculatorOperatorType types[]
        = { QVCalculatorOperatorTypeAddition, QVCalculatorOperatorTypeSubtraction,
              QVCalculatorOperatorTypeMultiplication, QVCalculatorOperatorTypeParenthesesOpen,
              QVCalculatorOperatorTypeParenthesesClose, QVCalculatorOperatorTypePercentage,
              QVCalculatorOperatorTypeSquareRoot, QVCalculatorOperatorTypeNthExponent };
    auto reducer = InfixOperatorReducer::create();
    auto state = QVAbacorState::create();
    std::mt19937 random(7);
    for (int run = 0; run < 400; ++run) {
        EquationItems items;
        for (int added = 0; added < 12; ++added) {
            // The eight types are followed by three extra picks that stand for a number, so about
            // three in eleven items are numbers, from 1 to 90.
            auto pick = random() % (std::size(types) + 3);
            std::shared_ptr<EquationItem> item = pick < std::size(types)
                ? factory->createOperator(types[pick])
                : QVCalculatorOperatorNumberInput::create(
                    DecimalNumber(static_cast<std::int64_t>(random() % 90 + 1)));
            // Taken before the new item is added. The items up to here are the outcome of the
            // previous round, or none at all in the first, so they are already reduced as the call
            // below requires.
            std::size_t reducedPrefix = items.size();
            items.push_back(item);
            auto whole = reducer->reduce(items, state.get());
            // The reduction with a prefix changes the list it is given and returns an index, so it
            // works on a copy. The untouched items are needed for the comparison further down.
            auto fromPrefix = items;
            auto changedAt = reducer->reduce(fromPrefix, state.get(), reducedPrefix);
            // Must stop the test on a mismatch, because the loop below uses one index for both
            // lists.
            ASSERT_EQ(whole.size(), fromPrefix.size());
            for (std::size_t index = 0; index < whole.size(); ++index) {
                // A percentage made additive is a new object on each side.
                if (whole[index]->operatorType() == QVCalculatorOperatorTypeAdditivePercentage)
                    EXPECT_EQ(fromPrefix[index]->operatorType(), QVCalculatorOperatorTypeAdditivePercentage);
                else
                    EXPECT_EQ(whole[index], fromPrefix[index]) << "run " << run << " index " << index;
            }
            // The returned index tells where changes may begin, so the objects before it must be
            // those of the input. It is limited to the input's size in case it points past the
            // end.
            for (std::size_t index = 0; index < std::min(changedAt, items.size()); ++index)
                EXPECT_EQ(items[index], fromPrefix[index]);
            // Carries the reduced list into the next round, which keeps the prefix reduced and
            // lets the effects of earlier reductions build up over twelve items.
            items = fromPrefix;
        }
    }
}

// The digit counts read from the decimal's digits are those of its measuring text.
TEST_F(KeptTextsAndValuesTests, DigitCountsAreThoseOfThePlainText)
{
    auto helper = QVCalculatorTextHelper::create();
    std::mt19937_64 random(3);
    // The last separator takes more than one byte in UTF-8, so code that mixes up bytes and
    // characters gives wrong counts with it.
    for (const char* separator : { ".", ",", "٫" }) {
        helper->configuration()->setDecimalSeparator(separator);
        Foundation::NumberFormatter formatter;
        formatter.setLocale(Foundation::Locale("en_US_POSIX"));
        formatter.setNumberStyle(Foundation::NumberFormatter::Style::decimal);
        formatter.setDecimalSeparator(separator);
        // Without grouping marks and, below, without a minus sign, the characters before the
        // separator are digits only and can simply be counted.
        formatter.setUsesGroupingSeparator(false);
        formatter.setMinusSign("");
        formatter.setMinimumIntegerDigits(1);
        // The smallest exponent used is -50, so there are at most 50 fraction digits and this
        // limit cuts none of them.
        formatter.setMaximumFractionDigits(100);
        for (int run = 0; run < 3000; ++run) {
            // About a quarter of the mantissas stay below 1000, which makes zeros and short
            // numbers common; the others use the full 64 bits.
            Foundation::UInt128 mantissa = random() % 4 == 0 ? random() % 1000 : random();
            if (random() % 3 == 0)
                mantissa = mantissa * 1'000'000'000'000ULL + random() % 1'000'000'000'000ULL;
            // Ranges from -50 to 19, which gives long fractions as well as whole numbers with many
            // zeros at the end.
            int exponent = static_cast<int>(random() % 70) - 50;
            DecimalNumber number(mantissa, exponent, random() % 2 == 0);
            // Ranges from -1 to 4. The formatter gets 0 in place of -1, while the measured call
            // gets the position as it is. With a position of 3 the number 1.5 is written 1.500 and
            // counts three fraction digits.
            std::int64_t position = static_cast<std::int64_t>(random() % 6) - 1;
            formatter.setMinimumFractionDigits(std::max<std::int64_t>(position, 0));
            std::string text = formatter.string(number.description()).value_or("");
            SCOPED_TRACE(text + " at " + std::to_string(position));
            // The rules of the measurement, on the text.
            QVCalculatorTextHelper::DigitCounts expected;
            auto characters = [](std::string_view part) {
                return static_cast<std::int64_t>(Foundation::characterCount(part));
            };
            auto found = text.find(separator);
            std::string before = found == std::string::npos ? text : text.substr(0, found);
            std::string after
                = found == std::string::npos ? "" : text.substr(found + std::string(separator).size());
            // For 1200 the last other digit is at index 1, so the count is 4 - 1 - 1 = 2. A part
            // made of zeros alone counts in full.
            auto trailingZeros = [](const std::string& part) {
                auto last = part.find_last_not_of('0');
                return static_cast<std::int64_t>(
                    last == std::string::npos ? part.size() : part.size() - last - 1);
            };
            if (found == std::string::npos) {
                // A lone 0 counts as no integer digit, and its zero is not counted as a trailing
                // one either.
                expected.integerDigits = text == "0" ? 0 : characters(text);
                expected.numberOfZerosBeforeDecimalSeperator = text == "0" ? 0 : trailingZeros(text);
            } else {
                // The 0 before the separator is treated the same way: 0.05 has no integer digit,
                // two fraction digits and one zero right after the separator.
                expected.integerDigits = before == "0" ? 0 : characters(before);
                expected.numberOfZerosBeforeDecimalSeperator = before == "0" ? 0 : trailingZeros(before);
                expected.fractionalDigits = characters(after);
                // If the fraction holds only zeros, the search finds nothing and returns the
                // largest possible value. The minimum turns that into the fraction's length, so
                // 2.000 counts three zeros.
                expected.numberOfZerosAfterDecimalSeperator
                    = static_cast<std::int64_t>(std::min(after.find_first_not_of('0'), after.size()));
            }
            EXPECT_EQ(
                helper->getNumberOfIntegerAndFractionalDigitsInDecimalNumber(number, position), expected);
        }
    }
}

TEST_F(KeptTextsAndValuesTests, OperatorTextsFollowTheStringTablesAndTheLocale)
{
    auto helper = QVCalculatorTextHelper::create();
    // Fetched once and used through all the changes below, so the expectations show that it reads
    // the current table, locale and separator and not those from its creation.
    auto operators = helper->operatorTextHelper();
    EXPECT_EQ(operators->equationTextFor(QVCalculatorOperatorTypeMultiplication), "×");
    Foundation::Bundle::main()->setStrings("en", "Localizable", { { "×", "x" } });
    EXPECT_EQ(operators->equationTextFor(QVCalculatorOperatorTypeMultiplication), "x");
    // An empty table brings the operator's own text back and also leaves no translation behind for
    // later tests.
    Foundation::Bundle::main()->setStrings("en", "Localizable", {});
    EXPECT_EQ(operators->equationTextFor(QVCalculatorOperatorTypeMultiplication), "×");
    Testing::ScopedLocale::set("ar_EG");
    auto arabicMinus = operators->equationTextFor(QVCalculatorOperatorTypeSubtraction);
    Testing::ScopedLocale::set("en_US");
    EXPECT_NE(arabicMinus, operators->equationTextFor(QVCalculatorOperatorTypeSubtraction));
    helper->configuration()->setDecimalSeparator(",");
    // The text of the decimal key comes from the configuration's separator, not from the string
    // table.
    EXPECT_EQ(operators->shortOperatorTextFor(QVCalculatorOperatorTypeDigitDot), ",");
}

} // namespace
