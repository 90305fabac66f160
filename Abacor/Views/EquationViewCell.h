#pragma once

#include "Abacor/AbacorExport.h"
#include "Abacor/Views/EquationViewContracts.h"

#include <functional>
#include <optional>
#include <string>

namespace Foundation {
class KeyedUnarchiver;
}

namespace Abacor {

// The cell the host's cells derive from, one subclass per kind of item: a view that clips its
// content and shows the item's equation text in its only subview, a label centred in the cell at
// its best-fitting size. The font chosen by the view is kept for subclasses; the base does not
// apply it. Defaults subclasses replace: the cursor never fills the cell, no selectable positions,
// offset 0 for any tap and the zero point for any offset. Built only in code.
// Only initWithCoder fails (it stops the program).
class ABACOR_EXPORT EquationViewCell : public UIKit::View, public EquationViewCellType {
public:
    static std::shared_ptr<EquationViewCell> create(
        QVCalculatorOperatorType operatorType, std::shared_ptr<UIKit::Font> labelFont);
    // Stops: "init(coder:) has not been implemented".
    [[noreturn]] static std::shared_ptr<EquationViewCell> initWithCoder(Foundation::KeyedUnarchiver& coder);

    QVCalculatorOperatorType operatorType() const override { return m_operatorType; }
    const std::shared_ptr<UIKit::Font>& labelFont() const noexcept { return m_labelFont; }
    std::shared_ptr<EquationItem> equationItem() const override { return m_equationItem; }
    // Calls equationItemUpdated(), as does modifyEquationItem.
    void setEquationItem(std::shared_ptr<EquationItem> item) override;
    void modifyEquationItem(const std::function<void(std::shared_ptr<EquationItem>&)>& change);
    // Only stored; subclasses give it an appearance.
    bool isHighlighted() const override { return m_isHighlighted; }
    void setIsHighlighted(bool highlighted) override { m_isHighlighted = highlighted; }
    std::optional<std::int64_t> index() const override { return m_index; }
    void setIndex(std::optional<std::int64_t> index) override { m_index = index; }
    bool cursorShouldFillView() const override { return false; }
    std::int64_t selectableIndices() const override { return 0; }
    std::int64_t cursorIndex(CoreGraphics::Point point) const override;
    CoreGraphics::Point cursorOrigin(std::int64_t offset) const override;
    // Clears the item (and so the label), the highlight and the index.
    void prepareForReuse() override;
    const std::shared_ptr<UIKit::Label>& label() const override { return m_label; }

    // The label's best-fitting size for `size`, capped at it.
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    // The label at its best-fitting size for the bounds (capped at them), centred.
    void layoutSubviews() override;
    // Asks for a layout pass unless the last one read what the layout reads now: the label's plain
    // text, font and fitting settings (an attributed text always asks; a change of the bounds' size
    // asks by itself). A cell that comes back to its container within a return scope is not marked
    // for layout, so the equation views call it once a reload has set every cell's item and font. A
    // subclass whose layout reads more than the label marks itself when that changes.
    void setNeedsLayoutIfContentChanged();

protected:
    EquationViewCell(QVCalculatorOperatorType operatorType, std::shared_ptr<UIKit::Font> labelFont);
    // Subclasses made by their own create() call it once the object is shared.
    static void setUp(const std::shared_ptr<EquationViewCell>& cell);
    // The label shows the item's equation text, or nothing without an item. Subclasses style the item.
    virtual void equationItemUpdated();

private:
    // The label's settings a layout reads.
    struct LabelSettings {
        double pointSize = 0;
        UIKit::Font::Weight weight = UIKit::Font::Weight::regular;
        std::optional<UIKit::Font::TextStyle> textStyle;
        int numberOfLines = 0;
        UIKit::LineBreakMode lineBreakMode = UIKit::LineBreakMode::byTruncatingTail;
        bool adjustsFontSizeToFitWidth = false;
        double minimumScaleFactor = 0;
        bool adjustsFontForContentSizeCategory = false;
        bool operator==(const LabelSettings&) const = default;
    };
    LabelSettings labelSettings() const;

    QVCalculatorOperatorType m_operatorType;
    std::shared_ptr<UIKit::Font> m_labelFont;
    std::shared_ptr<EquationItem> m_equationItem;
    std::shared_ptr<UIKit::Label> m_label;
    bool m_isHighlighted = false;
    std::optional<std::int64_t> m_index;
    // What the last layout pass read (`m_laidOut` false: none yet, or an attributed text). The
    // string keeps its storage, so recording a text seldom allocates.
    std::string m_laidOutText;
    bool m_laidOutHasText = false;
    LabelSettings m_laidOutSettings;
    bool m_laidOut = false;
};

} // namespace Abacor
