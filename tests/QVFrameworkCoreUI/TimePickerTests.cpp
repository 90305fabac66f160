/*
 * Drives a time picker and its controller through program changes, user turns, layouts and rule
 * switches, then compares wheel rows, shown texts, the time read back and the number of
 * value-changed events. Hours and minutes sit on long wheels that repeat their values, and tests
 * expect a row in the middle block plus the value's remainder. A change set without animation is
 * noticed when the rows are next laid out, so tests call set, then layoutIfNeeded, then read. A
 * user turn comes to rest when the fake clock moves on. The fixture fixes clock, locale and time
 * zone and holds the event counter.
 */
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Dates/TimeZone.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/FakeClock.h"
#include "Platform/Testing/ScopedLocale.h"
#include "Platform/UIKit/Text/Label.h"
#include "QVFrameworkCoreUI/Controls/TimePicker.h"
#include "tests/Support/TestDateService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using QVFrameworkCoreUI::AMPMMode;
using QVFrameworkCoreUI::TimePicker;
using QVFrameworkCoreUI::TimePickerController;

namespace {

// A 320 x 216 picker in en_US and UTC, in the mode a test asks for, counting value-changed events.
class TimePickers : public ::testing::Test {
protected:
    // Runs queued main-loop work while the fixture still exists, because the event callbacks write
    // to its counter.
    void TearDown() override { Dispatch::MainLoop::runUntilIdle(); }
    // Made on the tests' date (2001-01-01 08:00 UTC on the test clock), never from the system clock:
    // what a picker shows first must not depend on the time of day the suite runs at.
    std::shared_ptr<TimePicker> make(bool is24)
    {
        // The test dates need to cover just the creation, which is when the picker chooses its
        // first time.
        auto made = Testing::withDates(Testing::TestDateService::create(), [] {
            return TimePicker::create({ 0, 0, 320, 216 });
        });
        made->setIs24HourMode(is24);
        made->addTarget(
            [this](UIKit::Control&, UIKit::ControlEvents) { ++changes; }, UIKit::ControlEvents::valueChanged);
        // The first layout may itself count as a noticed change, so the counter is reset after it
        // and tests start from zero.
        made->layoutIfNeeded();
        changes = 0;
        return made;
    }
    // Gives -1 for a wheel that is not there, as with the half-day wheel under the 24-hour rule.
    static std::int64_t row(const TimePicker& picker, std::int64_t component)
    {
        return picker.pickerView()->selectedRowInComponent(component);
    }
    static std::string shown(const TimePicker& picker, std::int64_t component)
    {
        // The cast also yields null when the row has no view, so "(none)" means no label was
        // found, while an empty string means a label without text.
        auto label = std::dynamic_pointer_cast<UIKit::Label>(
            picker.pickerView()->viewForRow(row(picker, component), component));
        return label ? label->text().value_or("") : "(none)";
    }
    // A turn by the user that comes to rest.
    void spin(TimePicker& picker, std::int64_t toRow, std::int64_t component)
    {
        // The turn ends by the clock, so time is moved slightly past its full length. Without that
        // step the wheel would not have come to rest when the test reads it.
        picker.pickerView()->userSelectRow(toRow, component);
        clock.advanceSeconds(UIKit::PickerView::turnSeconds + 0.01);
    }

