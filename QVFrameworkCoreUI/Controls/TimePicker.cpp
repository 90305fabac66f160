/*
 * Shows a time of day on picker wheels and keeps three records of it in step: the rows selected in
 * the picker view, the last values the controller noticed, and the hour-wheel value the control
 * keeps for the half-day flip. While building a row's view, and when a wheel comes to rest, the
 * controller compares the selected row with its stored value and tells the control of a
 * difference. The control then recentres a wheel near its end, flips AM/PM if needed and sends
 * valueChanged. Reads of the time go straight to the selected rows, so they do not wait for a
 * change to be noticed.
 */
#include "QVFrameworkCoreUI/Controls/TimePicker.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "Platform/Swift/FatalError.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "Platform/UIKit/Views/ViewCoding.h"
#include "QVFrameworkCoreLogic/Dates/DateClassExtensions.h"
#include "QVFrameworkCoreLogic/Dates/DateService.h"
#include "QVFrameworkCoreLogic/Dates/DateTools.h"
#include "QVFrameworkCoreLogic/Dispatch/DispatchTools.h"
#include "QVFrameworkCoreLogic/Dispatch/GlobalFunctions.h"
#include "QVFrameworkCoreLogic/Services/Services.h"
#include "QVFrameworkCoreUI/Layout/FrameLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using QVFrameworkCoreLogic::positiveModulo;

