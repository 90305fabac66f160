/*
 * Keeps one Wheel for each component, with its row count, selection and shown views, and fills
 * them lazily. Setters and reloads mostly just mark state as stale; the next question or layout
 * takes the counts, and layout asks the delegate for the views. Selecting sets the selected row at
 * once, while shownCentre, which the layout works from, follows immediately or when the delayed
 * turn ends. Data source and delegate may call back into the picker while they answer, so wheels
 * are looked up again by index after such calls.
 */
#include "Platform/UIKit/Controls/PickerView.h"

#include "Platform/Dispatch/Clock.h"
#include "Platform/UIKit/Text/Label.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

using CoreGraphics::Float;
using CoreGraphics::Rect;
using CoreGraphics::Size;

namespace {
// A view request may select again (a wheel that recentres itself); the rows are then asked for
// around the new selection, a few rounds at most within one layout.
constexpr int maximumRounds = 8;
} // namespace

std::shared_ptr<PickerView> PickerView::create(Rect frame)
{
    return std::shared_ptr<PickerView>(new PickerView(frame));
}

PickerView::PickerView(Rect frame)
    : View(frame)
{ }

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate)
{
    m_delegate = std::move(delegate);
    // Counts and selections stay; only the views depend on the delegate and are asked for anew.
    for (auto& wheel : m_wheels)
        wheel.needsViews = true;
    setNeedsLayout();
}

void PickerView::reloadIfNeeded() const
{
    if (!m_needsReload)
        return;
    // Cleared before the data source is asked, so that a question it puts to the picker while
    // answering does not start the same reload again.
    m_needsReload = false;
    auto& self = const_cast<PickerView&>(*this); // asking the data source is not part of the value
    auto source = dataSource();
    std::int64_t components
        = source ? std::max<std::int64_t>(source->numberOfComponentsInPickerView(self), 0) : 0;
    // Surplus wheels go from the back, so the remaining ones keep their selection, and their views
    // leave the picker before the wheel that lists them is gone.
    while (static_cast<std::int64_t>(m_wheels.size()) > components) {
        self.dropViews(m_wheels.back());
        m_wheels.pop_back();
    }
    m_wheels.resize(static_cast<std::size_t>(components));
    for (std::int64_t component = 0; component < components; ++component) {
        std::int64_t rows = 0;
        // Asked before any reference into m_wheels is taken, as the answer may resize the vector.
        if (auto current = dataSource())
            rows = std::max<std::int64_t>(current->pickerViewNumberOfRowsInComponent(self, component), 0);
        if (component >= static_cast<std::int64_t>(m_wheels.size()))
            break; // the data source reloaded again while answering
        auto& wheel = m_wheels[static_cast<std::size_t>(component)];
        wheel.rows = rows;
        // A selection of 9 in a wheel that now has 4 rows becomes 3. Without rows it is 0, which
        // selectedRowInComponent reports as -1.
        wheel.selected = std::clamp<std::int64_t>(wheel.selected, 0, std::max<std::int64_t>(rows - 1, 0));
        wheel.shownCentre = wheel.selected;
        wheel.needsViews = true;
    }
}

std::int64_t PickerView::numberOfComponents() const
{
    reloadIfNeeded();
    return static_cast<std::int64_t>(m_wheels.size());
}

std::int64_t PickerView::numberOfRowsInComponent(std::int64_t component) const
{
    // numberOfComponents() carries out a pending reload first, so the index is checked against
    // current wheels.
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return m_wheels[static_cast<std::size_t>(component)].rows;
}

Float PickerView::widthForComponent(std::int64_t component) const
{
    if (auto current = delegate()) {
        if (auto width = current->pickerViewWidthForComponent(const_cast<PickerView&>(*this), component))
            return std::max<Float>(*width, 0);
    }
    // Three components in 310 points get (310 - 2 * 5) / 3 = 100 each. Counting at least one
    // component avoids a division by zero.
    auto components = static_cast<Float>(std::max<std::int64_t>(numberOfComponents(), 1));
    return std::max<Float>((bounds().width() - componentSpacing * (components - 1)) / components, 0);
}

Float PickerView::rowHeightForComponent(std::int64_t component) const
{
    if (auto current = delegate()) {
        // Heights of 0 or less fall back to the default, since rowsAround divides by the height.
        if (auto height = current->pickerViewRowHeightForComponent(const_cast<PickerView&>(*this), component);
            height && *height > 0)
            return *height;
    }
    return defaultRowHeight;
}

Size PickerView::rowSizeForComponent(std::int64_t component) const
{
    if (component < 0 || component >= numberOfComponents())
        return {};
    return { widthForComponent(component), rowHeightForComponent(component) };
}

