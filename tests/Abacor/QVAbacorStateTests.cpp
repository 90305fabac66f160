// The engine state: defaults, its keyed archive, the plain dictionary of older versions, and the
// rules the engine uses to adopt a state.
#include "Abacor/Operators/AdditionOperator.h"
#include "EngineTestSupport.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Testing/ScopedLocale.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Abacor;
using Foundation::ArchiveValue;
using Foundation::Date;
using Foundation::DecimalNumber;

namespace {

// Writes an archive of class "QVAbacorState" with the keys a test chooses, as another version (or a
// damaged file) might have written it.
class HandMadeState final : public Foundation::Coding {
public:
    explicit HandMadeState(std::function<void(Foundation::KeyedArchiver&)> write)
        : m_write(std::move(write))
    { }
    // Reporting the state's archive class instead of one of its own labels the object as a
    // QVAbacorState. That is why read() can decode it as one.
    const Foundation::ArchiveClass& classForCoder() const override { return QVAbacorState::archiveClass(); }
    // Hands the coder straight to the callback and adds nothing, so a key the callback leaves out
    // is absent from the archive.
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override { m_write(coder); }

private:
    // Runs while the object is being encoded. handMade() archives before it returns, so a lambda
    // passed to it needs its captures alive no longer than that call.
    std::function<void(Foundation::KeyedArchiver&)> m_write;
};

// Decodes with the state's own allow-list of classes. A key of the wrong type surfaces as a
// Foundation::Error thrown out of this call, not as a null result.
std::shared_ptr<QVAbacorState> read(const Foundation::Data& data)
{
    return Foundation::KeyedUnarchiver::unarchivedObjectOfClass<QVAbacorState>(
        data, QVAbacorState::archiveClasses());
}

// Goes through the bytes, so the result is a separate object. Compare its fields with the
// original's, not the pointers.
std::shared_ptr<QVAbacorState> roundTrip(const std::shared_ptr<QVAbacorState>& state)
{
    return read(Foundation::KeyedArchiver::archivedData(state));
}

std::shared_ptr<QVAbacorState> handMade(std::function<void(Foundation::KeyedArchiver&)> write)
{
    return read(Foundation::KeyedArchiver::archivedData(std::make_shared<HandMadeState>(std::move(write))));
}

class QVAbacorStateTests : public testing::Test {
protected:
    // The framework makes a new fixture object for each test, so this is built before the test
    // body and torn down after it. Expectations of "." as the default separator depend on the
    // locale in force at that time.
    EngineTesting::EngineEnvironment m_environment;
};

} // namespace

// Runs one set of checks over the new state and over its archived copy, so a default that the
// encoder drops or the decoder replaces fails on the second pass.
TEST_F(QVAbacorStateTests, AFreshStateAndItsArchiveHoldTheDefaults)
{
    auto fresh = QVAbacorState::create();
    // A created state has no equation yet. Without this call the check for a current equation
    // below would fail on the fresh state.
    fresh->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(nullptr));
    for (const auto& state : { fresh, roundTrip(fresh) }) {
        ASSERT_TRUE(state);
        ASSERT_TRUE(state->versionNumber());
        EXPECT_EQ(state->versionNumber()->int64Value(), 1);
        EXPECT_FALSE(state->isEngineStateInvalidated());
        EXPECT_FALSE(state->isSecondModeEnabled());
        EXPECT_FALSE(state->isDegModeEnabled());
        EXPECT_EQ(state->decimalSeparator(), ".");
        // This is not the same as Date(0): the recency test below places Date(10) after
        // 1970-01-01, so Date counts from a later reference point.
        EXPECT_EQ(state->lastUpdate(), Date::fromTimeIntervalSince1970(0));
        EXPECT_EQ(state->numberOfDecimalPlaces(), 0);
        EXPECT_EQ(state->minimumFractionDigits(), 0);
        // The default depends on where the state comes from: 8 when created, 0 when a keyed
        // archive lacks the key, and 6 when the plain dictionary lacks it. The tests below pin the
        // other two.
        EXPECT_EQ(state->maximumFractionDigits(), 8);
        EXPECT_FALSE(state->shouldApplyFormatting());
        ASSERT_TRUE(state->memoryNumberInput());
        // The read-only flag marks a memory that holds a value. M+ leaves it set and MC leaves it
        // cleared, so a fresh state must have a memory object with the flag off.
        EXPECT_FALSE(state->memoryNumberInput()->isReadOnly());
        ASSERT_TRUE(state->currentEquation());
        EXPECT_TRUE(state->currentEquation()->isEmpty());
    }
}