namespace {
constexpr std::string_view timePickerFileText = "QVFrameworkCoreUI/TimePicker";
constexpr std::int64_t amPmComponent = 2;

// Constructed during static initialisation; it hands over a factory, which makes a picker with the
// default zero frame when it is called.
const Foundation::RuntimeClassRegistration timePickerRegistration(
    "QVTimePicker", [] { return TimePicker::create(); });

[[noreturn]] void unknownComponent()
{
    Swift::fatalError("Unknown time picker component.");
}

void checkComponent(std::int64_t component)
{
    // Callers rely on this: once it has passed, the default branch of their switches can only mean
    // the AM/PM wheel.
    if (component < 0 || component > amPmComponent)
        unknownComponent();
}

std::string twoDigits(std::int64_t value)
{
    // 24 characters hold any 64-bit value: the longest has 20 with its sign, plus the terminator.
    // The width is a minimum, so 7 gives "07" and 123 would stay "123".
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

Foundation::Date currentDate()
{
    // No date service registered: the system's date.
    if (auto service
        = QVFrameworkCoreLogic::Services::default_()->optionalGet<QVFrameworkCoreLogic::DateService>())
        return service->now();
    return Foundation::Date::now();
}
} // namespace

std::optional<AMPMMode> ampmModeFromRaw(std::int64_t rawValue)
{
    if (rawValue == 0)
        return AMPMMode::am;
    if (rawValue == 1)
        return AMPMMode::pm;
    return std::nullopt;
}

// --- TimePickerController ---

TimePickerController::TimePickerController()
    : m_is24HourMode(QVFrameworkCoreLogic::DateTools::getTimeIsBeingDisplayedIn24HourFormat())
{
    applyDefaultAttributes();
}

// The attributes come first because the widths are measured with them. The constructor calls this,
// so during construction the virtual calls reach this class's versions, not a subclass's
// overrides.
void TimePickerController::applyDefaultAttributes()
{
    setAttributes({ { UIKit::AttributedStringKey::foregroundColor(), UIKit::Color::create(0, 0, 0, 1) },
        { UIKit::AttributedStringKey::font(), UIKit::Font::systemFont(16) } });
    updateColumnWidths();
}

void TimePickerController::updateColumnWidths()
{
    std::vector<std::string> samples;
    if (!is24HourMode()) {
        samples.push_back(m_timePickerHelper.amSymbol());
        samples.push_back(m_timePickerHelper.pmSymbol());
    }
    // This sample stands for the two-digit hours and minutes and is present in both modes. All
    // columns share the widest sample's width: if that is 23.4, it rounds up to 24, and an extra
    // width of 40 makes the column 64.
    samples.emplace_back("xx");
    Float base = 0;
    for (const auto& sample : samples) {
        auto rect = UIKit::boundingRectWithSize(sample, { std::numeric_limits<Float>::max(), rowHeight() },
            UIKit::StringDrawingOptions::usesLineFragmentOrigin
                | UIKit::StringDrawingOptions::usesFontLeading,
            attributes());
        base = std::max(base, rect.width());
    }
    base = std::ceil(base);
    setHourColumnWidth(base + extraHourModeWidth());
    setMinuteColumnWidth(base + extraMinuteModeWidth());
    setAmPmColumnWidth(base + extraAmPmModeWidth());
}

// The mode is taken from the picker's wheel count, not from the controller's flag, so the answer
// fits the wheels as they stand even when the flag has just changed. With three wheels, AM/PM row
// 1 and hour row 603 give 1 * 12 + 603 mod 12 = 15; with two, hour row 1215 gives 1215 mod 24 =
// 15.
std::int64_t TimePickerController::currentValue(const UIKit::PickerView& picker, std::int64_t component)
{
    switch (component) {
    case 0:
        if (picker.numberOfComponents() == 3)
            return picker.selectedRowInComponent(amPmComponent) * 12
                + positiveModulo<std::int64_t>(picker.selectedRowInComponent(0), 12);
        return positiveModulo<std::int64_t>(picker.selectedRowInComponent(0), 24);
    case 1:
        return positiveModulo<std::int64_t>(picker.selectedRowInComponent(1), 60);
    case amPmComponent:
        return picker.selectedRowInComponent(amPmComponent) & 1;
    default:
        unknownComponent();
    }
}

std::string TimePickerController::rowText(std::int64_t row, std::int64_t component) const
{
    switch (component) {
    case 0: {
        if (is24HourMode())
            return twoDigits(positiveModulo<std::int64_t>(row, 24));
        // Row 600 is hour 0 of the half-day and reads "12"; row 603 reads "03". Only the text
        // changes: currentValue still counts that row as 0, which makes 12 AM hour 0 and 12 PM
        // hour 12.
        std::int64_t hour = positiveModulo<std::int64_t>(row, 12);
        return twoDigits(hour == 0 ? 12 : hour);
    }
    case 1:
        return twoDigits(positiveModulo<std::int64_t>(row, 60));
    case amPmComponent:
        return (row & 1) != 0 ? m_timePickerHelper.pmSymbol() : m_timePickerHelper.amSymbol();
    default:
        unknownComponent();
    }
}

std::int64_t TimePickerController::numberOfComponentsInPickerView(UIKit::PickerView&)
{
    // currentValue depends on this count, so a mode change takes full effect only after the picker
    // view has reloaded its components.
    return is24HourMode() ? 2 : 3;
}

std::int64_t TimePickerController::pickerViewNumberOfRowsInComponent(
    UIKit::PickerView&, std::int64_t component)
{
    checkComponent(component);
    switch (component) {
    case 0:
        // 2400 or 1200 hour rows and 6000 minute rows. The count must be a whole multiple of the
        // wheel's values, or the middle block that hourRow and recentre aim at would not start at
        // value 0.
        return (is24HourMode() ? 24 : 12) * rowsMultiplier;
    case 1:
        return 60 * rowsMultiplier;
    default:
        return 2;
    }
}

std::optional<Float> TimePickerController::pickerViewWidthForComponent(
    UIKit::PickerView&, std::int64_t component)
{
    checkComponent(component);
    switch (component) {
    case 0:
        return hourColumnWidth();
    case 1:
        return minuteColumnWidth();
    default:
        return amPmColumnWidth();
    }
}

std::optional<Float> TimePickerController::pickerViewRowHeightForComponent(UIKit::PickerView&, std::int64_t)
{
    return rowHeight();
}

std::shared_ptr<UIKit::View> TimePickerController::pickerViewViewForRow(
    UIKit::PickerView& picker, std::int64_t row, std::int64_t component, const std::shared_ptr<UIKit::View>&)
{
    checkComponent(component);
    // The hour column's width for every wheel, as the picker has always drawn it.
    auto label = UIKit::Label::create({ 0, 0, hourColumnWidth(), rowHeight() });
    label->setTextAlignment(UIKit::TextAlignment::center);
    label->setAttributedText(UIKit::AttributedString(rowText(row, component), attributes()));
    // The check looks at the wheel's selected row, not at the row being built, so a wheel still
    // turning can report a change before it comes to rest.
    checkValueChange(picker, component);
    return label;
}

void TimePickerController::pickerViewDidSelectRow(
    UIKit::PickerView& picker, std::int64_t, std::int64_t component)
{
    checkComponent(component);
    // The change is reported before the rest: the observer's answer to the rest is to recentre,
    // which moves the selected row.
    checkValueChange(picker, component);
    if (auto observer = delegate())
        observer->timePickerControllerDidSelectRowIn(*this, component);
}

// Works by comparison, so it may be called any number of times: without a difference it does
// nothing. The new value is stored before the observer is told, so a check made from inside the
// observer's call, for instance because it reloads a wheel, finds both values equal and does not
// report the same change again.
void TimePickerController::checkValueChange(UIKit::PickerView& picker, std::int64_t component)
{
    std::int64_t current = currentValue(picker, component);
    std::int64_t stored = 0;
    switch (component) {
    case 0:
        stored = selectedHour();
        break;
    case 1:
        stored = selectedMinute();
        break;
    default:
        stored = static_cast<std::int64_t>(selectedAmPm());
        break;
    }
    if (current == stored)
        return;
    switch (component) {
    case 0:
        setSelectedHour(current);
        break;
    case 1:
        setSelectedMinute(current);
        break;
    default:
        // Going from 3 AM to 3 PM turns hour 3 into 15 without moving the hour wheel. If only the
        // half-day were stored, the next check of wheel 0 would compare 3 with 15 and report a
        // second change.
        setSelectedAmPm((current & 1) != 0 ? AMPMMode::pm : AMPMMode::am);
        // The hours read the half-day too: their new value is part of this one change.
        setSelectedHour(currentValue(picker, 0));
        break;
    }
    // The lock gives a shared pointer for the length of the call, so the observer cannot be
    // destroyed while it handles the change.
    if (auto observer = delegate())
        observer->timePickerControllerDidChangeValueIn(*this, component, stored, current);
}

// --- TimePicker ---

std::shared_ptr<TimePicker> TimePicker::create(CoreGraphics::Rect frame)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    auto picker = std::shared_ptr<TimePicker>(new TimePicker(frame));
    // Kept out of the constructor because setUp needs a weak pointer to the picker, which can
    // exist only once a shared_ptr owns it.
    picker->setUp();
    return picker;
}

