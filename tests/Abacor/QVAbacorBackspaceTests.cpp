// Backspace and the C key, at the cursor in edit mode and at the end of the equation otherwise.
#include "Abacor/Operators/CloseParenthesesOperator.h"
#include "Abacor/Operators/OpenParenthesesOperator.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Solver/InfixSolver.h"
#include "EngineTestSupport.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <gtest/gtest.h>
#include <random>
#include <span>
#include <tuple>

using namespace Abacor;
using EngineTesting::freshEngine;
using EngineTesting::press;
using EngineTesting::RecordingDelegate;

namespace {

struct EditCase {
    const char* keys;
    AbacorIndex at;
    const char* edit;
    const char* equation;
    AbacorIndex cursor;
};

class QVAbacorBackspaceTests : public testing::Test {
protected:
    void SetUp() override { std::tie(m_engine, m_delegate) = freshEngine(); }

    std::string equationText() const
    {
        return m_engine->engineState()->currentEquation()->getStringRepresentation(true);
    }
    void editAt(std::string_view keys, AbacorIndex at)
    {
        press(*m_engine, keys);
        m_engine->activateEditMode();
        m_engine->setEditingIndex(at);
        m_delegate->clear();
    }
    AbacorIndex cursor() const { return m_engine->editingIndex(); }
    // Each case on a fresh engine: the equation and the cursor after the edit, still in edit mode.
    void expectEdits(std::span<const EditCase> cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + " at " + c.at.description() + ", then " + c.edit);
            std::tie(m_engine, m_delegate) = freshEngine();
            editAt(c.keys, c.at);
            press(*m_engine, c.edit);
            EXPECT_EQ(equationText(), c.equation);
            EXPECT_EQ(cursor(), c.cursor) << cursor().description();
            EXPECT_TRUE(m_engine->isInEditMode());
        }
    }

    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<QVAbacor> m_engine;
    std::shared_ptr<RecordingDelegate> m_delegate;
};

constexpr const char* backspace = "#58";
constexpr const char* clear = "#59";

// A random line of `count` keys that each add one character to the equation: numbers of up to three
// digits, the four binary operators, the square, and brackets up to four deep (a number right after
// each "(").
std::vector<std::string> backspaceTypedLine(unsigned seed, int count)
{
    std::mt19937 random(seed);
    auto pick = [&](std::initializer_list<const char*> words) {
        return std::string(*(words.begin() + random() % words.size()));
    };
    std::vector<std::string> words;
    enum class Last { start, number, binary, open, close, square } last = Last::start;
    int digits = 0;
    int open = 0;
    while (static_cast<int>(words.size()) < count) {
        std::string word;
        switch (last) {
        case Last::start:
        case Last::binary:
            word = open < 4 && random() % 4 == 0 ? "(" : std::to_string(1 + random() % 9);
            break;
        case Last::open:
            word = std::to_string(1 + random() % 9);
            break;
        case Last::number:
            if (digits < 3 && random() % 2 == 0)
                word = std::to_string(random() % 10);
            else if (open > 0 && random() % 3 == 0)
                word = ")";
            else
                word = pick({ "+", "-", "x", "/", "+", "x", "sq" });
            break;
        case Last::close:
        case Last::square:
            word = open > 0 && random() % 3 == 0 ? ")" : pick({ "+", "-", "x", "/" });
            break;
        }
        if (word == "(") {
            ++open;
            last = Last::open;
        } else if (word == ")") {
            --open;
            last = Last::close;
        } else if (word == "sq") {
            last = Last::square;
        } else if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
            digits = last == Last::number ? digits + 1 : 1;
            last = Last::number;
        } else {
            last = Last::binary;
        }
        words.push_back(word);
    }
    return words;
}

} // namespace

