/*
 * Checks that a controller's state can be saved, read back and put into another controller. The
 * usual path is to set up an original controller, take its state, send it through the encoder and
 * decoder with stored, and give it to setState on a new controller. A listener on that controller
 * then shows which notices the restore sent and in which order. What a restore does depends on the
 * finished flag: a finished equation is solved again, an open one is put in place as saved. The
 * other tests fix the document's keys and what decoding refuses.
 */
#include "FractionAbacor/Controller/FractionEngineControllerState.h"
#include "FractionControllerTestSupport.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Coding/JSONEncoder.h"
#include "Platform/Foundation/Coding/PropertyListDecoder.h"
#include "Platform/Foundation/Coding/PropertyListEncoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace FractionTesting;
using Abacor::ClearMode;
using Abacor::FractionEngineController;
using Abacor::FractionEngineControllerState;
using Index = Abacor::FractionEquationComposerIndex;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

// Makes the index optional, as the controller takes and returns it.
std::optional<Index> at(std::int64_t itemIndex)
{
    return Index(itemIndex);
}

Json encoded(const FractionEngineControllerState& state)
{
    return Json::parse(Foundation::stringView(Foundation::JSONEncoder().encode(state)));
}

FractionEngineControllerState decoded(const Json& document)
{
    return Foundation::JSONDecoder().decode<FractionEngineControllerState>(
        Foundation::dataFromString(document.dump()));
}

// A state as the host keeps it: encoded, then read back.
FractionEngineControllerState stored(const FractionEngineControllerState& state)
{
    // Going through the document matters: steps are lost on the way, which a state passed on
    // directly would not show.
    return decoded(encoded(state));
}

// A new controller with one listener in all three roles, so its log holds result, input and
// equation notices in their true order. The struct also keeps the listener alive for the test.
struct Listened {
    std::shared_ptr<FractionEngineController> controller = FractionEngineController::create();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    Listened()
    {
        controller->addResultDelegate(listener);
        controller->addInputDelegate(listener);
        controller->addEquationViewDelegate(listener);
    }
};

// Optional values are left out when absent, not written as null. A new controller stands at all
// clear, which is stored as 1.
TEST(FractionEngineControllerStateTest, AFreshStateWritesOnlyTheRequiredKeys)
{
    auto controller = FractionEngineController::create();
    EXPECT_EQ(encoded(controller->state()),
        (Json { { "isEquationFinished", false }, { "clearMode", 1 },
            { "currentEquation", { { "components", Json::array() } } } }));
}

TEST(FractionEngineControllerStateTest, TheOptionalKeysAppearWhenPresent)
{
    auto controller = FractionEngineController::create();
    controller->setOperandPartLimit(3);
    // A numerator without a denominator doesn't validate, so solving marks the equation finished
    // and stores the errors but no result. This brings out the validation key.
    controller->set(equation("[|1|] + 1"), at(0));
    controller->solveEquation();
    Json document = encoded(controller->state());
    EXPECT_EQ(document["isEquationFinished"], true);
    EXPECT_EQ(document["clearMode"], 1);
    EXPECT_EQ(document["operandPartLimit"], 3);
    EXPECT_EQ(document["index"], (Json { { "itemIndex", 0 } }));
    EXPECT_EQ(document["lastValidationResult"]["errors"].size(), 1u);
    EXPECT_FALSE(document.contains("lastResult"));

    // A valid equation set without a cursor gives the opposite case: a result is stored and the
    // index key is gone.
    controller->set(equation("(|1|2) + (|1|4)"), std::nullopt);
    controller->solveEquation();
    document = encoded(controller->state());
    // The last result is kept without its steps.
    EXPECT_EQ(document["lastResult"].size(), 1u);
    EXPECT_TRUE(document["lastResult"].contains("result"));
    EXPECT_FALSE(document.contains("index"));
}

// Taking a state must have no side effects, since a host may do it at any time. The state hands
// out the very equation object the controller holds, not a copy.
TEST(FractionEngineControllerStateTest, ReadingTheStateChangesNothingAndSharesTheEquation)
{
    Listened subject;
    keys(*subject.controller, "n1 d2 +");
    // Drops the notices from typing, so the empty list below speaks for the reading alone.
    subject.listener->take();
    auto state = subject.controller->state();
    EXPECT_EQ(state.currentEquation(), subject.controller->currentEquation());
    EXPECT_EQ(subject.listener->take(), Strings {});
    EXPECT_FALSE(state.isEquationFinished());
    EXPECT_EQ(state.clearMode(), ClearMode::allClear);
}