    Testing::FakeClock clock;
    // Shared by the pickers of a test, so tests set it to zero right before the step whose events
    // they count.
    int changes = 0;
    Testing::ScopedLocale m_locale { "en_US" };
    Testing::ScopedTimeZone m_zone { Foundation::TimeZone::utc() };
};

TEST_F(TimePickers, RowsAndTextsOfATimeUnderBothRules)
{
    struct Case {
        bool is24;
        int hours, minutes;
        // The hour row is 600 + hours % 12 under the 12-hour rule and 1200 + hours under the
        // 24-hour rule; the minute row is 3000 + minutes. The half-day row is 0 for AM, 1 for PM.
        std::int64_t hourRow, minuteRow, amPmRow;
        const char* hourText;
        const char* minuteText;
        const char* amPmText;
        std::int64_t readHours;
    };
    // For 23:59 under the 12-hour rule, 23 % 12 = 11 gives row 611, and the PM row turns it back
    // into 23. Midnight and noon share row 600 and the text "12", so the half-day wheel alone
    // tells them apart.
    const Case cases[] = {
        { false, 0, 0, 600, 3000, 0, "12", "00", "AM", 0 },
        { false, 12, 5, 600, 3005, 1, "12", "05", "PM", 12 },
        { false, 23, 59, 611, 3059, 1, "11", "59", "PM", 23 },
        { false, 9, 30, 609, 3030, 0, "09", "30", "AM", 9 },
        { true, 23, 59, 1223, 3059, -1, "23", "59", "", 23 },
        { true, 0, 7, 1200, 3007, -1, "00", "07", "", 0 },
        { true, 25, 61, 1225, 3061, -1, "01", "01", "", 1 }, // not rejected: shown modulo the wheel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hours) + ":" + std::to_string(c.minutes) + (c.is24 ? " 24h" : " 12h"));
        auto picker = make(c.is24);
        picker->set(c.hours, c.minutes, false);
        // Rows get their views during layout, and shown() needs those views to find the texts.
        picker->layoutIfNeeded();
        EXPECT_EQ(row(*picker, 0), c.hourRow);
        EXPECT_EQ(row(*picker, 1), c.minuteRow);
        EXPECT_EQ(row(*picker, 2), c.amPmRow);
        EXPECT_EQ(shown(*picker, 0), c.hourText);
        EXPECT_EQ(shown(*picker, 1), c.minuteText);
        if (!c.is24) {
            EXPECT_EQ(shown(*picker, 2), c.amPmText);
        }
        EXPECT_EQ(picker->hours(), c.readHours);
    }
    auto picker = make(false);
    // Moves the wheels directly, without set or a layout. hours() still follows the rows: 605 % 12
    // = 5, plus 12 for the PM row, makes 17.
    picker->pickerView()->selectRow(605, 0, false);
    picker->pickerView()->selectRow(1, 2, false);
    EXPECT_EQ(picker->hours(), 17);
}

TEST_F(TimePickers, TurningPastTwelveFlipsTheHalfDayOnceWithOneValueChanged)
{
    struct Case {
        int startHours;
        std::int64_t step; // rows turned on the hour wheel
        std::int64_t amPmRow;
        std::int64_t hours;
    };
    // The half day changes between "11" and "12", not between "12" and "01". From 11:15 the wheel
    // goes from row 611 to 612, whose remainder is 0, so it reads "12" and AM becomes PM: 12
    // hours. From 0:15 a step back goes from 600 to 599, which reads "11" and PM: 23 hours.
    const Case cases[] = {
        { 11, +1, 1, 12 }, // "11" to "12": AM to PM
        { 23, +1, 0, 0 }, // PM to AM
        { 12, -1, 0, 11 }, // "12" back to "11": PM to AM
        { 0, -1, 1, 23 }, { 10, +1, 0, 11 }, // "10" to "11": left alone
        { 0, +1, 0, 1 }, // "12" to "01": left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startHours) + (c.step > 0 ? " up" : " down"));
        auto picker = make(false);
        picker->set(c.startHours, 15, false);
        picker->layoutIfNeeded();
        // Setting the start time is a change too, and its event must not be counted with the turn.
        changes = 0;
        spin(*picker, row(*picker, 0) + c.step, 0);
        EXPECT_EQ(row(*picker, 2), c.amPmRow);
        EXPECT_EQ(picker->hours(), c.hours);
        // The turn of the hour wheel and the flip that follows from it are reported together as
        // one event.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(picker->pickerController()->selectedAmPm(), c.amPmRow == 1 ? AMPMMode::pm : AMPMMode::am);
    }
}

TEST_F(TimePickers, AWheelNearAnEndOrAtRestMovesBackToTheMiddleBlock)
{
    struct Case {
        std::int64_t component;
        std::int64_t toRow;
        bool byUser; // at rest after a spin, else noticed as its rows are shown
        std::int64_t recentred;
    };
    // The target is the start of the middle block plus the row's remainder. For minutes, 3500 % 60
    // = 20 gives 3020; for 12-hour hours, 1198 % 12 = 10 gives 610. The value stays the same, so
    // the jump is invisible to the user.
    const Case cases[] = {
        { 1, 2, false, 3002 },
        { 1, 5998, false, 3058 },
        { 1, 3500, true, 3020 },
        { 1, 1, true, 3001 },
        { 0, 1198, false, 610 }, // 12-hour hours: "10" at the far end
        { 0, 2, true, 602 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.component) + " to " + std::to_string(c.toRow));
        auto picker = make(false);
        picker->set(8, 0, false);
        picker->layoutIfNeeded();
        changes = 0;
        // The two ways a wheel is moved back: once a user's turn has ended, or during the layout
        // that follows a program's selection.
        if (c.byUser) {
            spin(*picker, c.toRow, c.component);
        } else {
            picker->pickerView()->selectRow(c.toRow, c.component, false);
        }
        picker->layoutIfNeeded();
        EXPECT_EQ(row(*picker, c.component), c.recentred);
        // The one event belongs to the new value. Moving back to the middle block keeps that value
        // and must not send another.
        EXPECT_EQ(changes, 1);
        EXPECT_NE(picker->pickerView()->viewForRow(c.recentred, c.component), nullptr)
            << "its rows are shown";
    }
}

