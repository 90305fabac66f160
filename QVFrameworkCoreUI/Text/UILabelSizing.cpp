/*
 * Resizes labels to their text or font: most entries measure, then set width and height through
 * one helper, while the fixed-width one leaves the measuring to sizeToFit.
 */
#include "QVFrameworkCoreUI/Text/UILabelSizing.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/UIKit/Text/StringDrawing.h"
#include "QVFrameworkCoreUI/Layout/FrameLayout.h"

namespace QVFrameworkCoreUI {

using CoreGraphics::Float;
using CoreGraphics::Size;
using UIKit::AttributedStringKey;
using UIKit::Label;
using UIKit::StringDrawingOptions;

namespace {

constexpr const char* s_sizingFile = "QVFrameworkCoreUI/UILabel+Sizing";

// Measuring sees the font alone; the label's own line-break mode and line limit have no influence
// on it.
UIKit::Attributes fontOnly(const Label& label)
{
    return { { AttributedStringKey::font(), label.font() } };
}

// Resizes through the frame vocabulary, which keeps the top-left corner.
void resize(Label& label, Float width, Float height)
{
    setWidthHeight(static_cast<UIKit::View&>(label), width, height);
}

} // namespace

void qvHeightToFit(Label& label)
{
    Dispatch::MainActor::checkIsolated(s_sizingFile);
    resize(label, label.bounds().width(), label.font()->lineHeight());
}

void qvSetHeightForTextInBounds(Label& label, Size size)
{
    Dispatch::MainActor::checkIsolated(s_sizingFile);
    auto text = label.text();
    if (!text)
        return;
    // `size` only limits the wrapping. The label keeps its own width, even when that differs from
    // size.width.
    auto rect = UIKit::boundingRectWithSize(
        *text, size, StringDrawingOptions::usesLineFragmentOrigin, fontOnly(label));
    resize(label, label.bounds().width(), rect.height());
}

void qvWidthToFit(Label& label)
{
    Dispatch::MainActor::checkIsolated(s_sizingFile);
    auto text = label.text();
    if (!text)
        return;
    resize(label, UIKit::sizeWithAttributes(*text, fontOnly(label)).width, label.bounds().height());
}

void qvSizeToFitFixedWidth(Label& label, Float width)
{
    Dispatch::MainActor::checkIsolated(s_sizingFile);
    auto frame = label.frame();
    // The width must be set before sizeToFit, which wraps the text to it. The line limit is lifted
    // first too (0 means unlimited in UIKit), or the height would stop at the old limit.
    label.setFrame({ frame.minX(), frame.minY(), width, 0 });
    label.setLineBreakMode(UIKit::LineBreakMode::byWordWrapping);
    label.setNumberOfLines(0);
    label.sizeToFit();
}

void qvSetMinimumFontSizeToMinimum(Label& label)
{
    Dispatch::MainActor::checkIsolated(s_sizingFile);
    label.setAdjustsFontSizeToFitWidth(true);
    // A factor of the label's font size: a 20-point font may shrink to 10 points.
    label.setMinimumScaleFactor(0.5);
}

} // namespace QVFrameworkCoreUI
