// Every path through the host gives the number the user asked for, or stops and says why: keys,
// edit mode, texts, the fraction calculator and a restored state. Each line runs in a new session
// over a new engine whose equation is checked after every key (tests/Abacor/EquationIntegrity.h).
#include "Abacor/NumberInput/QVCalculatorOperatorNumberInput.h"
#include "Abacor/Operators/OperatorFactory.h"
#include "Abacor/Sources/Engine/Core/QVAbacor.h"
#include "Abacor/Sources/Engine/Core/QVAbacorState.h"
#include "Abacor/Sources/Engine/Core/QVCalculatorEquation.h"
#include "Abacor/Text/QVCalculatorTextHelper.h"
#include "CalculatorHost/FractionSession.h"
#include "CalculatorHost/StandardSession.h"
#include "Platform/Foundation/Coding/KeyedArchiver.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "tests/Abacor/EngineTestSupport.h"
#include "tests/Abacor/EquationIntegrity.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace Abacor;

class RightNumberTests : public testing::Test {
protected:
    void SetUp() override { QVCalculatorTextHelper::installTextSource(); }

    Testing::ScopedLocale m_locale { "en_US" };
};

// What a session showed: its output lines, its error output, whether the line stopped.
struct Shown {
    std::string out;
    std::string err;
    bool stopped = false;
    bool nothingToCalculate = false;
    bool hasLine(const std::string& line) const
    {
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }
};

Shown runLine(const std::string& line, bool ownLine)
{
    auto checker = std::make_shared<EngineTesting::IntegrityCheckingSynchronizer>();
    auto engine = QVAbacor::create(checker);
    std::ostringstream out;
    std::ostringstream err;
    CalculatorHost::StandardSession session(engine, std::nullopt, out, err);
    session.setRunsOneLine(ownLine);
    session.perform(line);
    return { out.str(), err.str(), session.stoppedAtError(), session.heldNothingToCalculate() };
}