TEST_F(QVAbacorStateTests, TheDefaultSeparatorFollowsTheLocale)
{
    struct Case {
        const char* locale;
        const char* separator;
    };
    // The locale changes between passes of one loop, so a separator cached at first use would fail
    // at "de_DE", after "en_US" had given ".".
    for (const auto& test : { Case { "en_US", "." }, Case { "de_DE", "," }, Case { "fr_FR", "," },
             Case { "en_GB", "." }, Case { "ar_EG", "," } }) {
        SCOPED_TRACE(test.locale);
        Testing::ScopedLocale::set(test.locale);
        EXPECT_EQ(QVAbacorState::defaultDecimalSeparator(), test.separator);
        // The created state must pick up the same separator as the static function, which shows
        // that create() asks for it at the time of the call.
        EXPECT_EQ(QVAbacorState::create()->decimalSeparator(), test.separator);
    }
}

TEST_F(QVAbacorStateTests, EveryFieldSurvivesTheArchive)
{
    auto engine = QVAbacor::create();
    // One run of keys fills the parts that have no plain value to set: M+ puts 3 in the memory,
    // "2nd" and "deg" switch both modes on, and the trailing operator leaves the equation
    // unfinished.
    EngineTesting::press(*engine, "12 + 3 m+ 2nd deg 4 x");
    auto state = engine->engineState();
    // The setters come after the keys because each key stamps the last update, which would
    // overwrite the date set here. The values 3, 2 and 7 differ from the defaults 0, 0 and 8 and
    // from one another, so a lost or swapped key shows.
    state->setDecimalSeparator(",");
    state->setLastUpdate(Date(123456.5));
    state->setNumberOfDecimalPlaces(3);
    state->setMinimumFractionDigits(2);
    state->setMaximumFractionDigits(7);
    state->setShouldApplyFormatting(true);

    auto restored = roundTrip(state);
    EXPECT_TRUE(restored->isSecondModeEnabled());
    EXPECT_TRUE(restored->isDegModeEnabled());
    EXPECT_EQ(restored->decimalSeparator(), ",");
    // The half second checks that the date is not cut to whole seconds on its way through the
    // archive.
    EXPECT_EQ(restored->lastUpdate(), Date(123456.5));
    EXPECT_EQ(restored->numberOfDecimalPlaces(), 3);
    EXPECT_EQ(restored->minimumFractionDigits(), 2);
    EXPECT_EQ(restored->maximumFractionDigits(), 7);
    EXPECT_TRUE(restored->shouldApplyFormatting());
    EXPECT_TRUE(restored->memoryNumberInput()->isReadOnly());
    EXPECT_EQ(restored->memoryNumberInput()->number(), DecimalNumber(3));
    // The 4 took the place of the 3 that M+ added.
    EXPECT_EQ(restored->currentEquation()->getStringRepresentation(true), "12+4×");
    // The places are the state's alone: the equation reads them from its engine's state.
    EXPECT_EQ(restored->currentEquation()->numberOfDecimalPlaces(), 0);
}

// Looks at the archive's property list instead of decoding it, so a change made to the encoder and
// the decoder alike, which a round trip would not notice, still fails here.
TEST_F(QVAbacorStateTests, TheArchiveWritesEachKeyInItsForm)
{
    auto state = QVAbacorState::create();
    state->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(nullptr));
    // With one mode on, the three booleans are not all equal, so writing the second mode under
    // another key would be caught.
    state->toggleSecondMode();
    auto tree = Foundation::KeyedArchiver::archivedPropertyList(state);
    // A keyed archive stores its objects in one flat list. "$top" names the root by a UID, which
    // is an index into that list, and the root's entries refer to other objects in the same way.
    const auto& objects = *tree.dictionary()->at("$objects").array();
    const auto& root
        = *objects[tree.dictionary()->at("$top").dictionary()->at("root").uid()->value].dictionary();
    // Follows a root entry's UID to the object it points at. It fits values stored by reference
    // only; the digit counts are written in place and are read from the root directly.
    auto referenced = [&](const char* key) -> const Foundation::PropertyList& {
        return objects[root.at(key).uid()->value];
    };
    EXPECT_EQ(referenced("secondModeEnabled").boolean(), true);
    EXPECT_EQ(referenced("degModeEnabled").boolean(), false);
    EXPECT_EQ(referenced("applyFormatting").boolean(), false);
    EXPECT_EQ(referenced("CalculatorStateEngineVersionNumber").integer(), 1);
    EXPECT_EQ(*referenced("decimalSeparator").string(), ".");
    EXPECT_TRUE(referenced("stateLastUpdate").dictionary()->contains("NS.time"));
    EXPECT_TRUE(referenced("activeEquation").dictionary()->contains("operations"));
    EXPECT_TRUE(referenced("memoryValue").dictionary()->contains("codingVersion"));
    // These three are plain integers inside the root, not UIDs, so passing their keys to
    // referenced() would not work.
    EXPECT_EQ(root.at("numberOfDecimalPlaces").integer(), 0);
    EXPECT_EQ(root.at("minimumFractionDigits").integer(), 0);
    EXPECT_EQ(root.at("maximumFractionDigits").integer(), 8);
    // Checking the size as well catches a key that was added but is not looked at above.
    EXPECT_EQ(root.size(), 12u); // the eleven keys and "$class"
}

