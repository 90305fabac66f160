// The engine's key dispatch as a host meets it: keys in, callbacks and texts out.
#include "Abacor/Shared/Log.h"
#include "EngineTestSupport.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

using namespace Abacor;
using EngineTesting::freshEngine;
using EngineTesting::press;
using EngineTesting::RecordingDelegate;
using EngineTesting::RecordingSynchronizer;
using Foundation::Date;
using Foundation::DecimalNumber;

namespace {

// Tests send keys to the engine and check three outlets: the callbacks recorded by the delegate,
// the archives pushed to the synchronizer, and the engine's own state.
class QVAbacorTests : public testing::Test {
protected:
    void SetUp() override { startAfresh(); }
    // A new engine with its own delegate and watch: each test, and each case of a table.
    void startAfresh()
    {
        // The synchronizer has to exist first, because freshEngine() builds the engine around it.
        // Replacing all three objects also drops the events and pushes recorded so far.
        m_synchronizer = std::make_shared<RecordingSynchronizer>();
        std::tie(m_engine, m_delegate) = freshEngine(m_synchronizer);
    }

    // Asks the engine again on each call, because a reset or an adopted state can put another
    // equation in place. A pointer kept from earlier may belong to a former calculation.
    std::shared_ptr<QVCalculatorEquation> equation() const
    {
        return m_engine->engineState()->currentEquation();
    }
    std::string equationText() const { return equation()->getStringRepresentation(true); }

    // Comes from create(), so its version is valid and the date alone decides whether the engine
    // adopts it. Pass nullopt for a state without a date.
    static std::shared_ptr<QVAbacorState> stateDated(std::optional<Date> date)
    {
        auto state = QVAbacorState::create();
        state->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(nullptr, {}));
        state->setLastUpdate(date);
        return state;
    }

    // Declared first, so it is built before the engine and destroyed after it, since members are
    // destroyed in reverse order.
    EngineTesting::EngineEnvironment m_environment;
    std::shared_ptr<RecordingSynchronizer> m_synchronizer;
    std::shared_ptr<QVAbacor> m_engine;
    // The engine holds its delegate weakly, so this pointer is what keeps the recorder alive
    // during a test.
    std::shared_ptr<RecordingDelegate> m_delegate;
};

// One or more keys pressed in a row, with what the host shows after the last of them. Values shown
// in between are not compared.
struct Step {
    const char* keys;
    const char* display; // the last value broadcast
    const char* equation; // the last equation broadcast, with its result
};

// The steps share one engine, so each goes on from the equation, memory and modes the previous one
// left.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

} // namespace

