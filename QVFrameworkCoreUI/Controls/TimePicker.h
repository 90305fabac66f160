#pragma once

#include "Platform/Foundation/Dates/DateFormatter.h"
#include "Platform/UIKit/Controls/Control.h"
#include "Platform/UIKit/Controls/PickerView.h"
#include "Platform/UIKit/Text/AttributedString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Foundation {
class KeyedUnarchiver;
}

namespace QVFrameworkCoreUI {

class TimePickerController;

// The half-day of the AM/PM wheel; fromRaw gives nothing for any other raw value.
enum class AMPMMode : int { am = 0, pm = 1 };
std::optional<AMPMMode> ampmModeFromRaw(std::int64_t rawValue);

// How the controller reports to the picker (class instances only).
class TimePickerControllerObservable {
public:
    virtual ~TimePickerControllerObservable() = default;
    // timePickerController(_:didChangeValueIn:from:to:)
    virtual void timePickerControllerDidChangeValueIn(TimePickerController& controller,
        std::int64_t component, std::int64_t oldValue, std::int64_t newValue)
        = 0;
    // timePickerController(_:didSelectRowIn:)
    virtual void timePickerControllerDidSelectRowIn(TimePickerController& controller, std::int64_t component)
        = 0;

protected:
    TimePickerControllerObservable() = default;
};

// Column widths and the AM and PM texts: the formatter's day-period symbols (current locale).
class TimePickerHelper {
public:
    TimePickerHelper() = default;
    explicit TimePickerHelper(Foundation::DateFormatter formatter)
        : dateFormatter(std::move(formatter))
    { }
    std::string amSymbol() const { return dateFormatter.amSymbol(); }
    std::string pmSymbol() const { return dateFormatter.pmSymbol(); }

    Foundation::DateFormatter dateFormatter;
};

// The wheels' data source and delegate: an hour wheel (24 or 12 values), a minute wheel (60) and,
// in 12-hour form, an AM/PM wheel (2), the first two repeated rowsMultiplier (100) times. It keeps
// the last value seen of each wheel and reports each change it notices, when a row view is asked
// for and when a wheel comes to rest. A component above 2 stops with "Unknown time picker
// component.".
class TimePickerController : public UIKit::PickerViewDataSource, public UIKit::PickerViewDelegate {
public:
    static constexpr std::int64_t rowsMultiplier = 100;

    TimePickerController();
    ~TimePickerController() override = default;

    TimePickerHelper& timePickerHelper() noexcept { return m_timePickerHelper; }

    virtual CoreGraphics::Float extraHourModeWidth() const { return m_extraHourModeWidth; }
    virtual void setExtraHourModeWidth(CoreGraphics::Float width) { m_extraHourModeWidth = width; }
    virtual CoreGraphics::Float extraMinuteModeWidth() const { return m_extraMinuteModeWidth; }
    virtual void setExtraMinuteModeWidth(CoreGraphics::Float width) { m_extraMinuteModeWidth = width; }
    virtual CoreGraphics::Float extraAmPmModeWidth() const { return m_extraAmPmModeWidth; }
    virtual void setExtraAmPmModeWidth(CoreGraphics::Float width) { m_extraAmPmModeWidth = width; }
    // Whether the locale shows times in 24-hour form, at construction.
    virtual bool is24HourMode() const { return m_is24HourMode; }
    virtual void setIs24HourMode(bool is24) { m_is24HourMode = is24; }
    virtual CoreGraphics::Float rowHeight() const { return m_rowHeight; }
    virtual void setRowHeight(CoreGraphics::Float height) { m_rowHeight = height; }
    virtual const UIKit::Attributes& attributes() const { return m_attributes; }
    virtual void setAttributes(UIKit::Attributes attributes) { m_attributes = std::move(attributes); }
    virtual std::shared_ptr<TimePickerControllerObservable> delegate() const { return m_delegate.lock(); }
    virtual void setDelegate(std::weak_ptr<TimePickerControllerObservable> delegate)
    {
        m_delegate = std::move(delegate);
    }
    virtual CoreGraphics::Float hourColumnWidth() const { return m_hourColumnWidth; }
    virtual void setHourColumnWidth(CoreGraphics::Float width) { m_hourColumnWidth = width; }
    virtual CoreGraphics::Float minuteColumnWidth() const { return m_minuteColumnWidth; }
    virtual void setMinuteColumnWidth(CoreGraphics::Float width) { m_minuteColumnWidth = width; }
    virtual CoreGraphics::Float amPmColumnWidth() const { return m_amPmColumnWidth; }
    virtual void setAmPmColumnWidth(CoreGraphics::Float width) { m_amPmColumnWidth = width; }
    virtual std::int64_t selectedHour() const { return m_selectedHour; }
    virtual void setSelectedHour(std::int64_t hour) { m_selectedHour = hour; }
    virtual std::int64_t selectedMinute() const { return m_selectedMinute; }
    virtual void setSelectedMinute(std::int64_t minute) { m_selectedMinute = minute; }
    virtual AMPMMode selectedAmPm() const { return m_selectedAmPm; }
    virtual void setSelectedAmPm(AMPMMode mode) { m_selectedAmPm = mode; }
    // Black text in the system font of 16 points, then the column widths.
    virtual void applyDefaultAttributes();
    // The widest sample ("xx", and in 12-hour form the AM and PM texts) measured with the attributes,
    // rounded up, plus each column's extra width.
    virtual void updateColumnWidths();

    // What a wheel shows now: wheel 0 the hours (0-23), wheel 1 the minutes, wheel 2 the half-day.
    static std::int64_t currentValue(const UIKit::PickerView& picker, std::int64_t component);
    // The text of a row: "%02d" of the hour (12-hour form: 12 for 0) or minute; the day-period text.
    std::string rowText(std::int64_t row, std::int64_t component) const;