TEST_F(QVAbacorStateTests, AnArchiveWithMissingKeysReadsTheirDefaults)
{
    // The archive names the class and holds no keys, so what follows is purely what the decoder
    // supplies for absent values.
    auto empty = handMade([](Foundation::KeyedArchiver&) {});
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->versionNumber());
    // A missing version makes the state invalidated, and the engine refuses to adopt such a state.
    EXPECT_TRUE(empty->isEngineStateInvalidated());
    EXPECT_FALSE(empty->lastUpdate());
    EXPECT_EQ(empty->maximumFractionDigits(), 0); // not 8: a missing integer reads 0
    EXPECT_EQ(empty->decimalSeparator(), ".");
    EXPECT_FALSE(empty->isDegModeEnabled());
    // The equation and the memory are filled in with empty objects instead of staying null, unlike
    // the version and the date.
    ASSERT_TRUE(empty->currentEquation());
    EXPECT_TRUE(empty->currentEquation()->isEmpty());
    ASSERT_TRUE(empty->memoryNumberInput());

    auto emptySeparator = handMade([](Foundation::KeyedArchiver& coder) {
        coder.encodeString("", ENGINE_STATE_DECIMAL_SEPARATOR);
        // Version 0 is present but counts as invalid, just like a missing version.
        coder.encodeNumber(std::int64_t(0), ENGINE_STATE_VERSION_NUMBER);
        coder.encodeNumber(std::int64_t(1), ENGINE_STATE_DEG_MODE_ENABLED);
    });
    EXPECT_EQ(emptySeparator->decimalSeparator(), ".");
    EXPECT_TRUE(emptySeparator->isEngineStateInvalidated());
    EXPECT_TRUE(emptySeparator->isDegModeEnabled()); // a number's boolean value
}

// An absent key falls back to a default, but a key that is present with the wrong type fails the
// whole read. The plain dictionary, tested next, is more lenient.
TEST_F(QVAbacorStateTests, AnArchiveKeyOfTheWrongTypeIsAnError)
{
    // Each entry writes a single key. The previous test shows that the absent ones do no harm, so
    // the error must come from that key. The memory entry passes a real operator where a number
    // input belongs, and 2.5 must be refused as an integer, not cut to 2.
    const std::function<void(Foundation::KeyedArchiver&)> wrong[] = {
        [](auto& coder) { coder.encodeString("YES", ENGINE_STATE_DEG_MODE_ENABLED); },
        [](auto& coder) { coder.encodeNumber(1, ENGINE_STATE_ACTIVE_EQUATION); },
        [](auto& coder) { coder.encodeObject(AdditionOperator::create(), ENGINE_STATE_MEMORY_VALUE); },
        [](auto& coder) { coder.encodeNumber(3, ENGINE_STATE_DECIMAL_SEPARATOR); },
        [](auto& coder) { coder.encodeString("1", ENGINE_STATE_VERSION_NUMBER); },
        [](auto& coder) { coder.encodeString("2024", ENGINE_STATE_STATE_LAST_UPDATE); },
        [](auto& coder) { coder.encodeString("2", ENGINE_STATE_NUMBER_OF_DECIMAL_PLACES); },
        [](auto& coder) { coder.encodeDouble(2.5, ENGINE_STATE_MAXIMUM_FRACTION_DIGITS); },
    };
    for (std::size_t index = 0; index < std::size(wrong); ++index) {
        // The lambdas have no names, so the index is what identifies the failing entry.
        SCOPED_TRACE(index);
        EXPECT_THROW(handMade(wrong[index]), Foundation::Error);
    }
    // The allow-list holds the state's classes only.
    for (const char* name : { "QVAbacorState", "QVCalculatorEquation", "QVCalculatorOperatorNumberInput",
             "QVCalculatorOperatorAddition", "QVCalculatorOperatorOpenParentheses", "QVCalculatorOperatorSin",
             "QVCalculatorOperatorAdditivePercentage" })
        EXPECT_TRUE(QVAbacorState::archiveClasses().contains(name)) << name;
    EXPECT_FALSE(QVAbacorState::archiveClasses().contains("Abacor.ResultEquationItem"));
}