std::shared_ptr<TimePicker> TimePicker::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

TimePicker::TimePicker(CoreGraphics::Rect frame)
    : UIKit::Control(frame)
    , m_pickerView(UIKit::PickerView::create())
    , m_pickerController(std::make_shared<TimePickerController>())
    , m_selectionIndicatorView(UIKit::View::create())
{ }

void TimePicker::setUp()
{
    auto self = std::static_pointer_cast<TimePicker>(sharedView());
    m_pickerController->setDelegate(std::weak_ptr<TimePickerControllerObservable>(self));
    // Index 0 puts the indicator behind the wheels, which are added after it.
    insertSubview(m_selectionIndicatorView, 0);
    m_pickerView->setDataSource(m_pickerController);
    m_pickerView->setDelegate(m_pickerController);
    addSubview(m_pickerView);

    // The minute is added to the date, not to the minute number, so the hour and day carry over:
    // 23:59:30 starts the wheels at 0:00.
    Foundation::Date soon = currentDate().addingTimeInterval(60);
    set(QVFrameworkCoreLogic::qvGetHour(soon), QVFrameworkCoreLogic::qvGetMinute(soon), false);

    // The AM/PM texts once more after the first frames, as the picker has always done.
    std::weak_ptr<TimePicker> weak = self;
    QVFrameworkCoreLogic::DispatchTools::onMain(0.2, [weak] {
        // The weak pointer keeps the delayed block from prolonging the picker's life. The wheel
        // count is checked when the block runs, since the mode may have changed to 24-hour by then
        // and left no AM/PM wheel.
        auto picker = weak.lock();
        if (picker && picker->m_pickerView->numberOfComponents() == 3)
            picker->m_pickerView->reloadComponent(amPmComponent);
    });
}

