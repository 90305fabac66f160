#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationCursorView.h"
#include "Abacor/Views/FractionEquationViewContracts.h"
#include "FractionAbacor/Equation/Composer/FractionEquationComposerIndex.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Scrolling/ScrollView.h"
#include "Platform/UIKit/Views/EdgeInsets.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// A fraction equation as a row of cells in a scroll view, with accessory views that mark findings on
// single cells. On a single line every cell stands on one bottom line; in the two-row result layout a
// finished equation shows its items half height on an upper row and the result full height below,
// both right-aligned (an error cell takes the result's place when there is no result cell; without
// either the cells stand on a single line). Content stays at the bottom right and is scrolled there
// by every layout pass; a one-point cursor blinks after the last cell (after the result). The host
// supplies the data source and delegate, calls reloadData() after every change and handles touches
// itself (the HighlightRecognizer helps); the view only stores the host's selectedIndex. Cells and
// accessory views are pooled by kind and reused. Main thread only. Built only in code.
class ABACOR_EXPORT FractionEquationView : public UIKit::View, public FractionEquationViewType {
public:
    struct Configuration {
        Configuration(FractionEquationCellClass defaultCellClass, bool singleLine)
            : singleLine(singleLine)
            , defaultCellClass(std::move(defaultCellClass))
        { }
        bool singleLine;
        // For kinds without a registration.
        FractionEquationCellClass defaultCellClass;
    };

    // Began as a touch goes down, changed while it moves inside the view it is attached to (cancelled
    // once it leaves, or without a view), ended as it lifts, cancelled with the touch. It recognises
    // together with every other recognizer. The host uses it to highlight what is being touched.
    class ABACOR_EXPORT HighlightRecognizer final : public UIKit::GestureRecognizer,
                                                    public UIKit::GestureRecognizerDelegate {
    public:
        static std::shared_ptr<HighlightRecognizer> create(Action action = nullptr);

        void touchesBegan(const std::vector<UIKit::Touch>& touches) override;
        void touchesMoved(const std::vector<UIKit::Touch>& touches) override;
        void touchesEnded(const std::vector<UIKit::Touch>& touches) override;
        void touchesCancelled(const std::vector<UIKit::Touch>& touches) override;
        void reset() override;
        bool gestureRecognizerShouldRecognizeSimultaneously(
            UIKit::GestureRecognizer&, UIKit::GestureRecognizer&) override
        {
            return true;
        }

    private:
        HighlightRecognizer() = default;
    };

    static std::shared_ptr<FractionEquationView> create(Configuration configuration);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<FractionEquationView> initWithCoder(
        Foundation::KeyedUnarchiver& coder);

    // The first registration for a key wins; later ones are ignored.
    void registerClass(FractionEquationCellClass cellClass, const FractionEquationCellKind& kind);
    void registerClass(FractionEquationAccessoryClass accessoryClass, FractionEquationAccessoryKind kind);
    std::shared_ptr<FractionEquationCellType> dequeCell(const FractionEquationCellKind& kind) override;
    // Stops with "No accessory views registered" when the pool is empty and no class is registered.
    std::shared_ptr<FractionEquationAccessoryType> dequeAccessoryView(
        FractionEquationAccessoryKind kind) override;

    // Builds the cells and the accessory views again, then asks for a layout pass.
    void reloadData();
    // Builds and lays out the accessory views again at once; the cells stay.
    void reloadAccessoryViews();
    // The shown cell at a position of visibleCells; stops outside them.
    std::shared_ptr<FractionEquationCellType> cell(std::int64_t index) const;
    // The first shown accessory view of that item; null when there is none.
    std::shared_ptr<FractionEquationAccessoryType> accessoryView(std::int64_t index) const;

    CoreGraphics::Point contentOffset() const noexcept { return m_scrollView->contentOffset(); }
    void setContentOffset(CoreGraphics::Point offset) { setContentOffset(offset, false); }
    void setContentOffset(CoreGraphics::Point offset, bool animated)
    {
        m_scrollView->setContentOffset(offset, animated);
    }
    // The cursor's colour.
    void updateCursorUI(std::shared_ptr<UIKit::Color> color);