// Checks three dictionaries in turn: a complete one, an empty one, and one whose values have
// unexpected kinds. Nothing here throws; what can't be read falls back to a default.
TEST_F(QVAbacorStateTests, ThePlainDictionaryOfOlderVersions)
{
    auto equation = QVCalculatorEquation::calculatorEquationWithAbacor(
        nullptr, { QVCalculatorOperatorNumberInput::create(DecimalNumber(7)) });
    auto memory = QVCalculatorOperatorNumberInput::create(DecimalNumber(2));
    memory->setIsReadOnly(true);
    // The keys are spelled out instead of using the ENGINE_STATE_ constants, so changing a
    // constant breaks this test. The modes arrive once as a boolean and once as the integer 1, and
    // both must read as on.
    ArchiveValue::Dictionary full {
        { "activeEquation", equation },
        { "memoryValue", memory },
        { "secondModeEnabled", true },
        { "degModeEnabled", std::int64_t(1) },
        { "decimalSeparator", "," },
        { "stateLastUpdate", Date(500) },
        { "CalculatorStateEngineVersionNumber", std::int64_t(1) },
        { "numberOfDecimalPlaces", std::int64_t(4) },
        { "minimumFractionDigits", std::int64_t(1) },
        { "maximumFractionDigits", std::int64_t(9) },
        { "applyFormatting", true },
    };
    auto state = QVAbacorState::initWithDictionary(full);
    // This compares pointers: the state takes over the equation and the memory objects it was
    // given without copying them.
    EXPECT_EQ(state->currentEquation(), equation);
    EXPECT_EQ(state->memoryNumberInput(), memory);
    EXPECT_TRUE(state->isSecondModeEnabled());
    EXPECT_TRUE(state->isDegModeEnabled());
    EXPECT_EQ(state->decimalSeparator(), ",");
    EXPECT_EQ(state->lastUpdate(), Date(500));
    EXPECT_FALSE(state->isEngineStateInvalidated());
    EXPECT_EQ(state->numberOfDecimalPlaces(), 4);
    EXPECT_EQ(state->minimumFractionDigits(), 1);
    EXPECT_EQ(state->maximumFractionDigits(), 9);
    EXPECT_TRUE(state->shouldApplyFormatting());

    auto empty = QVAbacorState::initWithDictionary({});
    EXPECT_TRUE(empty->isEngineStateInvalidated());
    EXPECT_EQ(empty->maximumFractionDigits(), 6);
    EXPECT_EQ(empty->minimumFractionDigits(), 0);
    EXPECT_TRUE(empty->currentEquation()->isEmpty());
    EXPECT_FALSE(empty->lastUpdate());

    // Texts are read as the platform reads them for the modes and the places; the fraction digits
    // take numbers only; any other kind reads as absent.
    ArchiveValue::Dictionary texts {
        { "activeEquation", "not an equation" },
        { "memoryValue", std::int64_t(3) },
        { "secondModeEnabled", "YES" },
        { "degModeEnabled", " +0001" },
        { "applyFormatting", "NO" },
        { "decimalSeparator", std::int64_t(44) },
        { "stateLastUpdate", "today" },
        { "CalculatorStateEngineVersionNumber", "1" },
        { "numberOfDecimalPlaces", "  -3 places" },
        { "minimumFractionDigits", "2" },
        { "maximumFractionDigits", "8" },
    };
    // This local hides the helper read() for the rest of the test.
    auto read = QVAbacorState::initWithDictionary(texts);
    EXPECT_TRUE(read->currentEquation()->isEmpty());
    EXPECT_FALSE(read->memoryNumberInput()->isReadOnly());
    EXPECT_TRUE(read->isSecondModeEnabled());
    // In " +0001" the space, the sign and the leading zeros are skipped, and the digit 1 then
    // decides for true.
    EXPECT_TRUE(read->isDegModeEnabled());
    EXPECT_FALSE(read->shouldApplyFormatting());
    EXPECT_EQ(read->decimalSeparator(), ".");
    EXPECT_FALSE(read->lastUpdate());
    // The text "1" is not taken as a number here, so the version counts as absent and the state is
    // invalidated.
    EXPECT_TRUE(read->isEngineStateInvalidated());
    // Reading skips the leading spaces, takes the sign and the digits and stops at the first other
    // character, so "  -3 places" gives -3. Negative places are kept, not raised to 0.
    EXPECT_EQ(read->numberOfDecimalPlaces(), -3);
    EXPECT_EQ(read->minimumFractionDigits(), 0);
    // The text "8" is ignored, so this is the dictionary's default of 6, just as the minimum above
    // is 0 and not 2.
    EXPECT_EQ(read->maximumFractionDigits(), 6);

    // The first character that counts decides: y, t or a digit from 1 to 9 means true, in either
    // case of the letter, after spaces, a sign or zeros.
    for (const char* text : { "y", "T", "9", "-1", "  true" })
        EXPECT_TRUE(QVAbacorState::initWithDictionary({ { "degModeEnabled", text } })->isDegModeEnabled())
            << text;
    // Zeros alone give false, and so does "x1": reading stops at the x and does not search on for
    // the 1.
    for (const char* text : { "", "0", "no", "false", "x1", "000" })
        EXPECT_FALSE(QVAbacorState::initWithDictionary({ { "degModeEnabled", text } })->isDegModeEnabled())
            << text;
    // A text too large for 64 bits is held at the largest value and does not wrap around.
    EXPECT_EQ(QVAbacorState::initWithDictionary({ { "numberOfDecimalPlaces", "99999999999999999999" } })
                  ->numberOfDecimalPlaces(),
        INT64_MAX);
}