// Compares the last broadcast value and equation after each step, which makes the table the
// reference for how keys combine.
TEST_F(QVAbacorTests, KeySequencesShowTheirValuesAndEquations)
{
    // Some results need working out. "=" repeats the last operation on the result: 2+3=5, then
    // 5+3=8, then 8+3=11. A percentage after × is a plain fraction, 200×0.05=10, but after + it is
    // taken of the left side, 50+5=55. M+ takes the number at the end, not the running result, so
    // "2 + 5 m+" stores 5. With 5 in the memory, "1 / 4 = m-" leaves 5-0.25=4.75.
    const Scenario scenarios[] = {
        { "equals repeats the last operation",
            { { "2 + 3 =", "5", "2+3=5" }, { "=", "8", "5+3=8" }, { "=", "11", "8+3=11" } } },
        { "an operator after a result continues from it, and the repeat follows",
            { { "2 + 3 = + 4 =", "9", "5+4=9" }, { "=", "13", "9+4=13" } } },
        { "repeated results continue too", { { "2 + 3 = = = + 4 =", "15", "11+4=15" } } },
        { "a unary operator repeats when there is no binary one",
            { { "9 sqrt =", "3", "9√x=3" }, { "=", "1.7320508075688772", "3√x=1.7320508075688772" } } },
        { "a digit after a result starts afresh", { { "2 + 3 = 7", "7", "7" } } },
        { "the sign change negates the result", { { "2 + 3 = neg", "-5", "-5" } } },
        { "an operator after a result continues from it", { { "2 + 3 = x", "5", "5×" } } },
        { "precedence", { { "2 + 3 x 4 =", "14", "2+3×4=14" } } },
        { "parentheses are closed at the end", { { "( 2 + 3 ) x 4 =", "20", "(2+3)×4=20" } } },
        { "a trailing operator takes the running value", { { "5 + =", "10", "5+5=10" } } },
        { "a number after \")\" multiplies", { { "( 2 + 3 ) 4 =", "20", "(2+3)×4=20" } } },
        { "so does a separator", { { "( 2 + 3 ) . 5 =", "2.5", "(2+3)×0.5=2.5" } } },
        { "so does a parenthesis", { { "( 2 + 3 ) ( 4 + 5 ) =", "45", "(2+3)×(4+5)=45" } } },
        { "so does a constant",
            { { "( 2 + 3 ) pi =", "15.707963267948966192", "(2+3)×π=15.707963267948966192" } } },
        { "so does the memory", { { "7 m+ ac ( 2 + 3 ) mr =", "35", "(2+3)×7=35" } } },
        { "the sign key after \")\" changes nothing", { { "( 2 + 3 ) neg", "5", "(2+3)" } } },
        { "pi replaces the initial 0", { { "pi", "3.1415926535897932385", "π" } } },
        { "a number then pi multiplies",
            { { "2 pi =", "6.2831853071795864769", "2×π=6.2831853071795864769" } } },
        { "a digit after pi multiplies",
            { { "pi 2 =", "6.2831853071795864769", "π×2=6.2831853071795864769" } } },
        { "dividing by zero is an error and a further equals changes nothing",
            { { "1 / 0 =", "Error", "1÷0=Error" }, { "=", "Error", "1÷0=Error" } } },
        { "an operator after a division by zero shows the error once, then starts afresh",
            { { "1 / 0 +", "Error", "Error" }, { "5", "5", "5" } } },
        { "percentages", { { "200 x 5 % =", "10", "200×5%=10" }, { "ac 50 + 10 % =", "55", "50+10%=55" } } },
        { "the memory adds results and recalls them unrounded",
            { { "2 + 3 = m+", "5", "2+3=5" }, { "4", "4", "4" }, { "mr", "5", "5" },
                { "ac 1 / 4 = m- mr", "4.75", "4.75" }, { "mc mr", "0", "0" } } },
        { "a digit right after M+ starts a new number in place of the one M+ took",
            { { "5 m+ 3", "3", "3" }, { "+ mr =", "8", "3+5=8" } } },
        { "so does a constant", { { "5 m+ pi", "3.1415926535897932385", "π" } } },
        { "the memory keeps what M+ added", { { "2 + 5 m+ 3 =", "5", "2+3=5" }, { "ac mr", "5", "5" } } },
        { "degrees and radians", { { "deg 90 sin", "1", "90sin" }, { "rad 0 sin", "0", "0sin" } } },
        { "all clear", { { "12 + 3 ac", "0", "0" } } },
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The restart belongs to the scenario and not to the step; restarting per step would lose
        // the operation that a lone "=" repeats.
        startAfresh();
        for (const auto& step : scenario.steps) {
            SCOPED_TRACE(step.keys);
            press(*m_engine, step.keys);
            EXPECT_EQ(m_delegate->value, step.display);
            EXPECT_EQ(m_delegate->equation, step.equation);
        }
    }
}

// Fixes the exact order of the callbacks for a digit, an operator and all clear: the release comes
// first, then what the key did, then the value and the equation.
TEST_F(QVAbacorTests, EveryKeyIsAnnouncedAndEndsWithThePushAndTheBroadcast)
{
    press(*m_engine, "7");
    // The digit keys are numbered from 48, so 55 is the 7.
    EXPECT_EQ(
        m_delegate->events, (std::vector<std::string> { "release", "digit 55", "value 7", "equation 7" }));
    EXPECT_EQ(m_synchronizer->pushed.size(), 1u);

    m_delegate->clear();
    press(*m_engine, "+");
    // The value comes twice: once before the operator is announced and once in the closing
    // broadcast. Both are marked as a result, unlike the value of a digit key.
    EXPECT_EQ(m_delegate->events,
        (std::vector<std::string> {
            "release", "value 7 result", "binary 11", "value 7 result", "equation 7+" }));

    m_delegate->clear();
    press(*m_engine, "2 =");
    // The 2 produces four events, at indexes 0 to 3, and "=" adds its release at 4, so the
    // finished equation is at 5.
    EXPECT_EQ(m_delegate->events[5], "finished 7+2=9");
    EXPECT_EQ(m_delegate->events.back(), "equation 7+2=9");

    m_delegate->clear();
    press(*m_engine, "ac");
    EXPECT_EQ(
        m_delegate->events, (std::vector<std::string> { "release", "allClear", "value 0", "equation 0" }));

    m_delegate->clear();
    press(*m_engine, "2nd 2nd deg rad");
    EXPECT_EQ(m_delegate->count("2nd 1"), 1u);
    EXPECT_EQ(m_delegate->count("2nd 0"), 1u);
    EXPECT_EQ(m_delegate->count("deg 1"), 1u);
    EXPECT_EQ(m_delegate->count("deg 0"), 1u);
    // Clearing the delegate does not touch the synchronizer, so this counts from the start: 7, +,
    // 2, =, ac, 2nd twice, deg and rad make 9 keys and 9 pushes.
    EXPECT_EQ(m_synchronizer->pushed.size(), 9u);
}