TEST_F(TimePickers, ValueChangedIsSentOncePerNoticedChange)
{
    auto picker = make(false);
    picker->set(7, 45, false);
    picker->layoutIfNeeded();
    changes = 0;
    picker->set(9, 45, false);
    EXPECT_EQ(changes, 0) << "noticed when the rows are shown";
    picker->layoutIfNeeded();
    EXPECT_EQ(changes, 1);
    // Builds the rows again with the same selection, so the layout finds the values it already
    // knew.
    picker->pickerView()->reloadAllComponents();
    picker->layoutIfNeeded();
    EXPECT_EQ(changes, 1) << "showing the rows again is no change";
    // From 9:45 to 20:10 both hours and minutes differ, which adds two events to the one already
    // counted. The move from AM to PM belongs to the hours and gets none of its own.
    picker->set(20, 10, true);
    // Moves past the end of the animated set; no explicit layout is needed here for the changes to
    // be noticed.
    clock.advanceSeconds(0.31);
    EXPECT_EQ(changes, 3) << "hours and minutes each once";
    EXPECT_EQ(picker->hours(), 20);
    EXPECT_EQ(picker->minutes(), 10);
}

TEST_F(TimePickers, SwitchingTheRuleKeepsTheTimeShownWithoutAnEvent)
{
    auto picker = make(false);
    picker->set(15, 7, false);
    picker->layoutIfNeeded();
    changes = 0;
    // The hour wheel is renumbered and the half-day wheel disappears: 15 goes from row 603 with PM
    // to row 1215. Switching back has to bring PM back as well, since 603 alone would mean 3 in
    // the morning.
    picker->setIs24HourMode(true);
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->pickerView()->numberOfComponents(), 2);
    EXPECT_EQ(row(*picker, 0), 1215);
    EXPECT_EQ(shown(*picker, 0), "15");
    EXPECT_EQ(picker->hours(), 15);
    EXPECT_EQ(picker->minutes(), 7);
    picker->setIs24HourMode(false);
    picker->layoutIfNeeded();
    EXPECT_EQ(row(*picker, 0), 603);
    EXPECT_EQ(row(*picker, 2), 1);
    EXPECT_EQ(shown(*picker, 0), "03");
    EXPECT_EQ(picker->hours(), 15);
    EXPECT_EQ(picker->pickerController()->selectedAmPm(), AMPMMode::pm);
    // Covers both switches, as the counter was last reset before the first one.
    EXPECT_EQ(changes, 0);
}

TEST_F(TimePickers, ItStartsAMinuteFromNowAndLaysOutItsWheelsInTheMiddle)
{
    // 2001-01-01 10:59:30 UTC: a minute later is 11:00.
    auto picker = Testing::withDates(
        Testing::TestDateService::create(Foundation::Date(10 * 3600 + 59 * 60 + 30)), [] {
            return TimePicker::create({ 0, 0, 320, 216 });
        });
    picker->setIs24HourMode(true);
    EXPECT_EQ(picker->hours(), 11);
    // The class must also be found by its runtime name and create a TimePicker. Just the type
    // matters here, not the time it shows.
    EXPECT_NE(
        std::dynamic_pointer_cast<TimePicker>(Foundation::classFromString("QVTimePicker")->createInstance()),
        nullptr);
    EXPECT_EQ(picker->minutes(), 0);
    picker->layoutIfNeeded();
    auto indicator = picker->selectionIndicatorView();
    EXPECT_EQ(picker->subviews().front(), indicator) << "behind the wheels";
    // One 44-point row centred in the height of 216: 108 - 22 = 86.
    EXPECT_EQ(indicator->frame(), (CoreGraphics::Rect { 0, 86, 320, 44 }));
    EXPECT_EQ(picker->pickerView()->center(), (CoreGraphics::Point { 160, 108 }));
    // Two columns and one gap, because the 24-hour rule leaves no half-day column to add.
    auto controller = picker->pickerController();
    EXPECT_EQ(picker->pickerView()->frame().width(),
        controller->hourColumnWidth() + controller->minuteColumnWidth()
            + UIKit::PickerView::componentSpacing);
}