    std::int64_t numberOfComponentsInPickerView(UIKit::PickerView&) override;
    std::int64_t pickerViewNumberOfRowsInComponent(UIKit::PickerView&, std::int64_t component) override;
    std::optional<CoreGraphics::Float> pickerViewWidthForComponent(
        UIKit::PickerView&, std::int64_t component) override;
    std::optional<CoreGraphics::Float> pickerViewRowHeightForComponent(
        UIKit::PickerView&, std::int64_t component) override;
    // A new label each time (a view offered for reuse is ignored), then the value-change check.
    std::shared_ptr<UIKit::View> pickerViewViewForRow(UIKit::PickerView& picker, std::int64_t row,
        std::int64_t component, const std::shared_ptr<UIKit::View>& reusing) override;
    void pickerViewDidSelectRow(UIKit::PickerView& picker, std::int64_t row, std::int64_t component) override;

private:
    void checkValueChange(UIKit::PickerView& picker, std::int64_t component);

    TimePickerHelper m_timePickerHelper;
    CoreGraphics::Float m_extraHourModeWidth = 40;
    CoreGraphics::Float m_extraMinuteModeWidth = 40;
    CoreGraphics::Float m_extraAmPmModeWidth = 40;
    bool m_is24HourMode;
    CoreGraphics::Float m_rowHeight = 44;
    UIKit::Attributes m_attributes;
    std::weak_ptr<TimePickerControllerObservable> m_delegate;
    CoreGraphics::Float m_hourColumnWidth = 0;
    CoreGraphics::Float m_minuteColumnWidth = 0;
    CoreGraphics::Float m_amPmColumnWidth = 0;
    std::int64_t m_selectedHour = 0;
    std::int64_t m_selectedMinute = 0;
    AMPMMode m_selectedAmPm = AMPMMode::am;
};

// A control for a time of day on endless wheels (run-time name "QVTimePicker"): hours, minutes and,
// in 12-hour form, AM/PM. Every wheel's values repeat, and a wheel that comes near an end or comes to
// rest moves back to the same value in the middle block of repeats. Each noticed change of a wheel's
// value sends value changed; the host reads hours and minutes. It starts at the time a minute from
// now (the registered DateService's date, else the system's), in the default time zone. Main thread
// only; every entry reports a call from elsewhere ("QVFrameworkCoreUI/TimePicker").
class TimePicker : public UIKit::Control, public TimePickerControllerObservable {
public:
    // initWithFrame:
    static std::shared_ptr<TimePicker> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());
    // Not offered: stops with "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<TimePicker> initWithCoder(Foundation::KeyedUnarchiver& coder);

    bool is24HourMode() const;
    // A different value reloads the wheels and selects again the time shown before, under the new
    // rule; no value changed is sent, since the time did not change.
    void setIs24HourMode(bool is24);
    const UIKit::Attributes& attributes() const;
    // Recomputes the column widths; rows already shown keep their look until asked for again.
    void setAttributes(UIKit::Attributes attributes);
    // Take effect at the next column-width computation (a write of attributes).
    CoreGraphics::Float extraHourModeWidth() const;
    void setExtraHourModeWidth(CoreGraphics::Float width);
    CoreGraphics::Float extraMinuteModeWidth() const;
    void setExtraMinuteModeWidth(CoreGraphics::Float width);
    CoreGraphics::Float extraAmPmModeWidth() const;
    void setExtraAmPmModeWidth(CoreGraphics::Float width);

    // With three wheels (AM/PM row) x 12 + (hour row mod 12); with two, hour row mod 24.
    std::int64_t hours() const;
    std::int64_t minutes() const;
    // setHours:minutes:animated: selects the rows of the middle blocks (and the half-day); values
    // outside 0-23 and 0-59 show modulo the wheel. The stored values are not touched, so the change
    // is noticed (and sent) when the wheels next show their rows (a set that changes only the
    // half-day has the hour wheel show its rows again). The hours read back are the hours set: the
    // AM/PM flip of a turn across twelve follows the user's turns of the hour wheel, never a change
    // the program makes.
    void set(std::int64_t hours, std::int64_t minutes, bool animated);

    // A plain view behind the wheels, a row high and as wide as the control, centred; for styling.
    const std::shared_ptr<UIKit::View>& selectionIndicatorView() const noexcept
    {
        return m_selectionIndicatorView;
    }
    // The wheels and their controller, for styling and for tests that turn them.
    const std::shared_ptr<UIKit::PickerView>& pickerView() const noexcept { return m_pickerView; }
    const std::shared_ptr<TimePickerController>& pickerController() const noexcept
    {
        return m_pickerController;
    }

    void layoutSubviews() override;

    void timePickerControllerDidChangeValueIn(TimePickerController& controller, std::int64_t component,
        std::int64_t oldValue, std::int64_t newValue) override;
    void timePickerControllerDidSelectRowIn(
        TimePickerController& controller, std::int64_t component) override;

protected:
    explicit TimePicker(CoreGraphics::Rect frame);

private:
    void setUp();
    std::int64_t hourRow(std::int64_t hours) const;
    bool isNearEnd(std::int64_t component) const;
    void recentre(std::int64_t component);

    std::shared_ptr<UIKit::PickerView> m_pickerView;
    std::shared_ptr<TimePickerController> m_pickerController;
    std::shared_ptr<UIKit::View> m_selectionIndicatorView;
    // The hour wheel's value (0-11) last put there by the program or noticed; the half-day flips
    // when a noticed change goes from it across twelve (11 to 12 or back).
    std::int64_t m_hourWheelValue = 0;
};

} // namespace QVFrameworkCoreUI