TEST_F(RightNumberTests, KeysAndEditsGiveTheNumberTheyShow)
{
    const struct Case {
        const char* keys;
        const char* equation;
        const char* display;
    } cases[] = {
        // Backspace at the start of a one-digit number joins it whole to the number before.
        { "12 + 3 x 4 edit left left left left left bs =", "123×4=492", "123" },
        { "( 2 + 3 ) edit left left left bs =", "(23)=23", "23" },
        { "5 - 3 x 4 edit left left left left left bs =", "53×4=212", "53" },
        // AC in edit mode: the next keys go into the new equation.
        { "12 + 34 edit left ac 5 + 1 =", "5+1=6", "1" },
        // C after a result starts afresh.
        { "2 + 3 = c", "0", "0" },
        { "2 + 3 = c 4 =", "4=4", "4" },
        // A function of one operand at a number's start or inside it is refused.
        { "5 edit left % =", "5=5", "5" },
        { "12 edit left sq =", "12=12", "12" },
        // A number before "(" multiplies it.
        { "2 ( 3 + 4 ) =", "2×(3+4)=14", "14" },
        // The exponent after ee keeps its sign.
        { "9 ee -5 =", "9EE-5=0.00009", "0.00009" },
        // Brackets inside brackets: each closed one is read as its value.
        { "( ( ( 7 ) + 1 ) x 2 ) =", "(((7)+1)×2)=16", "16" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto shown = runLine(c.keys, true);
        EXPECT_TRUE(shown.hasLine(std::string("equation: ") + c.equation)) << shown.out;
        EXPECT_TRUE(shown.hasLine(std::string("display: ") + c.display)) << shown.out;
        EXPECT_FALSE(shown.stopped) << shown.err;
        EXPECT_EQ(shown.err, "");
    }
}

TEST_F(RightNumberTests, ALineStopsAtTheKeyThatErrsOrIsUnknownAndSaysWhichKey)
{
    const struct Case {
        const char* keys;
        bool ownLine; // --keys, or a line of a session
        const char* equation;
        const char* display;
        const char* said; // on the error output; empty: nothing
    } cases[] = {
        { "1 / 0 edit left =", true, "1÷0=Error", "Error", "the calculation ends in an error at \"=\"\n" },
        { "5 + 3 sqr t =", true, "5+3", "3",
            "abacor: unknown key \"sqr\"; type help for the keys\nabacor: the line stops at \"sqr\"; not "
            "run: \"t =\"\n" },
        // A session skips the unknown key, as before.
        { "5 + 3 sqr 1 =", false, "5+31=36", "36", "abacor: unknown key \"sqr\"; type help for the keys\n" },
        { "9 ee -999999 + 1", true, "9EE", "9", "the line stops at \"-999999\"; not run: \"+ 1\"\n" },
        { "9 ee 999", false, "9EE", "9",
            "the exponent \"999\" is outside the decimal's range (-128 to 164)\n" },
        { "12+3/0+5 6", true, "Error", "Error",
            "the calculation ends in an error at \"+\"; not run: \"5 6\"\n" },
        // A text ends in an error in its middle, never in a number built on the equation the engine
        // started afresh.
        { "text: 10 divided by 0 plus 1", true, "Error", "Error", "the rest of the text is not run\n" },
        { "text: 9 divided by 0 minus 9", false, "Error", "Error", "the rest of the text is not run\n" },
        { "text: 10 divided by 0", true, "10÷0=Error", "Error", "the text's calculation ends in an error\n" },
        { "text: 5 plus square root of minus 16", true, "Error", "Error",
            "the rest of the text is not run\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto shown = runLine(c.keys, c.ownLine);
        EXPECT_TRUE(shown.hasLine(std::string("equation: ") + c.equation)) << shown.out;
        EXPECT_TRUE(shown.hasLine(std::string("display: ") + c.display)) << shown.out;
        bool skipped = !c.ownLine && std::string_view(c.keys).find("sqr") != std::string_view::npos;
        EXPECT_EQ(shown.stopped, !skipped);
        EXPECT_TRUE(shown.err.ends_with(c.said)) << shown.err;
    }
}

TEST_F(RightNumberTests, TextsPlaceEveryNumberOrGiveNothingToCalculate)
{
    const struct Case {
        const char* text;
        const char* equation; // "nothing": nothing to calculate
    } cases[] = {
        // A spoken function applies to the number right after it, whatever follows.
        { "square root of square root of 16", "16√x√x=2" },
        { "square root of 144 plus 1", "144√x+1=13" },
        { "square root of 9 squared", "9√xx²=9" },
        { "5 plus square root of 9", "5+9√x=8" },
        { "square root of (9 + 7", "(9+7)√x=4" },
        // A spoken sign before the function is -1 times its value.
        { "minus square root of 9", "-1×9√x=-3" },
        { "minus square root of 9 plus 1", "-1×9√x+1=-2" },
        { "5 minus square root of 9", "5-9√x=2" },
        { "5 times minus square root of 9", "5×-1×9√x=-15" },
        // A spoken sign before a number is its sign, as "2 neg sq" gives.
        { "minus two squared", "-2x²=4" },
        // Numbers that cannot all be placed: never joined or dropped.
        { "two to the power of three", "nothing" },
        { "5 and 3", "nothing" },
        { "2 square root of 9", "nothing" },
        { "5 percent 3", "nothing" },
        { "2.5 0.5", "nothing" },
        { "square root of minus (16)", "nothing" },
        { "hello there", "nothing" },
        // What stays as it was.
        { "one hundred and five", "105=105" },
        { "5 3", "53=53" },
        { "twenty five divided by 5 minus 1", "25÷5-1=4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto shown = runLine(std::string("text: ") + c.text, true);
        EXPECT_FALSE(shown.stopped);
        // Nothing to calculate counts in the exit status, in a line of keys as with --text.
        EXPECT_EQ(shown.nothingToCalculate, std::string_view(c.equation) == "nothing");
        if (std::string_view(c.equation) == "nothing") {
            EXPECT_NE(shown.err.find("nothing to calculate"), std::string::npos) << shown.err;
            EXPECT_TRUE(shown.hasLine("equation: 0")) << shown.out;
        } else {
            EXPECT_TRUE(shown.hasLine(std::string("equation: ") + c.equation)) << shown.out;
        }
    }
    // The words echoed back are cut short.
    auto shown = runLine("text: " + std::string(100000, 'x'), true);
    EXPECT_LT(shown.err.size(), 200u);
}

TEST_F(RightNumberTests, AZeroTypedInTheFractionCalculatorIsTheOperandZero)
{
    const struct Case {
        const char* keys;
        const char* equation;
        const char* result;
    } cases[] = {
        { "5 x 0 =", "5 × 0", "0" },
        { "5 - 0 =", "5 − 0", "5" },
        { "3 : 0 =", "3 ÷ 0", "Error" },
        { "10/4 + 0 =", "10/4 + 0", "2 1/2" },
        { "ac 1 / 0 =", "1 ÷ 0", "Error" },
        { "0 + 7 =", "0 + 7", "7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::ostringstream out;
        std::ostringstream err;
        CalculatorHost::FractionSession session(std::nullopt, nullptr, out, err);
        session.perform(c.keys);
        std::string shown = "\n" + out.str();
        EXPECT_NE(shown.find(std::string("\nequation: ") + c.equation + "\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("\nresult (mixed): ") + c.result + "\n"), std::string::npos)
            << shown;
        EXPECT_EQ(err.str(), "");
    }
    // A digit the calculator does not take is never ignored silently.
    std::ostringstream out;
    std::ostringstream err;
    CalculatorHost::FractionSession session(std::nullopt, nullptr, out, err);
    session.perform("w00 n1 d0");
    EXPECT_EQ(
        err.str(), "abacor: \"w00\": the digit 0 was not taken\nabacor: \"d0\": the digit 0 was not taken\n");
}

// 3×(4+5 with a damaged number: the number of "numberType" is no number's.
std::shared_ptr<QVAbacorState> stateWithNumberType(std::int64_t numberType)
{
    auto engine = QVAbacor::create();
    EngineTesting::press(*engine, "3 x ( 4 + 5");
    const auto& state = engine->engineState();
    auto four = std::dynamic_pointer_cast<QVCalculatorOperatorNumberInput>(
        state->currentEquation()->itemAtIndex(3));
    four->setNumberType(static_cast<QVCalculatorOperatorType>(numberType));
    return state;
}

TEST_F(RightNumberTests, ARestoredNumberOfNoNumberTypeIsSetAside)
{
    for (std::int64_t numberType : { 999, 13, -1, 9 }) {
        SCOPED_TRACE(numberType);
        Testing::TemporaryDirectory directory;
        auto file = directory.path() / CalculatorHost::StandardSession::stateFileName;
        auto data = Foundation::KeyedArchiver::archivedData(stateWithNumberType(numberType));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));

        std::ostringstream out;
        std::ostringstream err;
        auto engine = QVAbacor::create();
        CalculatorHost::StandardSession session(engine, file, out, err);
        bool restored = session.restore();
        EXPECT_EQ(restored, numberType == 9);
        const auto& equation = *engine->engineState()->currentEquation();
        if (restored) {
            EXPECT_EQ(equation.getStringRepresentation(false), "3×(4+5");
            continue;
        }
        // Never 3×(+5 computing the 4 it does not show: a fresh equation, the file kept aside.
        EXPECT_EQ(equation.getStringRepresentation(false), "0");
        EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    }
}

} // namespace