TEST_F(TimePickers, TheLocaleGivesTheRuleAndTheHalfDayTexts)
{
    struct Case {
        const char* locale;
        bool is24;
        const char* am;
        const char* pm;
    };
    const Case cases[] = {
        { "en_US", false, "AM", "PM" },
        { "de_DE", true, "AM", "PM" },
        { "ja_JP", true, "午前", "午後" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Has to come before the controller is made, which takes its rule and its half-day texts
        // from the current locale.
        Testing::ScopedLocale::set(c.locale);
        TimePickerController controller;
        EXPECT_EQ(controller.is24HourMode(), c.is24);
        EXPECT_EQ(controller.timePickerHelper().amSymbol(), c.am);
        EXPECT_EQ(controller.timePickerHelper().pmSymbol(), c.pm);
        // Forces the 12-hour rule so that the third wheel's text can be checked even for locales
        // that use 24 hours.
        controller.setIs24HourMode(false);
        EXPECT_EQ(controller.rowText(1, 2), c.pm);
        // Measures the columns again for the rule just set, before their widths are read.
        controller.updateColumnWidths();
        // Without their own extras the two columns are equally wide, whatever the length of the
        // half-day texts.
        EXPECT_EQ(controller.amPmColumnWidth() - controller.extraAmPmModeWidth(),
            controller.hourColumnWidth() - controller.extraHourModeWidth());
    }
}

// Components run from 0 to 2. EXPECT_DEATH runs its statement in a child process, so the test goes
// on after each expected stop and can still check the row height.
TEST(TimePickerDeathTest, AComponentAboveTwoStops)
{
    TimePickerController controller;
    auto picker = UIKit::PickerView::create();
    EXPECT_DEATH(controller.pickerViewNumberOfRowsInComponent(*picker, 3), "Unknown time picker component.");
    EXPECT_DEATH(controller.pickerViewViewForRow(*picker, 0, 3, nullptr), "Unknown time picker component.");
    EXPECT_EQ(controller.pickerViewRowHeightForComponent(*picker, 9), 44) << "the height does not look";
}

// A 12-hour picker made on 2001-01-01 at the given time of day (UTC), laid out once, counting
// value-changed events in `changes`.
std::shared_ptr<TimePicker> makeTwelveHourAt(int hours, int minutes, int& changes)
{
    auto made = Testing::withDates(
        Testing::TestDateService::create(Foundation::Date(hours * 3600 + minutes * 60)), [] {
            return TimePicker::create({ 0, 0, 320, 216 });
        });
    made->setIs24HourMode(false);
    made->addTarget(
        [&changes](UIKit::Control&, UIKit::ControlEvents) { ++changes; }, UIKit::ControlEvents::valueChanged);
    // Unlike make(), this leaves the counter as it is after the first layout, so tests that count
    // events reset it themselves. The counter must outlive the picker, as the callback holds a
    // reference to it.
    made->layoutIfNeeded();
    return made;
}

TEST_F(TimePickers, APickerMadeAtAnyHourShowsThatHourAfterItsFirstLayout)
{
    struct Case {
        int hours;
        std::int64_t amPmRow;
    };
    // The first and last hour of each half day, where the remainders are 0 and 11 and a mistaken
    // flip during the first layout would show.
    const Case cases[] = { { 0, 0 }, { 11, 0 }, { 12, 1 }, { 23, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE("made at " + std::to_string(c.hours) + ":29");
        auto picker = makeTwelveHourAt(c.hours, 29, changes);
        // A second layout on top of the one done by the helper; it must not move the time either.
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.hours) << "a minute later is still the same hour";
        EXPECT_EQ(picker->minutes(), 30);
        EXPECT_EQ(row(*picker, 2), c.amPmRow);
        EXPECT_EQ(picker->pickerController()->selectedAmPm(), c.amPmRow == 1 ? AMPMMode::pm : AMPMMode::am);
    }
}

TEST_F(TimePickers, SetSequencesReadBackTheTimeSetAndAUserTurnStillFlipsOnce)
{
    struct Case {
        int from, to;
    };
    // Several of these pairs cross between "11" and "12", as a user's turn would, but set already
    // names the half day. For 11 to 12 the wheels go to row 600 and PM; a further flip would make
    // that AM and read back 0.
    const Case cases[] = { { 11, 0 }, { 11, 12 }, { 0, 23 }, { 23, 12 }, { 12, 11 }, { 11, 23 }, { 0, 11 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " then " + std::to_string(c.to));
        auto picker = makeTwelveHourAt(8, 0, changes);
        picker->set(c.from, 15, false);
        // Lets the first time be noticed on its own, so that the second set is compared with it
        // and not with the time of creation.
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.from);
        changes = 0;
        picker->set(c.to, 15, false);
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.to);
        EXPECT_EQ(picker->minutes(), 15);
        EXPECT_EQ(changes, 1) << "the hours changed once";
        EXPECT_EQ(picker->pickerController()->selectedHour(), c.to);
        // Showing the rows again must not be taken for a turn past twelve, which would flip the
        // half day a second time.
        picker->pickerView()->reloadAllComponents();
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.to) << "showing the rows again changes nothing";
        EXPECT_EQ(changes, 1);
    }

    // After the program's changes, the user's turn from "11" to "12" flips AM to PM once.
    auto picker = makeTwelveHourAt(23, 29, changes);
    picker->set(0, 15, false);
    picker->layoutIfNeeded();
    picker->set(11, 15, false);
    picker->layoutIfNeeded();
    ASSERT_EQ(picker->hours(), 11);
    changes = 0;
    // From row 611 to 612 with AM selected. The two sets before it must not have left behind
    // anything that stops this flip or doubles it.
    spin(*picker, row(*picker, 0) + 1, 0);
    EXPECT_EQ(picker->hours(), 12);
    EXPECT_EQ(row(*picker, 2), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(TimePickers, AfterASetThatOnlyFlipsTheHalfDayTheNextSwitchSendsNoEvent)
{
    struct Case {
        int from, to;
    };
    // Each pair is 12 hours apart, so the hour row stays put (611 for 11 and 23, 600 for 0 and 12)
    // and the half-day row is all that moves.
    const Case cases[] = { { 11, 23 }, { 23, 11 }, { 0, 12 }, { 12, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " then " + std::to_string(c.to));
        auto picker = makeTwelveHourAt(8, 0, changes);
        picker->set(c.from, 40, false);
        picker->layoutIfNeeded();
        changes = 0;
        picker->set(c.to, 40, false);
        picker->layoutIfNeeded();
        EXPECT_EQ(changes, 1) << "the new hours are noticed at once";
        // The controller must remember the new hour now. If it still held the old one, the layout
        // after the switch would find a difference and send a late event.
        EXPECT_EQ(picker->pickerController()->selectedHour(), c.to);
        picker->setIs24HourMode(true);
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.to);
        picker->setIs24HourMode(false);
        picker->layoutIfNeeded();
        EXPECT_EQ(picker->hours(), c.to);
        EXPECT_EQ(changes, 1) << "switching the rule is no change";
    }
}

TEST_F(TimePickers, AUserTurnOfTheHalfDayIsOneChangeAndTheNextSwitchSendsNoEvent)
{
    auto picker = makeTwelveHourAt(8, 0, changes);
    picker->set(9, 5, false);
    picker->layoutIfNeeded();
    changes = 0;
    // Turns the half-day wheel from AM to PM and leaves the hour wheel at "09", so the hours read
    // 9 + 12 = 21.
    spin(*picker, 1, 2);
    EXPECT_EQ(picker->hours(), 21);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->pickerController()->selectedHour(), 21);
    picker->setIs24HourMode(true);
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->hours(), 21);
    // The switch moves 21 to a wheel with other row numbers, but the hour is already known to the
    // controller, so the count stays at the user's one change.
    EXPECT_EQ(changes, 1);
}

} // namespace