TEST_F(QVAbacorStateTests, RecencyComparesTheLastUpdateStrictly)
{
    // Sets the date explicitly even for nullopt, because a created state already carries
    // 1970-01-01 and would not test a missing date.
    auto dated = [](std::optional<Date> date) {
        auto state = QVAbacorState::create();
        state->setLastUpdate(date);
        return state;
    };
    auto early = dated(Date(10));
    auto late = dated(Date(20));
    auto none = dated(std::nullopt);
    EXPECT_TRUE(late->isMoreRecentThanState(*early));
    EXPECT_FALSE(early->isMoreRecentThanState(*late));
    // Equal dates make neither state more recent. The engine's acceptance of a state with the same
    // date as its own fits this rule.
    EXPECT_FALSE(early->isMoreRecentThanState(*dated(Date(10))));
    // A missing date counts as 1970-01-01.
    EXPECT_TRUE(early->isMoreRecentThanState(*none));
    EXPECT_FALSE(none->isMoreRecentThanState(*early));
    // A missing date and 1970-01-01 itself tie, while one second later is already more recent.
    EXPECT_FALSE(none->isMoreRecentThanState(*dated(Date::fromTimeIntervalSince1970(0))));
    EXPECT_TRUE(dated(Date::fromTimeIntervalSince1970(1))->isMoreRecentThanState(*none));

    auto toggled = QVAbacorState::create();
    toggled->toggleSecondMode();
    EXPECT_TRUE(toggled->isSecondModeEnabled());
    toggled->toggleSecondMode();
    EXPECT_FALSE(toggled->isSecondModeEnabled());
}

// The first call must get by without an equation. Only places set while an equation is present are
// checked to reach it; whether the earlier 2 is passed on to a later equation is left open.
TEST_F(QVAbacorStateTests, ThePlacesReachTheCurrentEquation)
{
    auto state = QVAbacorState::create();
    state->setNumberOfDecimalPlaces(2); // no equation yet
    state->setCurrentEquation(QVCalculatorEquation::calculatorEquationWithAbacor(nullptr));
    state->setNumberOfDecimalPlaces(5);
    EXPECT_EQ(state->currentEquation()->numberOfDecimalPlaces(), 5);
}
