#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationViewBase.h"
#include "Abacor/Views/VerticalEquationViewScalingHelper.h"
#include "Platform/Combine/Never.h"
#include "Platform/Combine/PassthroughSubject.h"
#include "Platform/UIKit/Views/ContentSizeCategory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The vertical equation view: the cells of the equation wrapped into rows as wide as the view,
// breaking preferably after a +, -, × or ÷ sign. Rows are right-aligned and stacked from the bottom,
// so the latest input is at the bottom right; while no cursor position is selected, the view keeps
// its bottom in sight. Its scroll view is pinned flush to it by constraints (the view itself is
// framed by its host). Fonts follow the user's text size through the scaling helper's table. Cells,
// taps and the long press are those of EquationViewBase; each scroll movement publishes the vertical
// offset. Rows are rebuilt only when the first cell's height, the width or the cell count changed,
// or after a reload or a size change. Main thread only. Built only in code.
// Beyond EquationViewBase's stops, only initWithCoder fails (it stops the program).
class ABACOR_EXPORT VerticalEquationView : public EquationViewBase, public UIKit::ScrollViewDelegate {
public:
    using ScrollOffsetSubject = Combine::PassthroughSubject<double, Combine::Never>;

    // What the adaptive font depends on: the device, its share of the screen, the screen's diagonal
    // in tenths of an inch and the user's text-size category.
    struct FontFacts {
        bool isPhone = true;
        bool isFullScreen = true;
        std::int64_t screenDiagonal = 0;
        UIKit::ContentSizeCategory category = UIKit::ContentSizeCategory::large();
    };

    // `isStandardMode` lifts the cap on the text-size category.
    static std::shared_ptr<VerticalEquationView> create(
        EquationViewCellClass defaultCellClass, bool isStandardMode);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<VerticalEquationView> initWithCoder(
        Foundation::KeyedUnarchiver& coder);

    // Detaches every cell, forgets the last row layout, then attaches, sizes and places the cells and
    // lays out the cursor, within a return scope of the scroll view: a cell that comes back has no
    // traits or tint to compare.
    void reloadData() override;

    const VerticalEquationViewScalingHelper& verticalEquationViewScalingHelper() const noexcept
    {
        return m_scalingHelper;
    }
    bool isStandardMode() const noexcept { return m_isStandardMode; }
    // The bounds size of the last layout pass that measured the cells.
    CoreGraphics::Size previousSize() const noexcept { return m_previousSize; }
    // What the last row layout was made for (0 after a reload or a size change).
    double cachedContainerWidth() const noexcept { return m_cachedContainerWidth; }
    double cachedCellHeight() const noexcept { return m_cachedCellHeight; }
    std::int64_t lastPositionedCellCount() const noexcept { return m_lastPositionedCellCount; }
    // Receives the vertical content offset at every scroll movement; never fails.
    const std::shared_ptr<ScrollOffsetSubject>& scrollViewDidScroll() const noexcept
    {
        return m_scrollViewDidScroll;
    }
    void setScrollViewDidScroll(std::shared_ptr<ScrollOffsetSubject> subject);

    // The system font of the table's size for this device and the view's text-size category.
    std::shared_ptr<UIKit::Font> adaptiveFont() const;
    // The size for those facts: the base size by device (44 on a tablet at full screen, else 36 above
    // a 4.7-inch diagonal, else 30), the category capped at extra-extra-large unless the diagonal
    // passes 6.4 inches or in standard mode (accessibility sizes count as the largest one allowed),
    // the Large entry for a category without one.
    static double adaptiveFontSize(
        const VerticalEquationViewScalingHelper& helper, const FontFacts& facts, bool isStandardMode);
    // The device facts (the framework's own) and the view's traits of now.
    FontFacts currentFontFacts() const;

    void layoutSubviews() override;
    // Sends the vertical content offset to the subject.
    void scrollViewDidScroll(UIKit::ScrollView& scrollView) override;

protected:
    VerticalEquationView(EquationViewCellClass defaultCellClass, bool isStandardMode);
    std::shared_ptr<UIKit::Font> fontForNewCell() const override { return adaptiveFont(); }

private:
    // A row holds the visible cells from `first` up to before `end` (rows break between items).
    struct Row {
        std::size_t first = 0;
        std::size_t end = 0;
    };

    void resetRowLayout();
    void sizeCells();
    void positionCells();
    // Into m_rows, the equation's last row first; the cells' widths into m_cellWidths.
    void buildRows(double containerWidth);
    void placeRows(double rowHeight, double containerWidth);
    void scrollToBottomUnlessSelected();
    void layoutCursor();

    VerticalEquationViewScalingHelper m_scalingHelper;
    CoreGraphics::Size m_previousSize;
    double m_cachedContainerWidth = 0;
    double m_cachedCellHeight = 0;
    std::int64_t m_lastPositionedCellCount = 0;
    bool m_isStandardMode;
    std::shared_ptr<ScrollOffsetSubject> m_scrollViewDidScroll;
    // The last row layout, kept so that the next one allocates nothing.
    std::vector<Row> m_rows;
    std::vector<double> m_cellWidths;
};

} // namespace Abacor