void PickerView::reloadAllComponents()
{
    m_needsReload = true;
    for (auto& wheel : m_wheels)
        wheel.needsViews = true;
    setNeedsLayout();
}

// Takes the wheel's row count at once, unlike reloadAllComponents, which leaves the counting to
// the next question or layout.
void PickerView::reloadComponent(std::int64_t component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    auto& wheel = m_wheels[static_cast<std::size_t>(component)];
    if (auto source = dataSource())
        wheel.rows = std::max<std::int64_t>(source->pickerViewNumberOfRowsInComponent(*this, component), 0);
    if (component >= static_cast<std::int64_t>(m_wheels.size()))
        return;
    auto& current = m_wheels[static_cast<std::size_t>(component)];
    current.selected
        = std::clamp<std::int64_t>(current.selected, 0, std::max<std::int64_t>(current.rows - 1, 0));
    current.shownCentre = current.selected;
    current.needsViews = true;
    setNeedsLayout();
}

std::int64_t PickerView::selectedRowInComponent(std::int64_t component) const
{
    if (component < 0 || component >= numberOfComponents())
        return -1;
    const auto& wheel = m_wheels[static_cast<std::size_t>(component)];
    return wheel.rows > 0 ? wheel.selected : -1;
}

void PickerView::selectRow(std::int64_t row, std::int64_t component, bool animated)
{
    select(row, component, animated, false);
}

void PickerView::userSelectRow(std::int64_t row, std::int64_t component)
{
    select(row, component, true, true);
}

// Shared by program and user selection; byUser only decides whether the delegate hears of the row
// at the end of the turn.
void PickerView::select(std::int64_t row, std::int64_t component, bool animated, bool byUser)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    auto& wheel = m_wheels[static_cast<std::size_t>(component)];
    if (wheel.rows == 0)
        return;
    // A newer selection replaces a turn still under way, so the earlier turn's did-select is
    // dropped with it.
    if (wheel.turn) {
        wheel.turn->cancel();
        wheel.turn.reset();
    }
    // In the animated case shownCentre keeps the old row until the turn ends, so layouts in
    // between still show the rows around it.
    wheel.selected = std::clamp<std::int64_t>(row, 0, wheel.rows - 1);
    if (!animated) {
        wheel.shownCentre = wheel.selected;
        setNeedsLayout();
        return;
    }
    // Held weakly, so a pending turn does not keep the picker alive.
    std::weak_ptr<PickerView> weak = std::static_pointer_cast<PickerView>(sharedView());
    wheel.turn = Dispatch::WorkItem::create([weak, component, byUser] {
        auto picker = weak.lock();
        // A reload during the turn may have removed the component.
        if (!picker || component >= static_cast<std::int64_t>(picker->m_wheels.size()))
            return;
        auto& turned = picker->m_wheels[static_cast<std::size_t>(component)];
        // Cleared before the layout, whose delegate calls may select again and start a turn of
        // their own.
        turned.turn.reset();
        turned.shownCentre = turned.selected;
        picker->setNeedsLayout();
        // Laid out at once, so the rows around the new selection are asked for before the delegate
        // hears of it.
        picker->layoutIfNeeded();
        // A wheel the user turned tells the delegate of the row it came to rest on.
        if (!byUser || component >= picker->numberOfComponents())
            return;
        // The row is read now, not captured at the start, because the layout just done may have
        // moved the selection.
        if (auto current = picker->delegate())
            current->pickerViewDidSelectRow(*picker, picker->selectedRowInComponent(component), component);
    });
    Dispatch::Queue::main()->asyncAfter(
        Dispatch::Clock::now() + Dispatch::Clock::fromSeconds(turnSeconds), wheel.turn);
}

std::shared_ptr<View> PickerView::viewForRow(std::int64_t row, std::int64_t component) const
{
    // Checks the wheels as they stand, without reloading, so looking up a view never questions the
    // data source.
    if (component < 0 || component >= static_cast<std::int64_t>(m_wheels.size()))
        return nullptr;
    const auto& views = m_wheels[static_cast<std::size_t>(component)].views;
    auto found = views.find(row);
    return found == views.end() ? nullptr : found->second;
}

std::int64_t PickerView::rowsAround(std::int64_t component) const
{
    Float height = rowHeightForComponent(component);
    // The space above the middle row: 216 points high with rows of 32 leaves 108 - 16 = 92, and 92
    // / 32 rounds up to 3 rows on either side, the outermost partly cut off.
    Float room = bounds().height() / 2 - height / 2;
    return room > 0 ? static_cast<std::int64_t>(std::ceil(room / height)) : 0;
}

