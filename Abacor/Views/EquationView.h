#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationCursorView.h"
#include "Abacor/Views/EquationViewContracts.h"
#include "Platform/UIKit/EdgeInsets.h"
#include "Platform/UIKit/ScrollView.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The one-line equation view: one horizontally scrolling row of cells, a cell per item and the extra
// cells of a closed equation. Short content sits flush right, long content scrolls. The blinking
// cursor stands where the host's selectedIndex says; a tap on a cell becomes an AbacorIndex for the
// delegate; a long press goes to the delegate and is posted as "EquationViewLongPress". The host
// calls reloadData() after every key press: cells are pooled by item type and reused, never
// discarded, and a layout pass measures the cells again only when the view's height changed. Main
// thread only. Built only in code.
class ABACOR_EXPORT EquationView : public UIKit::View, public EquationViewType {
public:
    static constexpr std::string_view equationViewLongPressNotificationName = "EquationViewLongPress";

    // `defaultCellClass` makes the cells of types without a registration; `resizeLabelIfNeeded`
    // allows labels to shrink (on phones and in split screen).
    static std::shared_ptr<EquationView> create(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<EquationView> initWithCoder(Foundation::KeyedUnarchiver& coder);

    // The first registration for a type wins; later ones are ignored.
    void registerClass(EquationViewCellClass cellClass, QVCalculatorOperatorType type);
    std::shared_ptr<EquationViewCellType> dequeCell(QVCalculatorOperatorType type) override;
    // Builds every cell again from the data source.
    void reloadData();
    // The shown cell at a position of visibleCells; stops outside them.
    std::shared_ptr<EquationViewCellType> cell(std::int64_t index) const;
    // Scrolls so that the end of the content meets the right edge.
    void scrollToLastInput(bool animated);

    const std::shared_ptr<UIKit::ScrollView>& scrollView() const noexcept { return m_scrollView; }
    bool resizeLabelIfNeeded() const noexcept { return m_resizeLabelIfNeeded; }
    // The font size applied to the labels on the last reload (0 without a data source).
    std::optional<double> smallestFontSize() const noexcept { return m_smallestFontSize; }
    const std::shared_ptr<EquationCursorView>& cursorView() const noexcept { return m_cursorView; }
    // The cursor's size when it does not fill a cell (zero, so invisible, until the host sets it).
    CoreGraphics::Size cursorViewDefaultSize() const noexcept { return m_cursorViewDefaultSize; }
    void setCursorViewDefaultSize(CoreGraphics::Size size) { m_cursorViewDefaultSize = size; }
    std::shared_ptr<EquationViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<EquationViewDelegate> delegate) { m_delegate = std::move(delegate); }
    bool enableCursor() const noexcept { return m_enableCursor; }
    // The cursor is hidden without a data source, for a finished equation, or when not enabled.
    void setEnableCursor(bool enable);
    const std::optional<AbacorIndex>& selectedIndex() const noexcept { return m_selectedIndex; }
    // The same hiding rule, then a layout pass is asked for.
    void setSelectedIndex(std::optional<AbacorIndex> index);
    // Only left and right are used. A different value also becomes the scroll indicators' insets and
    // asks for a layout pass; an equal one changes nothing.
    const UIKit::EdgeInsets& contentInset() const noexcept { return m_contentInset; }
    void setContentInset(const UIKit::EdgeInsets& inset);
    const std::vector<std::shared_ptr<EquationViewCellType>>& visibleCells() const noexcept { return m_visibleCells; }
    // The detached cells, in the order they were pooled.
    const std::deque<std::shared_ptr<EquationViewCellType>>& reusableCells() const noexcept { return m_reusableCells; }
    const std::shared_ptr<EquationViewDataSourceType>& dataSource() const noexcept { return m_dataSource; }
    // Reloads.
    void setDataSource(std::shared_ptr<EquationViewDataSourceType> dataSource);
    void modifyDataSource(const std::function<void(std::shared_ptr<EquationViewDataSourceType>&)>& change);
    // The bounds height of the last layout pass that measured the cells.
    double previousHeight() const noexcept { return m_previousHeight; }

    // The system font of the size for the device, its orientation and its share of the screen.
    static std::shared_ptr<UIKit::Font> adaptiveFont();

    void layoutSubviews() override;

    // The recognizers' actions.
    void didSelectCell(UIKit::GestureRecognizer& recognizer);
    void didLongPressEquationView(UIKit::GestureRecognizer& recognizer);

protected:
    EquationView(EquationViewCellClass defaultCellClass, bool resizeLabelIfNeeded);
    static void setUp(const std::shared_ptr<EquationView>& view);

private:
    bool shrinkingLabelsAllowed() const;
    void applyCursorHiding();
    double measureSmallestFontSize() const;
    void attachCells();
    void sizeCells();
    void positionCells();
    void applyContentInset();
    void layoutCursor();
    std::weak_ptr<EquationView> weakSelf() const;

    std::map<QVCalculatorOperatorType, EquationViewCellClass> m_registeredCellClasses;
    EquationViewCellClass m_defaultCellClass;
    // A deque: cells are taken from near its front, so each take moves only the cells before it.
    std::deque<std::shared_ptr<EquationViewCellType>> m_reusableCells;
    double m_previousHeight = 0;
    std::shared_ptr<UIKit::ScrollView> m_scrollView;
    bool m_resizeLabelIfNeeded;
    std::optional<double> m_smallestFontSize;
    std::shared_ptr<EquationCursorView> m_cursorView;
    CoreGraphics::Size m_cursorViewDefaultSize;
    std::weak_ptr<EquationViewDelegate> m_delegate;
    bool m_enableCursor = true;
    std::optional<AbacorIndex> m_selectedIndex;
    UIKit::EdgeInsets m_contentInset;
    std::vector<std::shared_ptr<EquationViewCellType>> m_visibleCells;
    std::shared_ptr<EquationViewDataSourceType> m_dataSource;
    std::shared_ptr<UIKit::LongPressGestureRecognizer> m_longPressRecognizer;
    // Every cell the view made; each stays visible or pooled.
    std::unordered_set<const EquationViewCellType*> m_madeCells;
};

// The label's font size lowered a point at a time until its text fits the label's width, or until
// the size reaches the label's minimumScaleFactor of the font's size (never below 1 point); the
// size where that stopped (UILabel.adjustedFontSize).
ABACOR_EXPORT double adjustedFontSize(const UIKit::Label& label);

} // namespace Abacor