TEST_F(QVAbacorTests, KeysWithoutMeaningChangeNothingButStillPushAndBroadcast)
{
    press(*m_engine, "2 + 3");
    auto before = equation();
    // These keys are given by number, including a negative one and one far beyond the rest, so the
    // dispatch must cope with values that name no key.
    for (const char* key : { "#66", "#17", "#9", "#71", "#-1", "#1000" }) {
        SCOPED_TRACE(key);
        m_delegate->clear();
        auto pushes = m_synchronizer->pushed.size();
        press(*m_engine, key);
        // The pointer shows that the equation was not replaced, and the text below shows that it
        // was not altered in place. Both checks are needed.
        EXPECT_EQ(equation(), before);
        EXPECT_EQ(equationText(), "2+3");
        EXPECT_EQ(m_synchronizer->pushed.size(), pushes + 1);
        EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "release", "value 3", "equation 2+3" }));
    }
    // Nor do they reopen a result.
    press(*m_engine, "= #66");
    EXPECT_TRUE(equation()->isClosed());
    EXPECT_EQ(m_delegate->equation, "2+3=5");
    // The repeat must survive the key without meaning: "=" still adds 3 to the result 5 and gives
    // 8.
    press(*m_engine, "=");
    EXPECT_EQ(m_delegate->value, "8");
}

TEST_F(QVAbacorTests, TheMemoryHoldsAValueUntilCleared)
{
    press(*m_engine, "2 + 3 = m+");
    EXPECT_TRUE(m_engine->engineState()->memoryNumberInput()->isReadOnly());
    EXPECT_EQ(m_engine->engineState()->memoryNumberInput()->number(), DecimalNumber(5));
    EXPECT_EQ(m_delegate->count("memory"), 2u); // M+ itself, then its broadcast

    m_delegate->clear();
    press(*m_engine, "1");
    // While the memory holds a value, the broadcast at the end of a key announces it, even when
    // the key has nothing to do with the memory.
    EXPECT_EQ(m_delegate->count("memory"), 1u);

    press(*m_engine, "m- mr");
    // M- took the 1 just typed from the stored 5.
    EXPECT_EQ(m_engine->engineState()->memoryNumberInput()->number(), DecimalNumber(4));
    EXPECT_EQ(m_delegate->value, "4");

    m_delegate->clear();
    press(*m_engine, "mc");
    EXPECT_EQ(m_delegate->count("memoryClear"), 1u);
    // Clearing has a callback of its own, and the closing broadcast of the same key already finds
    // no value to announce.
    EXPECT_EQ(m_delegate->count("memory"), 0u);
    EXPECT_FALSE(m_engine->engineState()->memoryNumberInput()->isReadOnly());
    m_delegate->clear();
    press(*m_engine, "1");
    EXPECT_EQ(m_delegate->count("memory"), 0u);
}

TEST_F(QVAbacorTests, MemoryRecallIsUnroundedAndPastingRoundsHalvesAwayFromZero)
{
    // Comparing with the division itself shows that the recalled value keeps all its digits and is
    // not the rounded text from the display.
    press(*m_engine, "2 / 3 = m+ ac mr");
    EXPECT_EQ(m_engine->intermediateResult()->number(), DecimalNumber(2).dividing(DecimalNumber(3)));

    struct Case {
        // Kept as text because a literal such as 2.675 has no exact binary form and could round
        // the wrong way before the engine saw it.
        const char* number;
        std::int64_t decimals;
        const char* pasted;
    };
    // Halves move away from zero, so -2.5 becomes -3. The decimals 65536 wrap to 0 in 16 bits, so
    // 7.5 becomes 8. Negative decimals round to the left of the point: with -2, 1234.5 goes to the
    // nearest hundred, 1200.
    const Case cases[] = {
        { "2.675", 2, "2.68" },
        { "-2.5", 0, "-3" },
        { "1.23456", 3, "1.235" },
        { "7.5", 65536, "8" }, // the decimals are a 16-bit value
        { "1234.5", -2, "1200" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.number);
        // The trailing operator leaves room for a number, so the first paste is appended. The
        // second then finds a number at the end and takes its place.
        press(*m_engine, "ac 12 +");
        auto pushes = m_synchronizer->pushed.size();
        m_engine->pasteNumberInput(
            QVCalculatorOperatorNumberInput::create(DecimalNumber(test.number)), test.decimals);
        EXPECT_EQ(m_engine->intermediateResult()->number(), DecimalNumber(test.pasted));
        EXPECT_EQ(
            m_delegate->equation, "12+" + EngineTesting::valueText(m_engine->intermediateResult().get()));
        EXPECT_EQ(m_synchronizer->pushed.size(), pushes); // pasting does not push
        // A number at the end is replaced.
        m_engine->pasteNumberInput(QVCalculatorOperatorNumberInput::create(DecimalNumber(9)), 0);
        EXPECT_EQ(m_delegate->equation, "12+9");
        press(*m_engine, "ac");
    }
    // On a finished equation a paste does not replace the 3. It starts a new, open equation
    // holding just the pasted number.
    press(*m_engine, "2 + 3 =");
    m_engine->pasteNumberInput(QVCalculatorOperatorNumberInput::create(DecimalNumber(4)), 0);
    EXPECT_FALSE(equation()->isClosed());
    EXPECT_EQ(m_delegate->equation, "4");
}