std::vector<std::int64_t> PickerView::visibleRows(std::int64_t component) const
{
    if (component < 0 || component >= numberOfComponents())
        return {};
    const auto& wheel = m_wheels[static_cast<std::size_t>(component)];
    std::vector<std::int64_t> rows;
    std::int64_t around = rowsAround(component);
    // Cut at both ends of the wheel: centre 1 with 3 around and 10 rows gives 0 to 4. Without rows
    // the upper bound is -1 and the list stays empty.
    for (std::int64_t row = std::max<std::int64_t>(wheel.shownCentre - around, 0);
         row <= std::min(wheel.shownCentre + around, wheel.rows - 1); ++row)
        rows.push_back(row);
    return rows;
}

void PickerView::dropViews(Wheel& wheel)
{
    for (auto& [row, view] : wheel.views) {
        if (view)
            view->removeFromSuperview();
    }
    wheel.views.clear();
}

// Brings one wheel's views in line with its visible rows: it removes those out of sight or stale,
// moves those that stay and asks the delegate for the missing ones. A round starts over when an
// answer changed the centre or marked the views stale.
void PickerView::updateWheel(std::int64_t component, Float x)
{
    Float width = widthForComponent(component);
    Float height = rowHeightForComponent(component);
    for (int round = 0; round < maximumRounds; ++round) {
        if (component >= static_cast<std::int64_t>(m_wheels.size()))
            return;
        auto* wheel = &m_wheels[static_cast<std::size_t>(component)];
        std::int64_t centre = wheel->shownCentre;
        auto rows = visibleRows(component);
        std::vector<std::shared_ptr<View>> leaving;
        bool askAll = wheel->needsViews;
        // Cleared before the delegate is asked, so a reload made during a request sets it again
        // and is noticed below.
        wheel->needsViews = false;
        for (auto it = wheel->views.begin(); it != wheel->views.end();) {
            // The binary search relies on visibleRows being ascending.
            if (askAll || !std::binary_search(rows.begin(), rows.end(), it->first)) {
                if (it->second) {
                    it->second->removeFromSuperview();
                    // Kept here after removal so the delegate can reuse them; each is offered for
                    // one row only.
                    leaving.push_back(it->second);
                }
                it = wheel->views.erase(it);
            } else {
                ++it;
            }
        }
        bool moved = false;
        for (auto row : rows) {
            wheel = &m_wheels[static_cast<std::size_t>(component)];
            // The centre row sits in the middle: in bounds 216 high from 0 with rows of 32 it
            // starts at 92, the next at 124.
            Rect frame { x, bounds().midY() - height / 2 + static_cast<Float>(row - centre) * height, width,
                height };
            if (auto found = wheel->views.find(row); found != wheel->views.end()) {
                if (found->second)
                    found->second->setFrame(frame);
                continue;
            }
            std::shared_ptr<View> reusing;
            if (!leaving.empty()) {
                reusing = leaving.back();
                leaving.pop_back();
            }
            std::shared_ptr<View> view;
            if (auto current = delegate()) {
                view = current->pickerViewViewForRow(*this, row, component, reusing);
                if (!view) {
                    if (auto title = current->pickerViewTitleForRow(*this, row, component)) {
                        auto label = Label::create();
                        label->setText(std::move(title));
                        label->setTextAlignment(TextAlignment::center);
                        view = label;
                    }
                }
            }
            if (component >= static_cast<std::int64_t>(m_wheels.size()))
                return;
            // The delegate's answer may have reallocated m_wheels, so the earlier pointer is
            // replaced before use.
            wheel = &m_wheels[static_cast<std::size_t>(component)];
            if (view) {
                view->setFrame(frame);
                addSubview(view);
            }
            // A null view is stored too, so a row without one is not asked for again at every
            // layout.
            wheel->views[row] = view;
            if (wheel->shownCentre != centre || wheel->needsViews) {
                moved = true; // the request selected again: show the rows around the new selection
                break;
            }
        }
        if (!moved)
            return;
    }
}

void PickerView::layoutSubviews()
{
    View::layoutSubviews();
    reloadIfNeeded();
    Float total = 0;
    for (std::int64_t component = 0; component < numberOfComponents(); ++component)
        total += widthForComponent(component) + (component > 0 ? componentSpacing : 0);
    // Centres the wheels as a group: two of 100 points take 205, so in bounds 320 wide from 0 they
    // start at 57.5 and 162.5.
    Float x = bounds().midX() - total / 2;
    for (std::int64_t component = 0; component < numberOfComponents(); ++component) {
        updateWheel(component, x);
        x += widthForComponent(component) + componentSpacing;
    }
}

Size PickerView::sizeThatFits(Size) const
{
    // The offered size is ignored; components without a width from the delegate share the current
    // bounds, so the result depends on these.
    Float total = 0;
    for (std::int64_t component = 0; component < numberOfComponents(); ++component)
        total += widthForComponent(component) + (component > 0 ? componentSpacing : 0);
    return { total, defaultHeight };
}

} // namespace UIKit