// Steps aren't stored, so a finished state is solved again to get them back. Multiplication comes
// first: 1/3 x 3/4 = 3/12, and 1/2 + 3/12 gives 3/4, hence two steps. The listener hears of the
// new solution and nothing else, as the cursor and clear mode don't change.
TEST(FractionEngineControllerStateTest, AFinishedStateIsSolvedAgainWithItsSteps)
{
    auto original = FractionEngineController::create();
    original->set(equation("(|1|2) + (|1|3) × (|3|4)"), std::nullopt);
    original->solveEquation();
    auto state = stored(original->state());
    ASSERT_TRUE(state.lastResult());
    EXPECT_TRUE(state.lastResult()->steps().empty());

    Listened restored;
    restored.controller->setState(state);
    EXPECT_EQ(restored.listener->take(), (Strings { "solve (|3|4) steps 2" }));
    ASSERT_TRUE(restored.controller->lastResult());
    EXPECT_EQ(restored.controller->lastResult()->steps().size(), 2u);
    EXPECT_TRUE(restored.controller->isEquationFinished());
    EXPECT_FALSE(restored.controller->index());
    EXPECT_EQ(restored.controller->clearMode(), ClearMode::allClear);
    EXPECT_EQ(notation(*restored.controller->currentEquation()), "(|1|2) + (|1|3) × (|3|4)");

    // The next equals repeats the last operation on the restored result: 3/4 x 3/4.
    restored.controller->solveEquation();
    // 3/4 x 3/4 = 9/16. This works only if the restore brings back the last operation as well as
    // the result.
    EXPECT_EQ(resultNotation(*restored.controller->lastResult()), "(|9|16)");
}

// Solving again repeats the failure too: the listener gets the cursor's move and then the
// validation error. The equation still counts as finished, with a validation result and no
// solution.
TEST(FractionEngineControllerStateTest, AFinishedStateThatDoesNotValidateOnlyFails)
{
    auto original = FractionEngineController::create();
    original->set(equation("[|1|] + 1"), at(2));
    original->solveEquation();
    Listened restored;
    restored.controller->setState(stored(original->state()));
    Strings notices = restored.listener->take();
    EXPECT_EQ(notices, (Strings { "index nil->2", "fail 1" }));
    EXPECT_EQ(restored.controller->index(), at(2));
    EXPECT_TRUE(restored.controller->isEquationFinished());
    EXPECT_FALSE(restored.controller->lastResult());
    EXPECT_TRUE(restored.controller->lastValidationResult());
}

// The cursor stands on item 2, the second operand, counting the operator as item 1. Its
// denominator is still missing, but an open equation isn't validated on restore, so no failure is
// reported.
TEST(FractionEngineControllerStateTest, AStateFromTheMiddleOfEditing)
{
    auto original = FractionEngineController::create();
    original->setOperandPartLimit(4);
    original->set(equation("[|1|2] + [|3|]"), at(2));
    // States the premise: the first notice below starts from C only because C is what was saved.
    ASSERT_EQ(original->clearMode(), ClearMode::clear);

    Listened restored;
    restored.controller->setState(stored(original->state()));
    // The cursor moves against the equation still in place (empty), then the restored equation
    // decides; the equation-changed notice comes once, last, and no result notice at all.
    EXPECT_EQ(restored.listener->take(),
        (Strings { "clear C->AC", "index nil->2", "clear AC->C", "equation [|1|2] + [|3|]" }));
    EXPECT_EQ(restored.controller->index(), at(2));
    EXPECT_EQ(restored.controller->clearMode(), ClearMode::clear);
    EXPECT_EQ(restored.controller->operandPartLimit(), 4);
    EXPECT_FALSE(restored.controller->isEquationFinished());
    EXPECT_FALSE(restored.controller->lastResult());
}

// Here the target controller starts in C and ends in AC, yet no clear line appears. The saved mode
// is installed before the cursor moves, and with the cursor on the operator the mode stays AC. The
// operator line comes from the cursor landing on item 1, the plus sign.
TEST(FractionEngineControllerStateTest, TheSavedClearModeIsTakenSilently)
{
    auto original = FractionEngineController::create();
    original->set(equation("1 + 2"), at(1));
    ASSERT_EQ(original->clearMode(), ClearMode::allClear);

    Listened restored;
    restored.controller->set(equation("5 + 3"), std::nullopt);
    // Without this difference between the two controllers the silent change would prove nothing.
    ASSERT_EQ(restored.controller->clearMode(), ClearMode::clear);
    // Drops the notices caused by the setup above.
    restored.listener->take();
    restored.controller->setState(stored(original->state()));
    EXPECT_EQ(restored.listener->take(), (Strings { "operator nil->+", "index nil->1", "equation 1 + 2" }));
    EXPECT_EQ(restored.controller->clearMode(), ClearMode::allClear);
}