// Adds the largest number to a memory that already holds it, then follows the failure through the
// log, the callbacks, the pushed archive and the state left behind.
TEST_F(QVAbacorTests, AnOverflowInTheMemoryEndsInOneNotANumberItemAndAReset)
{
    // Collects the error messages and drops entries of other types, so the test can demand exactly
    // one error.
    struct Writer final : LogWriter {
        std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions> formatOptions() const override
        {
            return nullptr;
        }
        void setFormatOptions(std::shared_ptr<QVFrameworkCoreLogic::LogDefinitions::FormatOptions>) override
        { }
        void log(const QVFrameworkCoreLogic::LogDefinitions::LogData& data) override
        {
            if (data.type() == Log::LogType::error)
                errors.push_back(data.message());
        }
        std::vector<std::string> errors;
    };
    auto recorder = std::make_shared<Writer>();
    Log::default_()->setLogWriter(recorder);
    Log::default_()->setLogOptions(Log::LogOptions::default_);

    // The first M+ stores the maximum without trouble; the second has to add the maximum to itself
    // and overflows. The push count and the event list are taken in between, so they cover the
    // failing key alone.
    m_engine->pasteNumberInput(QVCalculatorOperatorNumberInput::create(DecimalNumber::maximum()), 0);
    press(*m_engine, "m+");
    auto pushes = m_synchronizer->pushed.size();
    m_delegate->clear();
    press(*m_engine, "m+");

    EXPECT_EQ(recorder->errors, (std::vector<std::string> { "Exception happened, resetting abacor." }));
    // The host is shown the error once, and pushed it; then the engine starts afresh.
    EXPECT_EQ(m_delegate->events,
        (std::vector<std::string> { "release", "value Error", "equation Error", "memory" }));
    EXPECT_EQ(m_synchronizer->pushed.size(), pushes + 1);
    // The pushed archive still holds the error item, although the engine's own equation is already
    // empty. The push therefore has to happen before the reset.
    auto shown = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
        m_synchronizer->pushed.back(), QVAbacorState::archiveClasses());
    ASSERT_EQ(shown->currentEquation()->count(), 1u);
    EXPECT_TRUE(asOperand(shown->currentEquation()->items()[0])->isNotANumber());
    EXPECT_TRUE(equation()->isEmpty());
    // The failed addition leaves the stored value as it was, which is also why the broadcast above
    // still announces the memory.
    EXPECT_EQ(m_engine->engineState()->memoryNumberInput()->number(), DecimalNumber::maximum());

    // The default log is shared by the whole process. Detaching the recorder keeps the messages of
    // later tests out of it.
    Log::default_()->setLogOptions(Log::LogOptions::none);
    Log::default_()->setLogWriter(nullptr);
}

TEST_F(QVAbacorTests, AnyFailureInsideAKeyIsCaughtAndEndsTheSameWay)
{
    // Fails inside a host callback with a standard exception, not an arithmetic error, to show
    // that the engine catches both kinds at the same place.
    struct Throwing final : RecordingDelegate {
        bool abacorNumericDigitPressed(QVAbacor&, QVCalculatorOperatorType) override
        {
            throw std::runtime_error("the host failed");
        }
    };
    auto delegate = std::make_shared<Throwing>();
    m_engine->setDelegate(delegate);
    press(*m_engine, "1");
    // press() returned normally, so the exception did not reach the caller, and the delegate that
    // threw is still the one told about the error.
    EXPECT_EQ(delegate->equation, "Error");
    EXPECT_EQ(delegate->value, "Error");
    EXPECT_TRUE(equation()->isEmpty());
}