    const std::shared_ptr<UIKit::ScrollView>& scrollView() const noexcept { return m_scrollView; }
    const Configuration& configuration() const noexcept { return m_configuration; }
    const std::shared_ptr<EquationCursorView>& cursorView() const noexcept { return m_cursorView; }
    std::shared_ptr<FractionEquationViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<FractionEquationViewDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }
    // Stored only.
    bool enableCursor() const noexcept { return m_enableCursor; }
    void setEnableCursor(bool enable) noexcept { m_enableCursor = enable; }
    // Stored; setting it asks for a layout pass.
    const std::optional<FractionEquationComposerIndex>& selectedIndex() const noexcept
    {
        return m_selectedIndex;
    }
    void setSelectedIndex(std::optional<FractionEquationComposerIndex> index);
    // Insets of the scroll view's content. A different value asks for a layout pass.
    const UIKit::EdgeInsets& contentInset() const noexcept { return m_contentInset; }
    void setContentInset(const UIKit::EdgeInsets& inset);
    // The space between the content's edges and the cells. A different value asks for a layout pass.
    const UIKit::EdgeInsets& contentPadding() const noexcept { return m_contentPadding; }
    void setContentPadding(const UIKit::EdgeInsets& padding);
    const std::vector<std::shared_ptr<FractionEquationCellType>>& visibleCells() const noexcept
    {
        return m_visibleCells;
    }
    const std::vector<std::shared_ptr<FractionEquationAccessoryType>>& visibleAccessoryViews() const noexcept
    {
        return m_visibleAccessoryViews;
    }
    const std::deque<std::shared_ptr<FractionEquationCellType>>& reusableCells() const noexcept
    {
        return m_reusableCells;
    }
    const std::deque<std::shared_ptr<FractionEquationAccessoryType>>& reusableAccessoryViews() const noexcept
    {
        return m_reusableAccessoryViews;
    }
    const std::shared_ptr<FractionEquationViewDataSourceType>& dataSource() const noexcept
    {
        return m_dataSource;
    }
    // Reloads.
    void setDataSource(std::shared_ptr<FractionEquationViewDataSourceType> dataSource);
    void modifyDataSource(
        const std::function<void(std::shared_ptr<FractionEquationViewDataSourceType>&)>& change);

    // Single line: the offered size. Two rows: the offered width and the height of the cells broken
    // into lines narrower than the view (the cells are placed for the measurement).
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    void layoutSubviews() override;

protected:
    explicit FractionEquationView(Configuration configuration);
    static void setUp(const std::shared_ptr<FractionEquationView>& view);

private:
    void attachCells();
    void attachAccessoryViews();
    void sizeCells(CoreGraphics::Size offered) const;
    void layoutSingleLine();
    void layoutTwoRows();
    void placeCursor(FractionEquationCellType& after);
    void layoutAccessoryViews();
    void applyContentInset();
    // The shown cell of an item; null when the item has none.
    FractionEquationCellType* shownCell(std::int64_t itemIndex) const;
    double tallestCellHeight() const;

    std::unordered_map<FractionEquationCellKind, FractionEquationCellClass> m_registeredCellClasses;
    std::unordered_map<FractionEquationAccessoryKind, FractionEquationAccessoryClass>
        m_registeredAccessoryClasses;
    std::deque<std::shared_ptr<FractionEquationCellType>> m_reusableCells;
    std::deque<std::shared_ptr<FractionEquationAccessoryType>> m_reusableAccessoryViews;
    std::shared_ptr<UIKit::ScrollView> m_scrollView;
    Configuration m_configuration;
    std::shared_ptr<EquationCursorView> m_cursorView;
    std::weak_ptr<FractionEquationViewDelegate> m_delegate;
    bool m_enableCursor = false;
    std::optional<FractionEquationComposerIndex> m_selectedIndex;
    UIKit::EdgeInsets m_contentInset;
    UIKit::EdgeInsets m_contentPadding;
    std::vector<std::shared_ptr<FractionEquationCellType>> m_visibleCells;
    std::vector<std::shared_ptr<FractionEquationAccessoryType>> m_visibleAccessoryViews;
    std::shared_ptr<FractionEquationViewDataSourceType> m_dataSource;
};

} // namespace Abacor