TEST_F(QVAbacorBackspaceTests, BackspaceInEditMode)
{
    const EditCase cases[] = {
        // Nothing before the very start.
        { "12", { 0, 0 }, backspace, "12", { 0, 0 } },
        // A digit, the cursor staying before the same digit as separators come and go.
        { "1234", { 0, 5 }, backspace, "123", { 0, 3 } },
        { "1234", { 0, 3 }, backspace, "134", { 0, 1 } },
        { "1234", { 0, 2 }, backspace, "234", { 0, 0 } },
        { "1234567", { 0, 7 }, backspace, "123,467", { 0, 5 } },
        { "12.5", { 0, 3 }, backspace, "125", { 0, 2 } },
        { "1234.56", { 0, 8 }, backspace, "1,234.5", { 0, 7 } },
        // The minus sign, and digits of a negative number.
        { "12 neg", { 0, 1 }, backspace, "12", { 0, 0 } },
        { "12 neg", { 0, 3 }, backspace, "-1", { 0, 2 } },
        { "1234 neg", { 0, 6 }, backspace, "-123", { 0, 4 } },
        // A one-character number between operators takes the operator before it along.
        { "2 + 3 x 4", { 2, 1 }, backspace, "2×4", { 0, 1 } },
        // An operator between two numbers: they are joined, the cursor between their digits.
        { "12 + 34", { 1, 1 }, backspace, "1,234", { 0, 3 } },
        { "1.5 + 2.5", { 1, 1 }, backspace, "152.5", { 0, 2 } },
        { "12 x 3 neg", { 1, 1 }, backspace, "123", { 0, 2 } },
        // At the start of a number the item before it goes.
        { "12 + 34", { 2, 0 }, backspace, "1,234", { 0, 3 } },
        // Before a parenthesis: the operator before it goes too, then the parenthesis itself.
        { "7 + 2 + ( 5", { 4, 1 }, backspace, "7+25", { 2, 1 } },
        // The last item.
        { "2 +", { 1, 1 }, backspace, "2", { 0, 1 } },
        { "50 %", { 1, 1 }, backspace, "50", { 0, 2 } },
        // Beside an opening parenthesis a number becomes 0, then the parenthesis goes.
        { "( 5", { 1, 1 }, backspace, "(0", { 1, 1 } },
        { "( 5", { 1, 1 }, "#58 #58", "0", { 0, 1 } },
        // A constant.
        { "pi", { 0, 1 }, backspace, "0", { 0, 1 } },
        { "2 + pi", { 2, 1 }, backspace, "2+", { 1, 1 } },
    };
    expectEdits(cases);
}

TEST_F(QVAbacorBackspaceTests, BackspaceInEditModeIsTold)
{
    editAt("12", { 0, 2 });
    press(*m_engine, backspace);
    EXPECT_EQ(m_delegate->count("editBackspace"), 1u);
    m_engine->setEditingIndex({ 0, 0 });
    m_delegate->clear();
    press(*m_engine, backspace);
    EXPECT_EQ(m_delegate->count("editBackspace"), 0u);
}

