/*
 * Sizes a separator line from the display scale and strokes a chevron for table rows. The line has
 * no drawing code here: it reports an intrinsic size, and a set direction or a changed display
 * scale invalidates that size so that layout asks again. The chevron's factories all end in the
 * one that takes a frame, and its colour is looked up at drawing time. Both views keep their state
 * on the main thread, which the factories that build them check before constructing.
 */
#include "QVFrameworkCoreUI/Views/PixelLineView.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/UIKit/Drawing/GraphicsContext.h"
#include "Platform/UIKit/Drawing/ImageContext.h"
#include "Platform/UIKit/Views/ViewCoding.h"
#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include <algorithm>

namespace QVFrameworkCoreUI {

namespace {
constexpr const char* s_pixelLineFile = "QVFrameworkCoreUI/PixelLineView";
constexpr const char* s_indicatorFile = "QVFrameworkCoreUI/TableViewCellDisclosureIndicator";

// Runs during static initialisation, so the class is registered without anyone calling for it; the
// bool exists just to give the initialiser a place to run.
[[maybe_unused]] const bool s_archiveClassRegistered = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<PixelLineView>();
    return true;
}();
} // namespace

const Foundation::ArchiveClass& PixelLineView::archiveClass()
{
    // Built on the first call, so code that runs during static initialisation gets a finished
    // object whatever the order of the files.
    static const Foundation::ArchiveClass archiveClass(
        "QVFrameworkCoreUI.PixelLineView", { "UIView", "UIResponder", "NSObject" });
    return archiveClass;
}

// A view archives nothing of its own here, and the direction is not kept.
void PixelLineView::encodeWithCoder(Foundation::KeyedArchiver&) const
{ }

PixelLineView::PixelLineView(CoreGraphics::Rect frame)
    : View(frame)
{ }

PixelLineView::PixelLineView(Foundation::KeyedUnarchiver& coder)
    : View(coder)
{ }

std::shared_ptr<PixelLineView> PixelLineView::create(CoreGraphics::Rect frame)
{
    Dispatch::MainActor::checkIsolated(s_pixelLineFile);
    // Plain new, because std::make_shared cannot reach the protected constructor.
    return std::shared_ptr<PixelLineView>(new PixelLineView(frame));
}

std::shared_ptr<PixelLineView> PixelLineView::initWithCoder(Foundation::KeyedUnarchiver& coder)
{
    Dispatch::MainActor::checkIsolated(s_pixelLineFile);
    return std::shared_ptr<PixelLineView>(new PixelLineView(coder));
}

void PixelLineView::setDirection(Direction direction)
{
    Dispatch::MainActor::checkIsolated(s_pixelLineFile);
    m_direction = direction;
    // The direction decides which axis carries the thickness, so a size computed before the change
    // no longer fits.
    invalidateIntrinsicContentSize();
}

CoreGraphics::Size PixelLineView::intrinsicContentSize() const
{
    Dispatch::MainActor::checkIsolated(s_pixelLineFile);
    // A scale of 3 gives a third of a point; an unspecified scale of 0 gives 1 point instead of a
    // division by zero.
    double thickness = 1 / std::max(traitCollection().displayScale, 1.0);
    if (m_direction == Direction::horizontal)
        return { noIntrinsicMetric, thickness };
    return { thickness, noIntrinsicMetric };
}

void PixelLineView::traitCollectionDidChange(const UIKit::TraitCollection& previous)
{
    Dispatch::MainActor::checkIsolated(s_pixelLineFile);
    if (previous.displayScale != traitCollection().displayScale)
        invalidateIntrinsicContentSize();
}

TableViewCellDisclosureIndicator::TableViewCellDisclosureIndicator(CoreGraphics::Rect frame)
    : View(frame)
{
    setBackgroundColor(UIKit::Color::create(0, 0, 0, 0));
    // A layer rasterises at scale 1 by default, which would blur the chevron on denser screens, so
    // the scale is set along with the switch.
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(QVFrameworkCoreLogic::IdiomTools::window()->scale());
}

std::shared_ptr<TableViewCellDisclosureIndicator> TableViewCellDisclosureIndicator::create()
{
    return create(CoreGraphics::Rect { { 0, 0 }, { 8, 12.5 } });
}

std::shared_ptr<TableViewCellDisclosureIndicator> TableViewCellDisclosureIndicator::create(
    std::shared_ptr<UIKit::Color> color)
{
    auto indicator = create();
    // A null colour is accepted and leaves the tint colour in use.
    indicator->setDisclosureColor(std::move(color));
    return indicator;
}

std::shared_ptr<TableViewCellDisclosureIndicator> TableViewCellDisclosureIndicator::create(
    CoreGraphics::Rect frame)
{
    Dispatch::MainActor::checkIsolated(s_indicatorFile);
    return std::shared_ptr<TableViewCellDisclosureIndicator>(new TableViewCellDisclosureIndicator(frame));
}

std::shared_ptr<TableViewCellDisclosureIndicator> TableViewCellDisclosureIndicator::initWithCoder(
    Foundation::KeyedUnarchiver& /*coder*/)
{
    UIKit::initWithCoderNotImplemented();
}

void TableViewCellDisclosureIndicator::draw(CoreGraphics::Rect rect)
{
    Dispatch::MainActor::checkIsolated(s_indicatorFile);
    // The cast gives null both without a current context and for one of another kind; nothing is
    // drawn then.
    auto* context = dynamic_cast<UIKit::ImageContext*>(UIKit::graphicsGetCurrentContext());
    if (!context)
        return;
    context->clearRect(rect);
    context->setShouldAntialias(true);
    context->setLineWidth(1.35);
    auto color = m_disclosureColor ? m_disclosureColor : tintColor();
    context->setStrokeColor(color->cgColor());
    // The points are fixed for the 8 x 12.5 size, with the tip at half its height; another frame
    // does not scale them.
    context->moveTo({ 0.75, 0.25 });
    context->addLineTo({ 6.75, 6.25 });
    context->addLineTo({ 0.75, 12.25 });
    context->strokePath();
    // A second chevron just inside the first. The two lie closer together than the line width of
    // 1.35, so they overlap into one heavier stroke.
    context->moveTo({ 0.25, 0.75 });
    context->addLineTo({ 6.0, 6.25 });
    context->addLineTo({ 0.25, 11.75 });
    context->strokePath();
}

} // namespace QVFrameworkCoreUI
