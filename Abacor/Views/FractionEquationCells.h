#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/FractionEquationViewContracts.h"
#include "Abacor/Views/FractionItemView.h"
#include "FractionAbacor/Model/FractionError.h"
#include "FractionAbacor/Model/FractionOperandType.h"
#include "FractionAbacor/Model/FractionOperator.h"
#include "Platform/UIKit/Text/Label.h"
#include "Platform/UIKit/Views/EdgeInsets.h"
#include "Platform/UIKit/Views/View.h"

#include <functional>
#include <memory>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// What the fraction view's three cells share: the kind, the item shown, the flags and the index the
// view sets (stored only; subclasses give them an appearance), a padding around the content, and a
// view that clips its one content view. A new item goes to equationItemDidChange().
// In these cells only initWithCoder fails (it stops the program).
class ABACOR_EXPORT FractionEquationCell : public UIKit::View, public FractionEquationCellType {
public:
    const FractionEquationCellKind& kind() const override { return m_kind; }
    std::shared_ptr<FractionEquationItem> equationItem() const override { return m_equationItem; }
    void setEquationItem(std::shared_ptr<FractionEquationItem> item) override;
    void modifyEquationItem(const std::function<void(std::shared_ptr<FractionEquationItem>&)>& change);
    bool isHighlighted() const override { return m_isHighlighted; }
    void setIsHighlighted(bool highlighted) override { m_isHighlighted = highlighted; }
    bool isSelected() const override { return m_isSelected; }
    void setIsSelected(bool selected) override { m_isSelected = selected; }
    std::optional<std::int64_t> index() const override { return m_index; }
    void setIndex(std::optional<std::int64_t> index) override { m_index = index; }
    bool cursorShouldFillView() const override { return false; }
    // Clears the item (and so the content), the flags and the index.
    void prepareForReuse() override;

    const UIKit::EdgeInsets& padding() const noexcept { return m_padding; }
    // Asks for a layout pass, even for an equal value.
    void setPadding(const UIKit::EdgeInsets& padding);

protected:
    FractionEquationCell(FractionEquationCellKind kind, UIKit::EdgeInsets padding);
    // Subclasses made by their own create() call it once the object is shared, with their content.
    static void setUp(
        const std::shared_ptr<FractionEquationCell>& cell, std::shared_ptr<UIKit::View> content);
    virtual void equationItemDidChange() = 0;

private:
    FractionEquationCellKind m_kind;
    std::shared_ptr<FractionEquationItem> m_equationItem;
    bool m_isHighlighted = false;
    bool m_isSelected = false;
    std::optional<std::int64_t> m_index;
    UIKit::EdgeInsets m_padding;
};

// An error message in a label, 4 points from every edge.
class ABACOR_EXPORT FractionErrorCell : public FractionEquationCell {
public:
    static std::shared_ptr<FractionErrorCell> create(const FractionEquationCellKind& kind);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<FractionErrorCell> initWithCoder(Foundation::KeyedUnarchiver& coder);

    const std::shared_ptr<UIKit::Label>& label() const noexcept { return m_label; }

    // The label's fitting size for `size` plus the padding, rounded up, capped at `size`.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    // The label fills the bounds inside the padding.
    void layoutSubviews() override;

protected:
    explicit FractionErrorCell(const FractionEquationCellKind& kind);
    // The label shows the message.
    virtual void equationItemUpdated(const FractionError& error);
    void equationItemDidChange() override;

private:
    std::shared_ptr<UIKit::Label> m_label;
};

// An operand (or the result) in a FractionItemView, 2 points from every edge. An empty operand shows
// 0, a not-a-number one "Error", an error item "= " and its message.
class ABACOR_EXPORT FractionOperandCell : public FractionEquationCell {
public:
    // What a not-a-number operand shows.
    static constexpr const char* notANumberText = "Error";

    static std::shared_ptr<FractionOperandCell> create(const FractionEquationCellKind& kind);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<FractionOperandCell> initWithCoder(
        Foundation::KeyedUnarchiver& coder);

    const std::shared_ptr<FractionItemView>& fractionView() const noexcept { return m_fractionView; }

    // The item view's fitting size inside the padding, plus the padding.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    // The item view fills the bounds inside the padding.
    void layoutSubviews() override;

protected:
    explicit FractionOperandCell(const FractionEquationCellKind& kind);
    virtual void equationItemUpdated(const FractionOperandType& operand);
    void equationItemDidChange() override;

private:
    std::shared_ptr<FractionItemView> m_fractionView;
};

// An operator sign in a label, raised above the cell's middle (5 points on a pad, 3 elsewhere), 2
// points from every edge. The cursor fills the cell.
class ABACOR_EXPORT FractionOperatorCell : public FractionEquationCell {
public:
    static std::shared_ptr<FractionOperatorCell> create(const FractionEquationCellKind& kind);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<FractionOperatorCell> initWithCoder(
        Foundation::KeyedUnarchiver& coder);

    const std::shared_ptr<UIKit::Label>& operatorLabel() const noexcept { return m_operatorLabel; }
    bool cursorShouldFillView() const override { return true; }

    // The label's fitting size for `size` plus the padding, rounded up, not capped.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    void layoutSubviews() override;

protected:
    explicit FractionOperatorCell(const FractionEquationCellKind& kind);
    // The operator's debug text ("FractionOperator: ÷"); host cells show their own.
    virtual void equationItemUpdated(const FractionOperator& fractionOperator);
    void equationItemDidChange() override;

private:
    std::shared_ptr<UIKit::Label> m_operatorLabel;
};

} // namespace Abacor