TEST_F(QVAbacorBackspaceTests, BackspaceAtTheEnd)
{
    struct Case {
        const char* keys;
        const char* equation;
        const char* value;
    };
    const Case cases[] = {
        { "123 #58", "12", "12" },
        { "12 + 3 #58", "12+", "12" },
        { "12 + #58", "12", "12" },
        { "1234 #58", "123", "123" },
        { "5 neg #58", "-0", "-0" },
        // A minus sign left alone goes with the next backspace.
        { "5 neg #58 #58", "0", "0" },
        { "( 5 #58", "(0", "0" },
        { "( 5 #58 #58", "0", "0" },
        // After a result a backspace starts afresh.
        { "2 + 3 = #58", "0", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::tie(m_engine, m_delegate) = freshEngine();
        press(*m_engine, c.keys);
        EXPECT_EQ(equationText(), c.equation);
        EXPECT_EQ(m_delegate->value, c.value);
        EXPECT_FALSE(m_engine->isInEditMode());
    }
}

TEST_F(QVAbacorBackspaceTests, EmptyingTheOnlyNumberRecallsNoRemovedFunction)
{
    // The square root taken away is no longer the equation's repeatable operator: emptying the
    // number recalls none.
    press(*m_engine, "9 sqrt #58");
    EXPECT_EQ(equationText(), "9");
    EXPECT_FALSE(m_engine->engineState()->currentEquation()->repeatableOperator());
    m_delegate->clear();
    press(*m_engine, "#58");
    EXPECT_EQ(equationText(), "0");
    EXPECT_EQ(m_delegate->count("binary " + std::to_string(QVCalculatorOperatorTypeSquareRoot)), 0u);
    // A fresh number has none.
    std::tie(m_engine, m_delegate) = freshEngine();
    press(*m_engine, "7 #58");
    EXPECT_EQ(m_delegate->events.end(),
        std::find_if(m_delegate->events.begin(), m_delegate->events.end(),
            [](const std::string& event) { return event.starts_with("binary"); }));
}

TEST_F(QVAbacorBackspaceTests, ClearSetsTheNumberToZeroOrRemovesTheUnaryOperatorsAfterIt)
{
    press(*m_engine, "5 sq sqrt");
    m_delegate->clear();
    press(*m_engine, clear);
    EXPECT_EQ(equationText(), "0");
    EXPECT_EQ(m_delegate->count("clear"), 1u);

    std::tie(m_engine, m_delegate) = freshEngine();
    press(*m_engine, "2 + 35");
    m_delegate->clear();
    press(*m_engine, clear);
    EXPECT_EQ(equationText(), "2+0");
    EXPECT_EQ(m_delegate->value, "0");
    EXPECT_EQ(m_delegate->count("clear"), 1u);
    EXPECT_EQ(m_delegate->count("binary " + std::to_string(QVCalculatorOperatorTypeAddition)), 1u);

    std::tie(m_engine, m_delegate) = freshEngine();
    press(*m_engine, "2 + #59");
    EXPECT_EQ(equationText(), "2");
}

TEST_F(QVAbacorBackspaceTests, ClearInEditMode)
{
    const EditCase cases[] = {
        { "123", { 0, 3 }, clear, "0", { 0, 1 } },
        { "12 + 345", { 0, 1 }, clear, "0+345", { 0, 1 } },
        { "12 + 345", { 0, 0 }, clear, "0+345", { 0, 0 } },
        { "2 + pi", { 2, 1 }, clear, "2+0", { 2, 1 } },
        { "5 sq + 3", { 1, 2 }, clear, "0+3", { 0, 1 } },
    };
    expectEdits(cases);
}

TEST_F(QVAbacorBackspaceTests, ClearStopsWhenTheBackspaceIsRefused)
{
    // A square before a constant (as a stored state may hold it; no key inserts a square at a
    // number's start): the backspace that would take it is refused.
    auto equation = m_engine->engineState()->currentEquation();
    equation->removeAllItems();
    for (const auto& item : { std::shared_ptr<EquationItem>(QVCalculatorOperatorNumberInput::create()),
             OperatorFactory::create()->createOperator(QVCalculatorOperatorTypeSquare),
             std::shared_ptr<EquationItem>(QVCalculatorOperatorNumberInput::createWithConstantOperatorType(
                 QVCalculatorOperatorTypeConstantPi)) })
        equation->insertItem(item, static_cast<std::int64_t>(equation->count()));
    editAt("", { 0, 0 });
    EXPECT_EQ(equationText(), "0x²π");
    m_engine->setEditingIndex({ 1, 1 });
    // Not through press: the equation is one no key could have built, which its checks would say.
    for (auto key : EngineTesting::keys(clear))
        m_engine->performOperatorType(key, EngineTesting::displayDigits);
    EXPECT_EQ(equationText(), "0x²π");
}

TEST_F(QVAbacorBackspaceTests, JoinedNumbers)
{
    struct Case {
        const char* left;
        const char* right;
        const char* joined;
    };
    const Case cases[] = {
        { "12", "34", "1234" },
        { "1.5", "2.5", "152.5" },
        { "1.5", "3", "1.53" },
        { "12", "0.5", "120.5" },
        { "12", "-3", "123" },
        { "-12", "3", "-123" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " and " + c.right);
        auto joined = QVAbacor::joinedNumberOperator(
            *QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(std::string_view(c.left))),
            *QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(std::string_view(c.right))));
        EXPECT_EQ(joined->number(), Foundation::DecimalNumber(std::string_view(c.joined)));
    }
}

namespace {

// Items for equations built as they stand, without the joining rules (as a stored state may hold
// them): numbers, unary operators, + and ×, parentheses.
std::shared_ptr<EquationItem> randomItem(std::mt19937& random)
{
    static const QVCalculatorOperatorType operators[] = { QVCalculatorOperatorTypeSquareRoot,
        QVCalculatorOperatorTypeSquare, QVCalculatorOperatorTypePercentage, QVCalculatorOperatorTypeSin,
        QVCalculatorOperatorTypeMultiplicativeInverse, QVCalculatorOperatorTypeAddition,
        QVCalculatorOperatorTypeMultiplication, QVCalculatorOperatorTypeParenthesesOpen,
        QVCalculatorOperatorTypeParenthesesClose };
    static const char* numbers[] = { "5", "12.5", "-3", "1234" };
    auto factory = OperatorFactory::create();
    auto pick = std::uniform_int_distribution<int>(0, 12)(random);
    if (pick < 4)
        return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(numbers[pick]));
    // Unary operators twice as often: runs of them are what C takes.
    auto index = pick < 9 ? (pick - 4) % 5 : pick - 4;
    return factory->createOperator(operators[index]);
}