bool TimePicker::is24HourMode() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return m_pickerController->is24HourMode();
}

void TimePicker::setIs24HourMode(bool is24)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    if (is24 == m_pickerController->is24HourMode())
        return;
    // The time shown stays: the wheels select it again under the new rule.
    std::int64_t shownHours = hours();
    std::int64_t shownMinutes = minutes();
    // Both values must be read before this point, because the reload changes how many wheels there
    // are and what an hour row means. For 15:00, row 603 with PM becomes row 1215; set works that
    // out from the new flag, so it has to come last.
    m_pickerController->setIs24HourMode(is24);
    m_pickerView->reloadAllComponents();
    set(shownHours, shownMinutes, false);
}

const UIKit::Attributes& TimePicker::attributes() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return m_pickerController->attributes();
}

void TimePicker::setAttributes(UIKit::Attributes attributes)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    m_pickerController->setAttributes(std::move(attributes));
    m_pickerController->updateColumnWidths();
}

Float TimePicker::extraHourModeWidth() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return m_pickerController->extraHourModeWidth();
}

void TimePicker::setExtraHourModeWidth(Float width)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    m_pickerController->setExtraHourModeWidth(width);
}

Float TimePicker::extraMinuteModeWidth() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return m_pickerController->extraMinuteModeWidth();
}

void TimePicker::setExtraMinuteModeWidth(Float width)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    m_pickerController->setExtraMinuteModeWidth(width);
}

Float TimePicker::extraAmPmModeWidth() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return m_pickerController->extraAmPmModeWidth();
}

void TimePicker::setExtraAmPmModeWidth(Float width)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    m_pickerController->setExtraAmPmModeWidth(width);
}

std::int64_t TimePicker::hours() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return TimePickerController::currentValue(*m_pickerView, 0);
}

std::int64_t TimePicker::minutes() const
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    return TimePickerController::currentValue(*m_pickerView, 1);
}

// Gives the row in the middle of the wheel that shows the hour, leaving 50 blocks below it. Hour
// 15 is row 15 + 1200 = 1215 in 24-hour form, and row 3 + 600 = 603 in 12-hour form, where the
// AM/PM wheel carries the other twelve hours.
std::int64_t TimePicker::hourRow(std::int64_t hours) const
{
    constexpr std::int64_t half = TimePickerController::rowsMultiplier / 2;
    if (m_pickerController->is24HourMode())
        return hours + 24 * half;
    return hours < 12 ? hours + 12 * half : hours - 12 + 12 * half;
}

void TimePicker::set(std::int64_t hours, std::int64_t minutes, bool animated)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    constexpr std::int64_t half = TimePickerController::rowsMultiplier / 2;
    // Taken before the selection so that the test below can tell whether the hour wheel moved.
    // From 3:00 to 15:00 the row is 603 both times while the hours go from 3 to 15, and that is
    // the case in which the wheel is reloaded.
    std::int64_t rowBefore = m_pickerView->selectedRowInComponent(0);
    m_pickerView->selectRow(hourRow(hours), 0, animated);
    m_pickerView->selectRow(minutes + 60 * half, 1, animated);
    if (!m_pickerController->is24HourMode()) {
        std::int64_t amPm = hours > 11 ? 1 : 0;
        m_pickerView->selectRow(amPm, amPmComponent, animated);
        // Stored at once, so a later check of the AM/PM wheel finds no difference and the new
        // half-day is reported through the hours alone.
        m_pickerController->setSelectedAmPm(amPm == 1 ? AMPMMode::pm : AMPMMode::am);
        // Only the half-day changed: the hour wheel shows no new row, so it is asked for its rows
        // again and the new hours are noticed at the next layout, not at some later reload.
        if (m_pickerView->selectedRowInComponent(0) == rowBefore
            && TimePickerController::currentValue(*m_pickerView, 0) != m_pickerController->selectedHour())
            m_pickerView->reloadComponent(0);
    }
    // What the program put on the hour wheel: a change it makes never flips the half-day.
    m_hourWheelValue = positiveModulo<std::int64_t>(hours, 12);
}

