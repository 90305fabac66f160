/*
 * Builds the fraction view's error, operand and operator cells, each around a single content view.
 * Setting, modifying or clearing the item ends in equationItemDidChange(), where the subclass
 * tests the item's dynamic type and either hands it on, typed, to its equationItemUpdated() or
 * empties its content. Padding fixed at construction enters both measuring and layout, except that
 * the operator cell lays out its label by fitting size and centre. Each create() must call setUp()
 * after construction, since the content is attached only there.
 */
#include "Abacor/Views/FractionEquationCells.h"

#include "Abacor/Device/IdiomTools.h"
#include "Abacor/Shared/FrameLayout.h"
#include "FractionAbacor/Model/FractionOperand.h"
#include "Platform/UIKit/Views/ViewCoding.h"
#include "QVFrameworkCoreUI/Geometry/CGRectExtensions.h"

#include <algorithm>
#include <cmath>

namespace Abacor {

namespace {

constexpr UIKit::EdgeInsets allSides(double value)
{
    return { value, value, value, value };
}

// The bounds inside the padding.
CoreGraphics::Rect content(const UIKit::View& cell, const UIKit::EdgeInsets& padding)
{
    return QVFrameworkCoreUI::insetted(cell.bounds(), padding);
}

// A fitting size plus the padding, each rounded up.
CoreGraphics::Size padded(CoreGraphics::Size fitting, const UIKit::EdgeInsets& padding)
{
    // The insets are added before rounding: a fitting width of 20.3 with 4 on both sides makes
    // 28.3, so 29.
    return { std::ceil(fitting.width + padding.left + padding.right),
        std::ceil(fitting.height + padding.top + padding.bottom) };
}

} // namespace

FractionEquationCell::FractionEquationCell(FractionEquationCellKind kind, UIKit::EdgeInsets padding)
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_kind(std::move(kind))
    , m_padding(padding)
{ }

void FractionEquationCell::setUp(
    const std::shared_ptr<FractionEquationCell>& cell, std::shared_ptr<UIKit::View> content)
{
    cell->setClipsToBounds(true);
    cell->addSubview(std::move(content));
}

void FractionEquationCell::setEquationItem(std::shared_ptr<FractionEquationItem> item)
{
    m_equationItem = std::move(item);
    equationItemDidChange();
}

void FractionEquationCell::modifyEquationItem(
    const std::function<void(std::shared_ptr<FractionEquationItem>&)>& change)
{
    // The callback gets the stored pointer itself, so it may edit the item in place, swap it or
    // set it to null; the content is refreshed in every case.
    change(m_equationItem);
    equationItemDidChange();
}

void FractionEquationCell::prepareForReuse()
{
    // Goes through the setter so that the subclass hook empties the content too; resetting the
    // member alone would leave the old text in a reused cell.
    setEquationItem(nullptr);
    // The flags are reset through their virtual setters, so a subclass that draws them is told as
    // well.
    setIsSelected(false);
    setIsHighlighted(false);
    setIndex(std::nullopt);
}

void FractionEquationCell::setPadding(const UIKit::EdgeInsets& padding)
{
    m_padding = padding;
    // New padding leaves the bounds as they are, so without this request the content would keep
    // its old frame until some other layout pass.
    setNeedsLayout();
}

// The error cell.

std::shared_ptr<FractionErrorCell> FractionErrorCell::create(const FractionEquationCellKind& kind)
{
    auto cell = std::shared_ptr<FractionErrorCell>(new FractionErrorCell(kind));
    setUp(cell, cell->m_label);
    return cell;
}

std::shared_ptr<FractionErrorCell> FractionErrorCell::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

FractionErrorCell::FractionErrorCell(const FractionEquationCellKind& kind)
    : FractionEquationCell(kind, allSides(4))
    , m_label(UIKit::Label::create())
{ }

void FractionErrorCell::equationItemDidChange()
{
    // The cast gives null both for a missing item and for an item of another type, so either one
    // clears the label.
    if (auto* error = dynamic_cast<const FractionError*>(equationItem().get()))
        equationItemUpdated(*error);
    else
        m_label->setText(std::nullopt);
}

void FractionErrorCell::equationItemUpdated(const FractionError& error)
{
    m_label->setText(error.message());
}

CoreGraphics::Size FractionErrorCell::sizeThatFits(CoreGraphics::Size size) const
{
    CoreGraphics::Size fitting = padded(m_label->sizeThatFits(size), padding());
    // A label 98 wide in an offer of 100 pads to 106 and is cut back to 100.
    return { std::min(fitting.width, size.width), std::min(fitting.height, size.height) };
}

void FractionErrorCell::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    m_label->setFrame(content(*this, padding()));
}