std::shared_ptr<QVAbacor> engineHolding(const EquationItems& items)
{
    auto engine = QVAbacor::create();
    auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(engine, {});
    for (const auto& item : items)
        equation->insertItem(item, static_cast<std::int64_t>(equation->count()));
    auto state = QVAbacorState::create();
    state->setCurrentEquation(equation);
    engine->setEngineState(state);
    return engine;
}

// C as the rules describe it: one backspace per unary operator, then C on what is left.
void clearOneBackspaceAtATime(QVAbacor& engine)
{
    for (;;) {
        auto equation = engine.engineState()->currentEquation();
        auto target = engine.isInEditMode() ? engine.selectedEquationItem() : nullptr;
        if (!target)
            target = equation->topItem();
        if (!target)
            return;
        if (!(isOperator(target) && itemPrecedence(target.get()) == QVCalculatorOperatorPrecedence::unary)) {
            engine.handleDigitClearWithMaxDigitsVisible(EngineTesting::displayDigits);
            return;
        }
        auto count = equation->count();
        engine.handleBackspaceOperatorWithMaxDigitsVisible(EngineTesting::displayDigits);
        if (engine.engineState()->currentEquation() != equation || equation->count() >= count)
            return;
    }
}

std::string outcome(const QVAbacor& engine)
{
    const auto& equation = engine.engineState()->currentEquation();
    std::string text
        = equation->getStringRepresentation(false) + " at " + engine.editingIndex().description();
    if (const auto& value = equation->intermediateResult())
        text += ", value " + value->number().description();
    if (const auto& repeatable = equation->repeatableOperator())
        text += ", repeats " + std::to_string(repeatable->operatorType());
    return text;
}

} // namespace

// C takes a run of unary operators in one step; what it leaves is what one backspace per operator
// leaves.
TEST_F(QVAbacorBackspaceTests, ClearTakesARunOfUnaryOperatorsAsBackspacesOneByOneWould)
{
    std::mt19937 random(27);
    for (int round = 0; round < 2000; ++round) {
        int length = std::uniform_int_distribution<int>(1, 9)(random);
        auto seed = random();
        auto items = [&] {
            std::mt19937 itemRandom(seed);
            EquationItems made;
            for (int index = 0; index < length; ++index)
                made.push_back(randomItem(itemRandom));
            return made;
        };
        auto batch = engineHolding(items());
        auto oneByOne = engineHolding(items());
        bool editMode = random() % 2;
        AbacorIndex at { std::uniform_int_distribution<std::int64_t>(0, length)(random),
            std::uniform_int_distribution<std::int64_t>(0, 4)(random) };
        for (const auto& engine : { batch, oneByOne }) {
            engine->engineState()->currentEquation()->calculateIntermediateResult();
            if (editMode) {
                engine->activateEditMode();
                engine->setEditingIndex(at);
            }
        }
        SCOPED_TRACE(outcome(*batch) + (editMode ? ", in edit mode" : ""));
        batch->handleDigitClearWithMaxDigitsVisible(EngineTesting::displayDigits);
        clearOneBackspaceAtATime(*oneByOne);
        ASSERT_EQ(outcome(*batch), outcome(*oneByOne));
    }
}

