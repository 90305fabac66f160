/*
 * Sizes and places the sign, whole part, numerator, denominator and bar of a fraction by computed
 * frames. The set overloads put texts into the labels and mark the view for layout; which parts
 * count as shown is read back from those texts, so there are no flags to keep in step.
 * sizeThatFits asks labelWidths for unshrunk widths, layoutSubviews for those that fit the bounds.
 * Layout has to run from left to right, because a part starts from the right edge of the one
 * placed before it.
 */
#include "Abacor/Views/FractionItemView.h"

#include "Abacor/Shared/FrameLayout.h"
#include "Platform/UIKit/Views/ViewCoding.h"

#include <algorithm>
#include <cmath>

namespace Abacor {

namespace {

// An absent text counts the same as an empty one: either hides the label and takes away its gap.
bool hasText(const UIKit::Label& label)
{
    return !label.text().value_or("").empty();
}

std::optional<std::string> partText(const std::optional<Foundation::DecimalNumber>& part)
{
    if (!part)
        return std::nullopt;
    return part->description();
}

} // namespace

CoreGraphics::Size ceil(CoreGraphics::Size size) noexcept
{
    return { std::ceil(size.width), std::ceil(size.height) };
}

CoreGraphics::Size ceiled(CoreGraphics::Size size) noexcept
{
    return ceil(size);
}

std::shared_ptr<FractionItemView> FractionItemView::create()
{
    auto view = std::shared_ptr<FractionItemView>(new FractionItemView());
    setUp(view);
    return view;
}

std::shared_ptr<FractionItemView> FractionItemView::initWithCoder(Foundation::KeyedUnarchiver&)
{
    UIKit::initWithCoderNotImplemented();
}

FractionItemView::FractionItemView()
    : UIKit::View(CoreGraphics::Rect::zero())
    , m_signLabel(UIKit::Label::create())
    , m_integerLabel(UIKit::Label::create())
    , m_numeratorLabel(UIKit::Label::create())
    , m_denominatorLabel(UIKit::Label::create())
    , m_dividerBar(UIKit::View::create())
{ }

void FractionItemView::setUp(const std::shared_ptr<FractionItemView>& view)
{
    // Labels given less than their width (see labelWidths) draw their text smaller.
    for (const auto& label :
        { view->m_signLabel, view->m_integerLabel, view->m_numeratorLabel, view->m_denominatorLabel }) {
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(minimumTextScale);
    }
    view->addSubview(view->m_signLabel);
    view->addSubview(view->m_integerLabel);
    view->addSubview(view->m_numeratorLabel);
    view->addSubview(view->m_denominatorLabel);
    view->addSubview(view->m_dividerBar);
}

// sizeThatFits uses the new value at once, while the frames already set keep the old one until the
// next layout pass.
void FractionItemView::setFractionItemSpacing(double spacing)
{
    m_fractionItemSpacing = spacing;
    setNeedsLayout();
}

void FractionItemView::setPadding(const UIKit::EdgeInsets& padding)
{
    m_padding = padding;
    setNeedsLayout();
}

void FractionItemView::setDividerBarHeight(double height)
{
    m_dividerBarHeight = height;
    setNeedsLayout();
}

void FractionItemView::setInterItemSpacing(double spacing)
{
    m_interItemSpacing = spacing;
    setNeedsLayout();
}

void FractionItemView::set(bool isNegative, std::optional<std::string> integerValue,
    std::optional<std::string> numeratorValue, std::optional<std::string> denominatorValue)
{
    m_signLabel->setText(std::string(isNegative ? "-" : ""));
    m_integerLabel->setText(std::move(integerValue));
    m_numeratorLabel->setText(std::move(numeratorValue));
    m_denominatorLabel->setText(std::move(denominatorValue));
    setNeedsLayout();
}

void FractionItemView::set(const FractionOperandType& operand, const std::string& errorMessage)
{
    // This test comes first so that no sign or part is read from an operand that isn't a number.
    if (operand.isNotANumber())
        set(false, errorMessage, std::nullopt, std::nullopt);
    else
        set(operand.isNegative(), partText(operand.integer()), partText(operand.numerator()),
            partText(operand.denominator()));
}

void FractionItemView::clear()
{
    set(false, std::string(), std::string(), std::string());
}

bool FractionItemView::isFractionPartShown() const
{
    return hasText(*m_numeratorLabel) || hasText(*m_denominatorLabel);
}

// Reads frames, so the sign and integer labels must already be placed. With padding 3, a sign 10
// wide, a whole part 60 wide and gaps of 6, the whole part runs from 19 to 79 and the bar starts
// at 85.
double FractionItemView::fractionPartLeftEdge(double itemSpacing) const
{
    if (hasText(*m_integerLabel))
        return right(*m_integerLabel) + itemSpacing;
    if (hasText(*m_signLabel))
        return right(*m_signLabel) + itemSpacing;
    return m_padding.left;
}

double FractionItemView::gapsWidth() const
{
    // Numerator and denominator are stacked and count as one part. Three parts give two gaps, 12
    // at the default 6; the max keeps a view without parts at 0 instead of -6.
    const int parts = (hasText(*m_signLabel) ? 1 : 0) + (hasText(*m_integerLabel) ? 1 : 0)
        + (isFractionPartShown() ? 1 : 0);
    return m_interItemSpacing * std::max(parts - 1, 0);
}

double FractionItemView::fixedWidth() const
{
    return gapsWidth() + m_padding.left + m_padding.right;
}

FractionItemView::LabelWidths FractionItemView::labelWidths(double width) const
{
    auto own = [](const UIKit::Label& label) { return std::ceil(label.sizeThatFits({ 0, 0 }).width); };
    LabelWidths widths { own(*m_signLabel), own(*m_integerLabel), own(*m_numeratorLabel),
        own(*m_denominatorLabel) };
    const double content = widths.sign + widths.integer + std::max(widths.numerator, widths.denominator);
    if (content <= width - fixedWidth())
        return widths;
    // The texts and the gaps between them shrink by one factor.
    const double room = width - m_padding.left - m_padding.right;
    // Reached only when texts and gaps exceed the room, so the ratio is below 1. Own widths of 10,
    // 60, 30 and 40 with gaps of 12 in a view 100 wide have a room of 94, and 94 / 122 gives about
    // 0.77.
    const double scale = std::max(minimumTextScale, room / (content + gapsWidth()));
    widths.scale = scale;
    for (double* part : { &widths.sign, &widths.integer, &widths.numerator, &widths.denominator })
        *part *= scale;
    // Still too wide at the smallest size: the whole part gives up what is missing, then the fraction.
    double missing = (content + gapsWidth()) * scale - room;
    // The same texts in a view 26 wide have a room of 20 and stop at 0.3: 122 * 0.3 - 20 leaves
    // 16.6 missing, and the whole part goes from 18 to 1.4.
    const double fromInteger = std::min(missing, widths.integer);
    widths.integer -= fromInteger;
    missing -= fromInteger;
    if (missing > 0) {
        // Both lose the same amount because they share one column; the max keeps the narrower one
        // from going negative. The sign keeps its scaled width.
        widths.numerator = std::max(widths.numerator - missing, 0.0);
        widths.denominator = std::max(widths.denominator - missing, 0.0);
    }
    return widths;
}

CoreGraphics::Size FractionItemView::sizeThatFits(CoreGraphics::Size size) const
{
    double widthSum = 0;
    double height = 0;
    int parts = 0;
    for (const auto* label : { m_signLabel.get(), m_integerLabel.get() }) {
        if (!hasText(*label))
            continue;
        CoreGraphics::Size fitting = label->sizeThatFits(size);
        widthSum += std::ceil(fitting.width);
        height = std::max(height, std::ceil(fitting.height));
        ++parts;
    }
    if (isFractionPartShown()) {
        CoreGraphics::Size numerator = m_numeratorLabel->sizeThatFits(size);
        CoreGraphics::Size denominator = m_denominatorLabel->sizeThatFits(size);
        widthSum += std::max(std::ceil(numerator.width), std::ceil(denominator.width));
        double partHeight = std::max(std::ceil(numerator.height), std::ceil(denominator.height));
        // Twice the taller half keeps both sides of the bar equal. The spacing runs from the bar's
        // centre line, so its thickness adds nothing: a text 20 high with spacing 2 gives 44.
        height = std::max(height, std::ceil((partHeight + m_fractionItemSpacing) * 2));
        ++parts;
    }
    double width = m_interItemSpacing * std::max(parts - 1, 0) + widthSum + m_padding.left + m_padding.right;
    // Parts wider than the offered width shrink to it (their widths above were cut at it).
    if (size.width > 0) {
        // An infinite width makes labelWidths take its early return. With the widths of its
        // example, 110 of text plus 18 fixed is 128, so an offered 100 is returned as it is.
        const LabelWidths own = labelWidths(INFINITY);
        const double natural
            = fixedWidth() + own.sign + own.integer + std::max(own.numerator, own.denominator);
        if (natural > size.width)
            width = size.width;
    }
    return { width, height + m_padding.top + m_padding.bottom };
}

void FractionItemView::layoutSubviews()
{
    UIKit::View::layoutSubviews();
    const CoreGraphics::Rect area = bounds();
    const LabelWidths widths = labelWidths(area.width());
    // Shrunk texts keep their places: the labels are as high as their smaller text, and the gaps and
    // the bar shrink with them (the bar on whole points, so that it stays sharp, and no less than one).
    const double scale = widths.scale;
    const double itemSpacing = m_interItemSpacing * scale;
    const double fractionSpacing = m_fractionItemSpacing * scale;
    // A bar of 2 at scale 0.7 goes from 1.4 to 1. The inner min lets a bar set thinner than one
    // point keep its own thickness instead of growing to 1.
    const double barHeight = scale < 1
        ? std::max(std::round(m_dividerBarHeight * scale), std::min(m_dividerBarHeight, 1.0))
        : m_dividerBarHeight;
    const std::pair<UIKit::Label*, double> sized[] = { { m_signLabel.get(), widths.sign },
        { m_integerLabel.get(), widths.integer }, { m_numeratorLabel.get(), widths.numerator },
        { m_denominatorLabel.get(), widths.denominator } };
    // Sizes go first, because the centring and the right edges below depend on them.
    for (const auto& [label, width] : sized) {
        CoreGraphics::Size fitting = label->sizeThatFits(area.size);
        setFrameSize(*label, { std::max(width, 0.0), std::max(fitting.height * scale, 0.0) });
    }

    m_signLabel->setHidden(!hasText(*m_signLabel));
    setVerticalCenter(*m_signLabel, area.height() / 2);
    setLeft(*m_signLabel, m_padding.left);

    m_integerLabel->setHidden(!hasText(*m_integerLabel));
    setVerticalCenter(*m_integerLabel, area.height() / 2);
    setLeft(*m_integerLabel, m_signLabel->isHidden() ? m_padding.left : right(*m_signLabel) + itemSpacing);

    const double barLeft = fractionPartLeftEdge(itemSpacing);
    m_dividerBar->setHidden(!isFractionPartShown());
    // In a view 50 high with a bar of 2 the top is floor(24) - 1 = 23, which puts the centre line
    // at 24. The max gives a width of 0 where the parts before the bar use up the view.
    m_dividerBar->setFrame({ barLeft, std::floor((area.height() - barHeight) * 0.5) - 1,
        std::max(area.width() - barLeft - m_padding.right, 0.0), barHeight });
    const double barCenter = verticalCenter(*m_dividerBar);

    // Bottom and top meet the spacing from the bar's centre line, on whole points.
    m_numeratorLabel->setCenter({ horizontalCenter(*m_dividerBar),
        std::ceil(barCenter - height(*m_numeratorLabel) / 2 - fractionSpacing) });
    // With the centre line at 24, texts 20 high and spacing 2, the numerator is centred at 12 and
    // ends at 22; the denominator is centred at 36 and starts at 26.
    m_denominatorLabel->setCenter({ horizontalCenter(*m_dividerBar),
        std::floor(barCenter + height(*m_denominatorLabel) / 2 + fractionSpacing) });
}

} // namespace Abacor
