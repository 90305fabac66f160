/*
 * Shows an image by giving the view's layer a bitmap and letting the layer's contents gravity
 * place it. A new image, a tint change on a template and a trait change all lead to
 * updateContents, which draws a template or non-upright image into a new bitmap and hands others
 * on as they are. The content mode sets only the gravity, so changing it redraws no bitmap.
 */
#include "Platform/UIKit/Views/ImageView.h"

#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Drawing/ImageContext.h"

namespace UIKit {

namespace {

using Gravity = QuartzCore::Layer::ContentsGravity;

Gravity gravityOf(ViewContentMode mode)
{
    switch (mode) {
    case ViewContentMode::scaleToFill:
    case ViewContentMode::redraw:
        return Gravity::resize;
    case ViewContentMode::scaleAspectFit:
        return Gravity::resizeAspect;
    case ViewContentMode::scaleAspectFill:
        return Gravity::resizeAspectFill;
    case ViewContentMode::center:
        return Gravity::center;
    case ViewContentMode::top:
        return Gravity::top;
    case ViewContentMode::bottom:
        return Gravity::bottom;
    case ViewContentMode::left:
        return Gravity::left;
    case ViewContentMode::right:
        return Gravity::right;
    case ViewContentMode::topLeft:
        return Gravity::topLeft;
    case ViewContentMode::topRight:
        return Gravity::topRight;
    case ViewContentMode::bottomLeft:
        return Gravity::bottomLeft;
    case ViewContentMode::bottomRight:
        return Gravity::bottomRight;
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer; it
    // stretches like scaleToFill.
    return Gravity::resize;
}

} // namespace

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<Image> image)
{
    // The size is read here because the image is moved away two statements later.
    CoreGraphics::Rect frame { { 0, 0 }, image ? image->size() : CoreGraphics::Size {} };
    auto view = create(frame);
    view->setImage(std::move(image));
    return view;
}

std::shared_ptr<ImageView> ImageView::create(CoreGraphics::Rect frame)
{
    return std::shared_ptr<ImageView>(new ImageView(frame));
}

ImageView::ImageView(CoreGraphics::Rect frame)
    : View(frame)
{
    // Gives the layer the gravity of the initial mode, so the two agree before setContentMode is
    // ever called.
    layer()->setContentsGravity(gravityOf(m_contentMode));
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    m_image = std::move(image);
    updateContents();
    // Comes after the assignment, since intrinsicContentSize reads its answer from m_image.
    invalidateIntrinsicContentSize();
}

void ImageView::setContentMode(ViewContentMode mode)
{
    m_contentMode = mode;
    layer()->setContentsGravity(gravityOf(mode));
}

CoreGraphics::Size ImageView::intrinsicContentSize() const
{
    if (!m_image)
        return { noIntrinsicMetric, noIntrinsicMetric };
    return m_image->size();
}

CoreGraphics::Size ImageView::sizeThatFits(CoreGraphics::Size) const
{
    return m_image ? m_image->size() : CoreGraphics::Size {};
}

void ImageView::tintColorDidChange()
{
    // Only a template has the tint drawn into its bitmap; other images need no new one.
    if (m_image && m_image->renderingMode() == Image::RenderingMode::alwaysTemplate)
        updateContents();
}

void ImageView::traitCollectionDidChange(const TraitCollection&)
{
    // The view's layer took the screen's scale; the contents keep the image's (and a template's
    // tint may resolve differently now).
    updateContents();
}

void ImageView::updateContents()
{
    const auto& layer = this->layer();
    // An image without a bitmap clears the layer too, though the size methods still report that
    // image's size.
    if (!m_image || !m_image->cgImage()) {
        layer->setContents(nullptr);
        return;
    }
    std::shared_ptr<const Bitmap> bitmap = m_image->cgImage();
    bool templated = m_image->renderingMode() == Image::RenderingMode::alwaysTemplate;
    if (templated || m_image->imageOrientation() != Image::Orientation::up) {
        // Contents are plain bitmaps: the upright (or tinted) image is drawn once here.
        CoreGraphics::Rect rect { { 0, 0 }, m_image->size() };
        // Without a context the image's own bitmap stays in use.
        if (auto context = ImageContext::create(rect.size, m_image->scale())) {
            if (templated) {
                // The tint may be a dynamic colour, so it is resolved against this view's traits
                // before it is fixed into the bitmap; black stands in when nothing resolves.
                auto tint = tintColor() ? tintColor()->resolvedColor(traitCollection()) : nullptr;
                context->drawImageMask(*m_image, rect, tint ? tint->cgColor() : CoreGraphics::Color::black());
            } else
                context->drawImage(*m_image, rect);
            bitmap = context->makeImage()->cgImage();
        }
    }
    layer->setContents(std::move(bitmap));
    // Must match the scale the bitmap was made at: 40 pixels at scale 2 cover 20 points.
    layer->setContentsScale(m_image->scale());
}

} // namespace UIKit
