/*
 * Shows one equation item as a label centred in a clipping view. Setting or modifying the item
 * rewrites the label's text, and a layout pass fits the label and records the text and settings it
 * was fitted with. After a reload that record is compared with the label's present state, so a
 * reused cell whose content is the same need not be laid out again.
 */
#include "Abacor/Views/EquationViewCell.h"

#include "Abacor/Shared/FrameLayout.h"
#include "Abacor/Views/EquationViewCellPool.h"
#include "Platform/UIKit/Views/ViewCoding.h"

#include <algorithm>

namespace Abacor {

std::shared_ptr<EquationViewCell> EquationViewCell::create(
    QVCalculatorOperatorType operatorType, std::shared_ptr<UIKit::Font> labelFont)
{
    auto cell = std::shared_ptr<EquationViewCell>(new EquationViewCell(operatorType, std::move(labelFont)));
    setUp(cell);
    return cell;
}

std::shared_ptr<EquationViewCell> EquationViewCell::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

EquationViewCell::EquationViewCell(
    QVCalculatorOperatorType operatorType, std::shared_ptr<UIKit::Font> labelFont)
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_operatorType(operatorType)
    , m_labelFont(std::move(labelFont))
    , m_label(UIKit::Label::create())
{
    setClipsToBounds(true);
}

void EquationViewCell::setUp(const std::shared_ptr<EquationViewCell>& cell)
{
    cell->addSubview(cell->m_label);
}

void EquationViewCell::setEquationItem(std::shared_ptr<EquationItem> item)
{
    m_equationItem = std::move(item);
    equationItemUpdated();
}

// The label gets its text in equationItemUpdated, so an item edited in place has to be changed
// through here for the new text to appear.
void EquationViewCell::modifyEquationItem(const std::function<void(std::shared_ptr<EquationItem>&)>& change)
{
    change(m_equationItem);
    equationItemUpdated();
}

void EquationViewCell::equationItemUpdated()
{
    if (m_equationItem)
        m_label->setText(m_equationItem->equationDisplayText());
    else
        m_label->setText(std::nullopt);
}

// These are the label properties, besides the text, whose change calls for a new layout. One left
// out of this list would not be noticed by setNeedsLayoutIfContentChanged.
EquationViewCell::LabelSettings EquationViewCell::labelSettings() const
{
    const auto& font = m_label->font();
    return { font->pointSize(), font->weight(), font->textStyle(), m_label->numberOfLines(),
        m_label->lineBreakMode(), m_label->adjustsFontSizeToFitWidth(), m_label->minimumScaleFactor(),
        m_label->adjustsFontForContentSizeCategory() };
}

void EquationViewCell::setNeedsLayoutIfContentChanged()
{
    if (needsLayout())
        return;
    const auto& text = m_label->plainText();
    // Attributed text is not recorded, so a label that has it is marked each time. Whether there
    // is text is compared separately because the record stores missing text as an empty string.
    if (!m_laidOut || m_label->hasAttributedText() || text.has_value() != m_laidOutHasText
        || (text && *text != m_laidOutText) || labelSettings() != m_laidOutSettings)
        setNeedsLayout();
}

// A tap anywhere in a plain cell selects offset 0; together with the zero cursorOrigin this puts
// the cursor at the cell's left edge.
std::int64_t EquationViewCell::cursorIndex(CoreGraphics::Point) const
{
    return 0;
}

CoreGraphics::Point EquationViewCell::cursorOrigin(std::int64_t) const
{
    return CoreGraphics::Point::zero();
}

void EquationViewCell::prepareForReuse()
{
    // Dropping the item also clears the label's text. The label's font is kept until something
    // sets another.
    setEquationItem(nullptr);
    setIsHighlighted(false);
    setIndex(std::nullopt);
}

CoreGraphics::Size EquationViewCell::sizeThatFits(CoreGraphics::Size size) const
{
    CoreGraphics::Size fitting = m_label->sizeThatFits(size);
    // The label's wish is capped to the space offered: 70 by 69 within 50 by 60 gives 50 by 60.
    return { std::min(fitting.width, size.width), std::min(fitting.height, size.height) };
}

void EquationViewCell::layoutSubviews()
{
    // Recorded before the early return below, so the record is up to date even when the label does
    // not move.
    const auto& text = m_label->plainText();
    m_laidOutHasText = text.has_value();
    m_laidOutText.assign(text ? *text : std::string_view());
    m_laidOutSettings = labelSettings();
    m_laidOut = !m_label->hasAttributedText();
    UIKit::View::layoutSubviews();
    CoreGraphics::Size limit = bounds().size;
    CoreGraphics::Size fitting = m_label->sizeThatFits(limit);
    const CoreGraphics::Size size { std::min(fitting.width, limit.width),
        std::min(fitting.height, limit.height) };
    const CoreGraphics::Point center { bounds().midX(), bounds().midY() };
    // A label already there (a new text of the same size) is left alone: outside an animation
    // setting its frame again would change nothing.
    if (m_label->bounds().size == size && m_label->center() == center
        && !EquationViewCellPool::changesAnimate())
        return;
    setWidthHeight(*m_label, size.width, size.height);
    // The centre is set after the size, so the label ends up in the middle whatever the resize did
    // to its position.
    m_label->setCenter(center);
}

} // namespace Abacor