// The operand cell.

std::shared_ptr<FractionOperandCell> FractionOperandCell::create(const FractionEquationCellKind& kind)
{
    auto cell = std::shared_ptr<FractionOperandCell>(new FractionOperandCell(kind));
    setUp(cell, cell->m_fractionView);
    return cell;
}

std::shared_ptr<FractionOperandCell> FractionOperandCell::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

FractionOperandCell::FractionOperandCell(const FractionEquationCellKind& kind)
    : FractionEquationCell(kind, allSides(2))
    , m_fractionView(FractionItemView::create())
{ }

void FractionOperandCell::equationItemDidChange()
{
    const FractionEquationItem* item = equationItem().get();
    // The error is tested first and drawn as a not-a-number operand whose text is "= " and the
    // message, in place of the "Error" that ordinary operands pass.
    if (auto* error = dynamic_cast<const FractionError*>(item))
        m_fractionView->set(FractionOperand::notANumber(), "= " + error->message());
    else if (auto* operand = dynamic_cast<const FractionOperandType*>(item))
        equationItemUpdated(operand->unmutable());
    else
        m_fractionView->clear();
}

void FractionOperandCell::equationItemUpdated(const FractionOperandType& operand)
{
    // The zero operand is made for the item view alone; the cell's own item stays empty.
    if (operand.isEmpty())
        m_fractionView->set(
            FractionOperand(Foundation::DecimalNumber(0), std::nullopt, std::nullopt, false), notANumberText);
    else
        m_fractionView->set(operand, notANumberText);
}

CoreGraphics::Size FractionOperandCell::sizeThatFits(CoreGraphics::Size size) const
{
    const UIKit::EdgeInsets& inset = padding();
    // Padding comes off before measuring and is added back below, so an offer of 50 by 30 measures
    // the item view with 46 by 26. The floor at 0 stops a small offer turning negative: a width of
    // 3 gives 0, not -1.
    CoreGraphics::Size inside { std::max(size.width - inset.left - inset.right, 0.0),
        std::max(size.height - inset.top - inset.bottom, 0.0) };
    CoreGraphics::Size fitting = m_fractionView->sizeThatFits(inside);
    return { fitting.width + inset.left + inset.right, fitting.height + inset.top + inset.bottom };
}

void FractionOperandCell::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    m_fractionView->setFrame(content(*this, padding()));
}

// The operator cell.

std::shared_ptr<FractionOperatorCell> FractionOperatorCell::create(const FractionEquationCellKind& kind)
{
    auto cell = std::shared_ptr<FractionOperatorCell>(new FractionOperatorCell(kind));
    setUp(cell, cell->m_operatorLabel);
    return cell;
}

std::shared_ptr<FractionOperatorCell> FractionOperatorCell::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

FractionOperatorCell::FractionOperatorCell(const FractionEquationCellKind& kind)
    : FractionEquationCell(kind, allSides(2))
    , m_operatorLabel(UIKit::Label::create())
{ }

void FractionOperatorCell::equationItemDidChange()
{
    if (auto* fractionOperator = dynamic_cast<const FractionOperator*>(equationItem().get()))
        equationItemUpdated(*fractionOperator);
    else
        m_operatorLabel->setText(std::nullopt);
}

void FractionOperatorCell::equationItemUpdated(const FractionOperator& fractionOperator)
{
    m_operatorLabel->setText(fractionOperator.debugDescription());
}

CoreGraphics::Size FractionOperatorCell::sizeThatFits(CoreGraphics::Size size) const
{
    // A sign 19.2 wide asks for 24 (23.2 rounded up) even when less is offered.
    return padded(m_operatorLabel->sizeThatFits(size), padding());
}

void FractionOperatorCell::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    CoreGraphics::Size fitting = m_operatorLabel->sizeThatFits(bounds().size);
    // Size first, centre last: the centre then settles the position, whatever origin the sizing
    // leaves.
    setWidthHeight(*m_operatorLabel, fitting.width, fitting.height);
    // Signs sit above the middle, where the fraction bars of the operands are.
    const double raise = IdiomTools::device()->isPad() ? 5 : 3;
    // In UIKit y grows downward, so subtracting moves the sign up: in a cell 40 high its centre is
    // at 17, or at 15 on a pad.
    m_operatorLabel->setCenter({ bounds().midX(), bounds().midY() - raise });
}

} // namespace Abacor
