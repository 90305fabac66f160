#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationViewBase.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

#include <memory>
#include <optional>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The one-line equation view: one horizontally scrolling row of cells, a cell per item and the extra
// cells of a closed equation. Short content sits flush right, long content scrolls. The blinking
// cursor stands where the host's selectedIndex says; cells, taps and the long press are those of
// EquationViewBase. The host calls reloadData() after every key press; a layout pass measures the
// cells again only when the view's height changed. Main thread only. Built only in code.
// Beyond EquationViewBase's stops, only initWithCoder fails (it stops the program).
class ABACOR_EXPORT EquationView : public EquationViewBase {
public:
    // `defaultCellClass` makes the cells of types without a registration; `resizeLabelIfNeeded`
    // allows labels to shrink (on phones and in split screen).
    static std::shared_ptr<EquationView> create(
        EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<EquationView> initWithCoder(Foundation::KeyedUnarchiver& coder);

    // Every cell leaves the scroll view and the data source's cells are attached again, within a
    // return scope of the scroll view: a cell that comes back has no traits or tint to compare.
    void reloadData() override;
    // Scrolls so that the end of the content meets the right edge.
    void scrollToLastInput(bool animated);

    bool resizeLabelIfNeeded() const noexcept { return m_resizeLabelIfNeeded; }
    // The font size applied to the labels on the last reload (0 without a data source): that of the
    // last pooled label in pool order too wide for the view (the view's width less than the label's
    // width and twice the view's x origin), or the adaptive size when none is. A pooled cell is
    // measured as it entered the pool: its label's width is read then (nothing lays a pooled cell
    // out), so a label resized while its cell is pooled keeps the width it had.
    std::optional<double> smallestFontSize() const noexcept { return m_smallestFontSize; }
    // Only left and right are used. A different value also becomes the scroll indicators' insets and
    // asks for a layout pass; an equal one changes nothing.
    const UIKit::EdgeInsets& contentInset() const noexcept { return m_contentInset; }
    void setContentInset(const UIKit::EdgeInsets& inset);
    // The bounds height of the last layout pass that measured the cells.
    double previousHeight() const noexcept { return m_previousHeight; }

    // The system font of the size for the device, its orientation and its share of the screen.
    static std::shared_ptr<UIKit::Font> adaptiveFont();

    void layoutSubviews() override;

protected:
    EquationView(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded);
    std::shared_ptr<UIKit::Font> fontForNewCell() const override { return adaptiveFont(); }
    // The label may shrink where allowed, and takes the reload's common font size.
    void willAttach(EquationViewCellType& cell) override;

private:
    bool shrinkingLabelsAllowed() const;
    double measureSmallestFontSize();
    void sizeCells();
    void positionCells();
    void applyContentInset();
    void layoutCursor();

    double m_previousHeight = 0;
    bool m_resizeLabelIfNeeded;
    std::optional<double> m_smallestFontSize;
    UIKit::EdgeInsets m_contentInset;
    // What the reload in progress gives each label (read once per reload).
    bool m_labelsShrink = false;
    std::shared_ptr<UIKit::Font> m_labelFont;
};

// The label's font size lowered a point at a time until its text fits the label's width, or until
// the size reaches the label's minimumScaleFactor of the font's size (never below 1 point); the
// size where that stopped (UILabel.adjustedFontSize).
ABACOR_EXPORT double adjustedFontSize(const UIKit::Label& label);

} // namespace Abacor