// Outside input of any length: C and backspace take their items in one pass (no call per item), so
// 100,000 items end quickly and without a crash. The first state arrives as a state file or a watch
// message brings it (one object standing for every repeated item, as an archive may have it, keeps
// writing the archive quick); the others are handed over as restored.
TEST_F(QVAbacorBackspaceTests, AHundredThousandItemsFromOutside)
{
    constexpr std::int64_t count = 100'000;
    auto factory = OperatorFactory::create();
    auto five = [] { return QVCalculatorOperatorNumberInput::create(Foundation::DecimalNumber(5)); };
    auto text = [](const QVAbacor& engine) {
        return engine.engineState()->currentEquation()->getStringRepresentation(true);
    };

    // C after a number and 99,999 unary operators.
    EquationItems items(count, factory->createOperator(QVCalculatorOperatorTypeSquareRoot));
    items.front() = five();
    auto data = Foundation::KeyedArchiver::archivedData(engineHolding(items)->engineState());
    auto state = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
        data, QVAbacorState::archiveClasses());
    ASSERT_EQ(state->currentEquation()->count(), static_cast<std::size_t>(count));
    auto engine = QVAbacor::create();
    engine->setEngineState(state);
    engine->performOperatorType(QVCalculatorOperatorTypeDigitClear, EngineTesting::displayDigits);
    EXPECT_EQ(text(*engine), "0");

    // The same with percentages, whose going solves the running value (once).
    std::fill(items.begin() + 1, items.end(), factory->createOperator(QVCalculatorOperatorTypePercentage));
    engine = engineHolding(items);
    engine->performOperatorType(QVCalculatorOperatorTypeDigitClear, EngineTesting::displayDigits);
    EXPECT_EQ(text(*engine), "0");

    // Backspace in edit mode on the last of 99,999 "(" before a number: they all go with it.
    std::fill(items.begin(), items.end(), OpenParenthesesOperator::create());
    items.back() = five();
    engine = engineHolding(items);
    engine->activateEditMode();
    engine->setEditingIndex({ count - 2, 1 });
    engine->performOperatorType(QVCalculatorOperatorTypeBackspace, EngineTesting::displayDigits);
    EXPECT_EQ(text(*engine), "5");
    EXPECT_EQ(engine->editingIndex(), AbacorIndex(0, 1));

    // C in edit mode on the last of a run of unary operators inside parentheses (square roots: the
    // running value the restored equation is given has a value, not the overflow of squares).
    std::fill(items.begin(), items.end(), factory->createOperator(QVCalculatorOperatorTypeSquareRoot));
    items.front() = OpenParenthesesOperator::create();
    items[1] = five();
    items.back() = CloseParenthesesOperator::create();
    engine = engineHolding(items);
    engine->activateEditMode();
    engine->setEditingIndex({ count - 2, 2 });
    engine->performOperatorType(QVCalculatorOperatorTypeDigitClear, EngineTesting::displayDigits);
    EXPECT_EQ(text(*engine), "(0)");
}

// Backspace from the end of a long line, one key at a time, retraces its typing: it passes through
// what typing the keys before it showed, the equation and the value, one after the other (a number
// emptied right after a "(" stays as 0, and then without its "(", for two more backspaces), and the
// running value is always what a solve of the list from scratch gives.
TEST_F(QVAbacorBackspaceTests, BackspaceFromTheEndRetracesTheTyping)
{
    struct Case {
        unsigned seed;
        int keys;
    };
    const Case cases[] = { { 1, 40 }, { 2, 300 }, { 3, 300 }, { 4, 600 } };
    auto solver = InfixSolver::create();
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        std::tie(m_engine, m_delegate) = freshEngine();
        const auto words = backspaceTypedLine(c.seed, c.keys);
        struct Shown {
            std::string equation;
            std::string value;
        };
        press(*m_engine, "ac");
        std::vector<Shown> typed { { m_delegate->equation, m_delegate->value } };
        for (const auto& word : words) {
            press(*m_engine, word);
            typed.push_back({ m_delegate->equation, m_delegate->value });
        }
        std::size_t at = words.size(); // what shows is what typing the first `at` keys showed
        std::size_t pressed = 0;
        int unmatched = 0;
        while (at > 0) {
            SCOPED_TRACE("backspace " + std::to_string(++pressed) + ", back to " + typed[at - 1].equation);
            ASSERT_LE(pressed, 2 * words.size());
            press(*m_engine, backspace);
            const auto& equation = *m_engine->engineState()->currentEquation();
            const auto& items = equation.items();
            if (!items.empty()
                && (itemIsBinaryOperator(items.back().get())
                    || items.back()->operatorType() == QVCalculatorOperatorTypeParenthesesClose)) {
                auto fresh = solver->solveIntermediate(items, m_engine->engineState().get())->output();
                ASSERT_TRUE(fresh && equation.intermediateResult());
                EXPECT_EQ(fresh->number(), equation.intermediateResult()->number());
            }
            // The number a "(" is followed by goes to 0 and then loses its "(": its typing is
            // retraced from before the "(".
            std::size_t back = 1;
            if (m_delegate->equation != typed[at - 1].equation) {
                if (at < 2 || words[at - 2] != "(" || m_delegate->equation != typed[at - 2].equation) {
                    ASSERT_LE(++unmatched, 2) << m_delegate->equation;
                    continue;
                }
                back = 2;
            }
            unmatched = 0;
            at -= back;
            EXPECT_EQ(m_delegate->value, typed[at].value);
        }
        EXPECT_EQ(m_delegate->equation, "0");
    }
}
