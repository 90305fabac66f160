#pragma once

#include "Platform/Dispatch/Queue.h"
#include "Platform/UIKit/Views/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIKit {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual std::int64_t numberOfComponentsInPickerView(PickerView&) = 0;
    virtual std::int64_t pickerViewNumberOfRowsInComponent(PickerView&, std::int64_t component) = 0;

protected:
    PickerViewDataSource() = default;
};

// Optional questions answer nothing (std::nullopt, nullptr) where the delegate does not implement
// them; the picker then does as the platform does without them.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // Not implemented: the components share the width equally.
    virtual std::optional<CoreGraphics::Float> pickerViewWidthForComponent(
        PickerView&, std::int64_t /*component*/)
    {
        return std::nullopt;
    }
    // Not implemented: 32 points.
    virtual std::optional<CoreGraphics::Float> pickerViewRowHeightForComponent(
        PickerView&, std::int64_t /*component*/)
    {
        return std::nullopt;
    }
    // The view of a row that comes into sight; `reusing` is a view that left it (or null).
    virtual std::shared_ptr<View> pickerViewViewForRow(PickerView&, std::int64_t /*row*/,
        std::int64_t /*component*/, const std::shared_ptr<View>& /*reusing*/)
    {
        return nullptr;
    }
    // Asked when there is no view for the row: the text of a plain label.
    virtual std::optional<std::string> pickerViewTitleForRow(
        PickerView&, std::int64_t /*row*/, std::int64_t /*component*/)
    {
        return std::nullopt;
    }
    // A wheel the user turned came to rest on the row.
    virtual void pickerViewDidSelectRow(PickerView&, std::int64_t /*row*/, std::int64_t /*component*/) { }

protected:
    PickerViewDelegate() = default;
};

// Spinning wheels (components) of rows, as the platform's picker view. Counts are taken from the
// data source at a reload (the first question or layout takes them) and kept until the next. Each
// wheel shows its selected row in the middle and the rows that fit above and below it; the views of
// rows that come into sight are asked of the delegate in the layout pass after a change (reloads
// ask again for every shown row). Selecting a row by program never tells the delegate; animated, the
// selection reads the new row at once and the wheel turns there over 0.3 s on the main loop's
// clock, asking for the rows it brings into sight at the end. userSelectRow is a wheel the user
// turned to a row: the same animated turn, then the delegate's did-select. Main thread only.
class PickerView : public View {
public:
    static constexpr double turnSeconds = 0.3;
    static constexpr CoreGraphics::Float defaultRowHeight = 32;
    static constexpr CoreGraphics::Float defaultHeight = 216;
    static constexpr CoreGraphics::Float componentSpacing = 5;

    static std::shared_ptr<PickerView> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    std::shared_ptr<PickerViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // Held weakly; the next question or layout reloads.
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return m_delegate.lock(); }
    // Held weakly; the next layout asks for every shown row again.
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    std::int64_t numberOfComponents() const;
    // 0 for a component the picker does not have.
    std::int64_t numberOfRowsInComponent(std::int64_t component) const;
    CoreGraphics::Size rowSizeForComponent(std::int64_t component) const;

    // Takes the counts again and asks for every shown row at the next layout; selections are kept
    // within the new counts.
    void reloadAllComponents();
    void reloadComponent(std::int64_t component);

    // -1 for a component without rows (or one the picker does not have).
    std::int64_t selectedRowInComponent(std::int64_t component) const;
    // The row is clamped to the component's rows; a component the picker does not have is ignored.
    void selectRow(std::int64_t row, std::int64_t component, bool animated);
    // As the user's spin coming to rest on the row.
    void userSelectRow(std::int64_t row, std::int64_t component);

    // The shown view of a row; none when it is out of sight or was not asked for yet.
    std::shared_ptr<View> viewForRow(std::int64_t row, std::int64_t component) const;
    // The rows a wheel shows around its selected one, ascending.
    std::vector<std::int64_t> visibleRows(std::int64_t component) const;

    void layoutSubviews() override;
    // The components' widths side by side, 216 points high.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;

protected:
    explicit PickerView(CoreGraphics::Rect frame);

private:
    struct Wheel {
        std::int64_t rows = 0;
        std::int64_t selected = 0;
        // Where the wheel shows its rows from: the selected row, or the row it turns from.
        std::int64_t shownCentre = 0;
        std::map<std::int64_t, std::shared_ptr<View>> views;
        bool needsViews = true;
        std::shared_ptr<Dispatch::WorkItem> turn;
    };
    void reloadIfNeeded() const;
    void select(std::int64_t row, std::int64_t component, bool animated, bool byUser);
    CoreGraphics::Float widthForComponent(std::int64_t component) const;
    CoreGraphics::Float rowHeightForComponent(std::int64_t component) const;
    std::int64_t rowsAround(std::int64_t component) const;
    void updateWheel(std::int64_t component, CoreGraphics::Float x);
    void dropViews(Wheel& wheel);

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    mutable bool m_needsReload = true;
    mutable std::vector<Wheel> m_wheels;
};

} // namespace UIKit