TEST_F(QVAbacorTests, ANotANumberValueLeftInAStateIsResetBeforeTheNextKey)
{
    auto state = QVAbacorState::create();
    state->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(
        nullptr, { QVCalculatorOperatorNumberInput::create(DecimalNumber::notANumber()) }));
    // Adopting the state already shows the error, but the value stays in the equation until the
    // next key. That key then begins with a reset, so the 4 stands alone.
    m_engine->setEngineState(state);
    EXPECT_EQ(m_delegate->value, "Error");
    press(*m_engine, "4");
    EXPECT_EQ(m_delegate->equation, "4");
}

TEST_F(QVAbacorTests, RestoredStatesAreAdoptedUnlessInvalidOrOlder)
{
    // Fixes the date that the states below are measured against: 999 is older, 1000 ties, and 2000
    // and 5000 are newer.
    m_engine->engineState()->setLastUpdate(Date(1000));
    auto archived = [](const std::shared_ptr<QVAbacorState>& state) {
        return Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
            Foundation::KeyedArchiver::archivedData(state), QVAbacorState::archiveClasses());
    };

    auto older = stateDated(Date(999));
    m_delegate->clear();
    m_engine->setEngineState(older);
    EXPECT_NE(m_engine->engineState(), older);
    EXPECT_TRUE(m_delegate->events.empty());

    // Read from a dictionary without a version, and from one whose version is 0.
    Foundation::ArchiveValue::Dictionary versionless { { std::string(ENGINE_STATE_STATE_LAST_UPDATE),
        Date(2000) } };
    // Its date of 2000 is newer than the engine's 1000, so only the missing version can be the
    // reason for refusing it.
    auto unversioned = QVAbacorState::initWithDictionary(versionless);
    // The first state has already been built, so reusing the dictionary does not affect it.
    versionless[std::string(ENGINE_STATE_VERSION_NUMBER)] = 0;
    for (const auto& refused : { unversioned, QVAbacorState::initWithDictionary(versionless) }) {
        m_engine->setEngineState(refused);
        EXPECT_NE(m_engine->engineState(), refused);
    }
    m_engine->setEngineState(nullptr);
    // Nothing has been broadcast since the list was cleared before the first refusal, so refused
    // states and null pass silently.
    EXPECT_TRUE(m_delegate->events.empty());

    // A tie is accepted, and the adopted equation is this engine's.
    auto tie = archived(stateDated(Date(1000)));
    m_engine->setEngineState(tie);
    // The engine takes the very object it was given. Later keys change that state, not a copy.
    EXPECT_EQ(m_engine->engineState(), tie);
    EXPECT_EQ(tie->currentEquation()->abacor(), m_engine);
    // An equation without items starts afresh.
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "value 0", "equation 0" }));

    auto newer = stateDated(Date(5000));
    // A newer state may come without an equation or a memory. The engine fills both in on the
    // adopted object itself, which is why the checks below read them from newer.
    newer->setCurrentEquation(nullptr);
    newer->setMemoryNumberInput(nullptr);
    m_engine->setEngineState(newer);
    EXPECT_EQ(m_engine->engineState(), newer);
    EXPECT_TRUE(newer->currentEquation()->isEmpty());
    ASSERT_NE(newer->memoryNumberInput(), nullptr);
    press(*m_engine, "6");
    EXPECT_EQ(m_delegate->equation, "6");
}

TEST_F(QVAbacorTests, AStateArchivedMidCalculationGoesOnToTheSameResult)
{
    // Leaves something in each part that has to travel: 5 in the memory, degrees switched on, and
    // an equation waiting for its next number.
    press(*m_engine, "2 + 3 = m+ deg 12 + 3 x");
    auto restored = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
        m_synchronizer->pushed.back(), QVAbacorState::archiveClasses());
    auto other = QVAbacor::create();
    auto otherDelegate = std::make_shared<RecordingDelegate>();
    other->setDelegate(otherDelegate);
    other->setEngineState(restored);
    EXPECT_EQ(otherDelegate->equation, "12+3×");

    // "4 =" finishes 12+3×4. Then 90 starts afresh, its sine in degrees is 1, and the recalled 5
    // makes 6. A lost mode or memory would change that result.
    press(*m_engine, "4 = 90 sin + mr =");
    press(*other, "4 = 90 sin + mr =");
    EXPECT_EQ(otherDelegate->value, "6");
    EXPECT_EQ(otherDelegate->value, m_delegate->value);
    EXPECT_EQ(otherDelegate->equation, m_delegate->equation);
}