// The state is taken before the limit is set, so it holds none. Restoring replaces the limit with
// that absence instead of keeping the current value, so a host that wants a limit must set it
// again afterwards.
TEST(FractionEngineControllerStateTest, AnAbsentPartLimitRemovesTheHostsLimit)
{
    auto controller = FractionEngineController::create();
    auto state = controller->state();
    controller->setOperandPartLimit(2);
    controller->setState(state);
    EXPECT_FALSE(controller->operandPartLimit());
}

// An open equation with a result isn't solved again: the result is installed without steps and
// without a solve notice. The document is built by hand to pair the two, and its unknown key must
// be ignored by decoding.
TEST(FractionEngineControllerStateTest, AnOpenStateInstallsItsResultAsStored)
{
    Json document = { { "isEquationFinished", false }, { "clearMode", 0 },
        { "lastResult",
            { { "result",
                Json::parse(
                    Foundation::stringView(Foundation::JSONEncoder().encode(operand(none, "5", "6")))) } } },
        { "currentEquation",
            Json::parse(
                Foundation::stringView(Foundation::JSONEncoder().encode(equation("(|1|2) + (|1|3)")))) },
        { "somethingNew", 12 } };
    Listened restored;
    restored.controller->setState(decoded(document));
    // The saved mode C is taken silently, the cursor's sequence against the empty equation in place
    // gives AC, and the restored equation C again.
    EXPECT_EQ(
        restored.listener->take(), (Strings { "clear C->AC", "clear AC->C", "equation (|1|2) + (|1|3)" }));
    ASSERT_TRUE(restored.controller->lastResult());
    EXPECT_TRUE(restored.controller->lastResult()->steps().empty());
    // An operator goes on from the installed result.
    keys(*restored.controller, "+");
    // The operator starts a new equation from the installed 5/6 instead of extending the one on
    // display.
    EXPECT_EQ(notation(*restored.controller->currentEquation()), "(|5|6) +");
}

// Starts from a document known to decode, then changes one thing at a time, so that each refusal
// has a single cause.
TEST(FractionEngineControllerStateTest, DecodingRefusesWhatItCannotRead)
{
    const Json valid = { { "isEquationFinished", false }, { "clearMode", 1 },
        { "currentEquation", { { "components", Json::array() } } } };
    EXPECT_NO_THROW(decoded(valid));

    // Null is accepted for the four optional keys and means the same as leaving them out.
    Json withNils = valid;
    for (const char* key : { "lastResult", "operandPartLimit", "lastValidationResult", "index" })
        withNils[key] = nullptr;
    auto state = decoded(withNils);
    EXPECT_FALSE(state.lastResult());
    EXPECT_FALSE(state.operandPartLimit());
    EXPECT_FALSE(state.lastValidationResult());
    EXPECT_FALSE(state.index());

    for (const char* key : { "isEquationFinished", "clearMode", "currentEquation" }) {
        SCOPED_TRACE(key);
        Json missing = valid;
        missing.erase(key);
        EXPECT_THROW(decoded(missing), Foundation::DecodingError);
    }
    // Covers wrong types, a clear mode outside 0 and 1, and nested values that lack what they
    // need. A validation result with an empty error list is refused as well. An optional key may
    // be absent, but once present its value has to be valid.
    const std::pair<const char*, Json> wrong[] = {
        { "isEquationFinished", "no" },
        { "clearMode", 2 },
        { "clearMode", "1" },
        { "currentEquation", nullptr },
        { "currentEquation", Json::array() },
        { "operandPartLimit", "3" },
        { "index", 3 },
        { "lastResult", Json::object() },
        { "lastValidationResult", { { "errors", Json::array() } } },
    };
    for (const auto& [key, value] : wrong) {
        SCOPED_TRACE(std::string(key) + " " + value.dump());
        // A new copy for each row, so one bad value doesn't carry over into the next.
        Json bad = valid;
        bad[key] = value;
        EXPECT_THROW(decoded(bad), Foundation::DecodingError);
    }
}

// The same state must also pass through a property list. The equation has five items, counting
// operators, so index 4 is the final -7. It mixes a bracketed operand, a fraction and a negative
// whole number to cover the different kinds of item.
TEST(FractionEngineControllerStateTest, PropertyListRoundTrip)
{
    auto original = FractionEngineController::create();
    original->setOperandPartLimit(5);
    original->set(equation("[2|1|3] × (|3|4) + -7"), at(4));
    auto data = Foundation::PropertyListEncoder().encode(original->state());
    auto state = Foundation::PropertyListDecoder().decode<FractionEngineControllerState>(data);
    EXPECT_EQ(notation(*state.currentEquation()), "[2|1|3] × (|3|4) + -7");
    EXPECT_EQ(state.index(), at(4));
    EXPECT_EQ(state.operandPartLimit(), 5);
    EXPECT_EQ(state.clearMode(), ClearMode::clear);
    EXPECT_FALSE(state.isEquationFinished());
}

} // namespace