// Tells whether a wheel is about to run out of rows, which would stop the turn. Of 6000 minute
// rows, these are 0 to 2 and 5998 to 5999. The AM/PM wheel has just its two rows and never counts
// as near an end.
bool TimePicker::isNearEnd(std::int64_t component) const
{
    std::int64_t row = m_pickerView->selectedRowInComponent(component);
    std::int64_t rows = m_pickerView->numberOfRowsInComponent(component);
    if (component == 0 || component == 1)
        return row < 3 || row > rows - 3;
    return false;
}

// Moves to another row with the same value, so the next check sees no change: minute row 5998 is
// value 58 and becomes 3058. It is not animated, since the wheel should look as if it had not
// moved. The AM/PM wheel is left alone.
void TimePicker::recentre(std::int64_t component)
{
    constexpr std::int64_t half = TimePickerController::rowsMultiplier / 2;
    if (component == 0)
        m_pickerView->selectRow(hourRow(hours()), 0, false);
    else if (component == 1)
        m_pickerView->selectRow(
            positiveModulo<std::int64_t>(m_pickerView->selectedRowInComponent(1), 60) + 60 * half, 1, false);
}

void TimePicker::timePickerControllerDidChangeValueIn(
    TimePickerController& controller, std::int64_t component, std::int64_t, std::int64_t newValue)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    if (isNearEnd(component))
        recentre(component);
    if (component == 0 && !controller.is24HourMode()) {
        // From the value the wheel last had (set by the program or noticed), not from the stored
        // hours: a change the program made is never taken for a turn across twelve.
        std::int64_t before = m_hourWheelValue;
        // The new value is an hour from 0 to 23, while the comparison is between wheel positions:
        // 11 and 0 are neighbours across twelve in either half-day. Any other pair leaves the
        // half-day as it is.
        std::int64_t after = positiveModulo<std::int64_t>(newValue, 12);
        m_hourWheelValue = after;
        if ((before == 11 && after == 0) || (before == 0 && after == 11)) {
            std::int64_t flipped = m_pickerView->selectedRowInComponent(amPmComponent) == 1 ? 0 : 1;
            // Turning from 11 AM to 12 arrives here as hour 0, because the wheel still says AM;
            // selecting PM makes it 12. The hours are read again below, so this relies on the
            // picker answering with the new row while the turn is still animated.
            m_pickerView->selectRow(flipped, amPmComponent, true);
            controller.setSelectedAmPm(flipped == 1 ? AMPMMode::pm : AMPMMode::am);
            // The flip is part of this change: the hours it gives are not a second one.
            controller.setSelectedHour(hours());
        }
    }
    // Sent last, so that a host reading hours in its handler gets the time after the flip.
    sendActions(UIKit::ControlEvents::valueChanged);
}

void TimePicker::timePickerControllerDidSelectRowIn(TimePickerController&, std::int64_t component)
{
    Dispatch::MainActor::checkIsolated(timePickerFileText);
    recentre(component);
}

void TimePicker::layoutSubviews()
{
    UIKit::Control::layoutSubviews();
    auto area = bounds();
    // The wheels may take another height than the control when they size themselves, so they are
    // centred afterwards. The indicator is one row high and shares that centre, which puts it
    // behind the selected row.
    m_pickerView->setFrame(area);
    m_pickerView->sizeToFit();
    CoreGraphics::Point middle { area.width() * 0.5, area.height() * 0.5 };
    m_pickerView->setCenter(middle);
    setWidthHeight(*m_selectionIndicatorView, area.width(), m_pickerController->rowHeight());
    m_selectionIndicatorView->setCenter(middle);
}

} // namespace QVFrameworkCoreUI