// A number being typed is stored as typed, whether the host keeps the state or the watch receives it:
// typing goes on where it stopped.
TEST_F(QVAbacorTests, ANumberTypedGoesOnAsTypedAfterTheArchive)
{
    struct Case {
        const char* before;
        const char* after;
        const char* equation;
    };
    // Each pair cuts a number at a point where its value alone is not enough. 2.50 equals 2.5, but
    // typing 1 must give 2.501 and not 2.51. Likewise a trailing point, a lone sign and an open
    // exponent have to be remembered: 2.50 with exponent 3 comes to 2,500.
    const Case cases[] = {
        { "3 + 2.", "5 =", "3+2.5=5.5" },
        { "3 + 2.50", "1 =", "3+2.501=5.501" },
        { "0.00", "7", "0.007" },
        { "7 + .", "0 0 4 =", "7+0.004=7.004" },
        { "5 neg .", "5", "-5.5" },
        { "neg", "8 =", "-8=-8" },
        { "2.50 ee", "3 =", "2.50EE3=2,500" },
        { "1.20", "ee 2 =", "1.20EE2=120" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        startAfresh();
        press(*m_engine, c.before);
        // A reference into the recorded pushes. It stays valid because the keys pressed further
        // down go to another engine with its own synchronizer.
        const auto& data = m_synchronizer->pushed.back();
        // As the watch reads it, and as the host reads its state file.
        auto sent = Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
            data, QVAbacorState::archiveClasses());
        auto kept = Foundation::KeyedUnarchiver::safeUnarchiveObject(data).objectOfClass<QVAbacorState>();
        for (const auto& state : { sent, kept }) {
            ASSERT_TRUE(state);
            // A new engine for each copy, so typing on with the first cannot influence the second.
            auto other = QVAbacor::create();
            auto otherDelegate = std::make_shared<RecordingDelegate>();
            other->setDelegate(otherDelegate);
            other->setEngineState(state);
            // Checked before a further key is pressed: adopting the state must already show the
            // unfinished number as it was typed.
            EXPECT_EQ(otherDelegate->equation, m_delegate->equation);
            press(*other, c.after);
            EXPECT_EQ(otherDelegate->equation, c.equation);
        }
    }
}

// Budgets and cursors come from the host: the smallest and the largest integers are values like any
// other, never an overflow (the sanitizer build checks), and every key still leaves an honest
// equation.
TEST_F(QVAbacorTests, ExtremeBudgetsAndCursorsAreSafe)
{
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t maximum = std::numeric_limits<std::int64_t>::max();
    // The four budgets, five cursor settings and 73 keys are fully combined, which makes 1460
    // engines with two presses each.
    const std::int64_t budgets[] = { minimum, -1, 0, maximum };
    const std::optional<AbacorIndex> cursors[] = { std::nullopt, AbacorIndex(maximum, maximum),
        AbacorIndex(0, maximum), AbacorIndex(4, maximum), AbacorIndex(maximum, 0) };
    for (auto budget : budgets) {
        for (const auto& cursor : cursors) {
            // The range runs past the keys with a meaning at both ends; -1 and 71 are among those
            // that do nothing in the test above.
            for (std::int64_t key = -1; key <= 71; ++key) {
                SCOPED_TRACE(testing::Message() << "budget " << budget << ", key " << key << ", cursor "
                                                << (cursor ? cursor->description() : "none"));
                auto engine = QVAbacor::create();
                // Gives the keys an equation with a fraction and a parenthesis still open, so
                // there is something for an extreme cursor to point into or beyond.
                press(*engine, "1234.5 + ( 3 sq");
                if (cursor) {
                    // Edit mode is switched on before the cursor is set. Without a cursor the
                    // engine stays out of edit mode, so both paths are covered.
                    engine->activateEditMode();
                    engine->setEditingIndex(*cursor);
                }
                // The second press starts from the equation and cursor the first one left, and the
                // integrity check follows both.
                for (int twice = 0; twice < 2; ++twice) {
                    engine->performOperatorType(static_cast<QVCalculatorOperatorType>(key), budget);
                    EngineTesting::expectEquationIntegrity(
                        *engine, static_cast<QVCalculatorOperatorType>(key));
                }
            }
        }
    }
}

TEST_F(QVAbacorTests, EveryKeyStampsTheStateSoTheLatestWins)
{
    // The stamp is the coarse clock's (the fine one may be ahead of it by a tick).
    auto before = Date::coarseNow();
    press(*m_engine, "1");
    ASSERT_TRUE(m_engine->engineState()->lastUpdate());
    // Greater or equal, because the key may fall into the same tick of the coarse clock as the
    // reading before it.
    EXPECT_GE(*m_engine->engineState()->lastUpdate(), before);
    // Puts the date far back so that the last check can't pass on the stamp of the earlier key.
    // The paste has to stamp the state itself.
    m_engine->engineState()->setLastUpdate(Date(0));
    m_engine->pasteNumberInput(QVCalculatorOperatorNumberInput::create(DecimalNumber(1)), 0);
    EXPECT_GE(*m_engine->engineState()->lastUpdate(), before);
}

TEST_F(QVAbacorTests, TheRepeatMemoryIsTakenAtTheFirstEqualsAndClearedByOperatorsAndReset)
{
    // The first "=" stores the operator and the right-hand number, here × and 3, for later
    // repeats.
    press(*m_engine, "2 x 3 =");
    EXPECT_TRUE(m_engine->repeatableLastEquation());
    EXPECT_EQ(m_engine->repeatableOperator()->operatorType(), QVCalculatorOperatorTypeMultiplication);
    EXPECT_EQ(m_engine->repeatableNumberInput()->number(), DecimalNumber(3));
    press(*m_engine, "= =");
    // The repeats go on from the result: 6×3=18, then 18×3=54.
    EXPECT_EQ(m_delegate->value, "54");
    press(*m_engine, "-");
    EXPECT_FALSE(m_engine->repeatableLastEquation());
    EXPECT_EQ(m_engine->repeatableOperator(), nullptr);
    // The "=" in this run would fill the repeat memory again, so the checks that follow show what
    // all clear does.
    press(*m_engine, "4 = ac");
    EXPECT_FALSE(m_engine->repeatableLastEquation());
    EXPECT_EQ(m_engine->repeatableNumberInput(), nullptr);
}

TEST_F(QVAbacorTests, CallbacksGoOnlyToADelegateThatIsThere)
{
    // The base answers "not implemented" to every callback.
    struct Nothing final : QVAbacorDelegate { };
    auto nothing = std::make_shared<Nothing>();
    m_engine->setDelegate(nothing);
    QVCalculatorEquation& anyEquation = *equation();
    // Called directly on the base class: false stands for a callback the delegate does not
    // implement.
    EXPECT_FALSE(nothing->abacorCurrentEquationHasChanged(*m_engine, anyEquation));
    EXPECT_FALSE(nothing->abacorDidPressEditModeLeftArrow(*m_engine));
    // Runs through keys with different callbacks, so an engine that relied on one of them being
    // implemented would fail here.
    press(*m_engine, "1 + 2 = m+ mc 2nd deg ac");

    // Held weakly: a delegate that is gone is not called.
    {
        // This pointer is the sole owner, so the delegate is destroyed at the end of the block
        // while the engine is still set to it.
        auto gone = std::make_shared<RecordingDelegate>();
        m_engine->setDelegate(gone);
    }
    EXPECT_EQ(m_engine->delegate(), nullptr);
    press(*m_engine, "1 + 2 =");
    EXPECT_EQ(m_engine->result()->number(), DecimalNumber(3));
}

// Within a key every callback goes to the delegate the engine holds at that moment: one set by an
// earlier callback of the key takes the rest, and one that its last owner let go, or that was taken
// away, gets nothing more (and is gone once the key is done).
TEST_F(QVAbacorTests, ADelegateChangedDuringAKeyGetsOnlyTheCallbacksThatFollowTheChange)
{
    // Acts once, at the release of the operator buttons that starts every key.
    struct Acting final : RecordingDelegate {
        std::function<void()> act;
        bool abacorReleasePressedOperatorButtons(QVAbacor& engine) override
        {
            RecordingDelegate::abacorReleasePressedOperatorButtons(engine);
            // Takes the action out before running it, so it runs once, and from a local copy. It
            // stays intact even if the action gives up the delegate that held it.
            if (auto once = std::exchange(act, nullptr))
                once();
            return true;
        }
    };
    auto first = std::make_shared<Acting>();
    auto second = std::make_shared<RecordingDelegate>();
    m_engine->setDelegate(first);
    first->act = [&] { m_engine->setDelegate(second); };
    press(*m_engine, "7");
    // The change came during the release, so the first delegate keeps that one event and the
    // digit, value and equation go to the second.
    EXPECT_EQ(first->events, (std::vector<std::string> { "release" }));
    EXPECT_EQ(second->events, (std::vector<std::string> { "digit 55", "value 7", "equation 7" }));

    // Let go by its last owner in its first callback: nothing more, and gone after the key.
    struct Counting final : QVAbacorDelegate {
        // The count lives outside the delegate, because the object no longer exists when the test
        // reads it.
        int* calls = nullptr;
        std::function<void()> act;
        bool abacorReleasePressedOperatorButtons(QVAbacor&) override
        {
            ++*calls;
            if (auto once = std::exchange(act, nullptr))
                once();
            return true;
        }
        bool abacorNumericDigitPressed(QVAbacor&, QVCalculatorOperatorType) override { return ++*calls; }
        bool abacorCurrentValueHasChanged(QVAbacor&, const std::shared_ptr<Operand>&, bool) override
        {
            return ++*calls;
        }
        bool abacorCurrentEquationHasChanged(QVAbacor&, QVCalculatorEquation&) override { return ++*calls; }
    };
    int calls = 0;
    auto released = std::make_shared<Counting>();
    // Watches the delegate without keeping it alive. A second owning pointer would defeat the
    // test.
    std::weak_ptr<Counting> watched = released;
    released->calls = &calls;
    m_engine->setDelegate(released);
    // Captures the test's own pointer by reference and clears it, which drops the last owner in
    // the middle of the callback.
    released->act = [&] { released = nullptr; };
    press(*m_engine, "8");
    // The one call is the release itself; the digit, value and equation callbacks that followed
    // would each have raised the count.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(watched.expired());

    // Taken away: nothing more either.
    auto removed = std::make_shared<Acting>();
    m_engine->setDelegate(removed);
    removed->act = [&] { m_engine->setDelegate({}); };
    press(*m_engine, "9");
    EXPECT_EQ(removed->events, (std::vector<std::string> { "release" }));
    EXPECT_EQ(m_engine->delegate(), nullptr);
    // Still the three events from the 7: a delegate that was replaced hears nothing of the 8 or
    // the 9.
    EXPECT_EQ(second->events.size(), 3u);
}

TEST_F(QVAbacorTests, TheEnginePassesItsStateToAndFromTheWatchSynchronizer)
{
    EXPECT_EQ(m_synchronizer->delegate(), m_engine);
    EXPECT_EQ(m_engine->watchStateSynchronizerRetrieveAbacorState(), m_engine->engineState());
    // The distant date makes sure the state is newer than the engine's own, so it can't be refused
    // as older.
    auto state = stateDated(Date::distantFuture());
    m_engine->watchStateSynchronizerSetAbacorState(*m_synchronizer, state);
    EXPECT_EQ(m_engine->engineState(), state);
    // Adopting the state has already broadcast. The list is cleared so that the events below come
    // from the explicit request alone.
    m_delegate->clear();
    EXPECT_TRUE(m_engine->watchStateSynchronizerBroadcastCurrentValue(*m_synchronizer));
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "value 0", "equation 0" }));

    // An engine without a synchronizer of its own has one that sends nothing.
    auto plain = QVAbacor::create();
    // Even an engine created without a synchronizer has one linked back to it, so a key can push
    // without checking for null.
    ASSERT_NE(plain->watchStateSynchronizer(), nullptr);
    EXPECT_EQ(plain->watchStateSynchronizer()->delegate(), plain);
    press(*plain, "1 + 1 =");
}

TEST_F(QVAbacorTests, TheSharedEngineIsMadeOnce)
{
    const auto& shared = QVAbacor::sharedInstance();
    // Compares the pointers: the second call must return the same engine, and the fixture's engine
    // must be a different one.
    EXPECT_EQ(shared, QVAbacor::sharedInstance());
    EXPECT_NE(shared, m_engine);
    EXPECT_TRUE(shared->engineState()->currentEquation()->isEmpty());
    EXPECT_EQ(shared->engineState()->currentEquation()->abacor(), shared);
    // An equation without an engine speaks to the shared one.
    EXPECT_EQ(QVCalculatorEquation::calculatorEquationWithAbacor(nullptr)->abacor(), shared);
}

// Uses plain TEST because these are static functions and need no engine or environment.
TEST(QVAbacorKeyClasses, DigitKeys)
{
    for (std::int64_t type = -1; type <= 71; ++type) {
        auto key = static_cast<QVCalculatorOperatorType>(type);
        EXPECT_EQ(QVAbacor::isNumericDigitOperator(key), type >= 48 && type <= 57) << type;
        // The wider group also takes in 58, 60 and 61 but leaves out 59, so it can't be tested as
        // a simple range.
        EXPECT_EQ(QVAbacor::isDigitOperator(key), type >= 48 && type <= 61 && type != 59) << type;
    }
    EXPECT_TRUE(QVAbacor::isNumber(QVCalculatorOperatorNumberInput::create().get()));
    // Null is a permitted argument and simply counts as not a number.
    EXPECT_FALSE(QVAbacor::isNumber(nullptr));
}
