#include "Platform/QuartzCore/ShapeLayer.h"
#include "Platform/Swift/CHandlesCairo.h"
#include "Platform/UIKit/Drawing/BezierPath.h"
#include "Platform/UIKit/PangoCairo/PangoCairoDrawing.h"

#include <algorithm>
#include <cairo.h>

namespace UIKit {

namespace {

using CoreGraphics::Rect;

CoreGraphics::Path outline(const Rect& bounds, CoreGraphics::Float radius)
{
    if (radius > 0)
        return roundedRectPath(bounds, RectCorner::allCorners, { radius, radius });
    CoreGraphics::Path path;
    path.addRect(bounds);
    return path;
}

void drawShape(QuartzCore::ShapeLayer& shape, ImageContext& context)
{
    if (!shape.path())
        return;
    auto rule = shape.fillRule() == QuartzCore::ShapeLayer::FillRule::evenOdd
        ? ImageContext::FillRule::evenOdd
        : ImageContext::FillRule::nonZero;
    if (shape.fillColor()) {
        context.setFillColor(*shape.fillColor());
        context.addPath(*shape.path());
        context.fillPath(rule);
    }
    if (shape.strokeColor() && shape.lineWidth() > 0) {
        using Context = CoreGraphics::Context;
        context.setStrokeColor(*shape.strokeColor());
        context.setLineWidth(shape.lineWidth());
        switch (shape.lineCap()) {
        case QuartzCore::ShapeLayer::LineCap::butt:
            context.setLineCap(Context::LineCap::butt);
            break;
        case QuartzCore::ShapeLayer::LineCap::round:
            context.setLineCap(Context::LineCap::round);
            break;
        case QuartzCore::ShapeLayer::LineCap::square:
            context.setLineCap(Context::LineCap::square);
            break;
        }
        switch (shape.lineJoin()) {
        case QuartzCore::ShapeLayer::LineJoin::miter:
            context.setLineJoin(Context::LineJoin::miter);
            break;
        case QuartzCore::ShapeLayer::LineJoin::round:
            context.setLineJoin(Context::LineJoin::round);
            break;
        case QuartzCore::ShapeLayer::LineJoin::bevel:
            context.setLineJoin(Context::LineJoin::bevel);
            break;
        }
        context.setMiterLimit(shape.miterLimit());
        context.setLineDash(shape.lineDashPhase(), shape.lineDashPattern());
        context.addPath(*shape.path());
        context.trimPath(shape.strokeStart(), shape.strokeEnd());
        context.strokePath();
    }
}

// The layer's contents image where its gravity puts it.
void drawContents(QuartzCore::Layer& layer, const Rect& bounds, ImageContext& context)
{
    if (!layer.contents())
        return;
    Rect placed = layer.contentsPlacement(bounds);
    context.drawImage(*Image::create(layer.contents()), placed);
}

// The values the layer is drawn with.
QuartzCore::Layer::Presentation shownValues(const QuartzCore::Layer& layer, RenderedValues values)
{
    if (values == RenderedValues::presentation)
        return layer.presentation();
    return { layer.bounds(), layer.position(), layer.transform(), layer.opacity(), layer.backgroundColor() };
}

void renderTree(QuartzCore::Layer& layer, ImageContext& context, bool rasterizing, RenderedValues values);

// The layer's content, sublayers and border, without its opacity or mask.
void renderBody(QuartzCore::Layer& layer, const QuartzCore::Layer::Presentation& shown, ImageContext& context,
    RenderedValues values)
{
    const Rect& bounds = shown.bounds;
    context.saveGState();
    if (shown.backgroundColor) {
        context.setFillColor(*shown.backgroundColor);
        context.addPath(outline(bounds, layer.cornerRadius()));
        context.fillPath();
    }
    context.saveGState();
    if (layer.masksToBounds()) {
        context.addPath(outline(bounds, layer.cornerRadius()));
        context.clip();
    }
    drawContents(layer, bounds, context);
    context.saveGState();
    if (auto* shape = dynamic_cast<QuartzCore::ShapeLayer*>(&layer))
        drawShape(*shape, context);
    else
        layer.drawInContext(context);
    context.restoreGState();
    for (const auto& sublayer : layer.sublayers()) {
        auto below = shownValues(*sublayer, values);
        context.saveGState();
        // From the sublayer's bounds space to this one's: about its anchor point, then to its position.
        CoreGraphics::Point anchor { below.bounds.origin.x
                + sublayer->anchorPoint().x * below.bounds.size.width,
            below.bounds.origin.y + sublayer->anchorPoint().y * below.bounds.size.height };
        context.translateCTM(below.position.x, below.position.y);
        context.concatCTM(below.transform.affineTransform());
        context.translateCTM(-anchor.x, -anchor.y);
        renderTree(*sublayer, context, false, values);
        context.restoreGState();
    }
    context.restoreGState();
    if (layer.borderWidth() > 0) {
        CoreGraphics::Float inset = layer.borderWidth() / 2;
        Rect edge { { bounds.origin.x + inset, bounds.origin.y + inset },
            { std::max<CoreGraphics::Float>(bounds.size.width - 2 * inset, 0),
                std::max<CoreGraphics::Float>(bounds.size.height - 2 * inset, 0) } };
        context.setStrokeColor(layer.borderColor());
        context.setLineWidth(layer.borderWidth());
        context.addPath(outline(edge, std::max<CoreGraphics::Float>(layer.cornerRadius() - inset, 0)));
        context.strokePath();
    }
    context.restoreGState();
}

void renderTree(QuartzCore::Layer& layer, ImageContext& context, bool rasterizing, RenderedValues values)
{
    // Under a degenerate transform (a scale of 0, as a pop-in's first frame) the tree covers no
    // area: nothing of it is drawn; nor into a context that is broken.
    if (layer.isHidden() || !context.transformIsDrawable() || context.isBroken())
        return;
    auto shown = shownValues(layer, values);
    if (!(shown.opacity > 0))
        return;
    if (layer.shouldRasterize() && !rasterizing && layer.rasterizationScale() > 0) {
        // Drawn at the rasterization scale, then shown stretched to the bounds.
        if (auto raster = ImageContext::create(shown.bounds.size, layer.rasterizationScale())) {
            raster->translateCTM(-shown.bounds.origin.x, -shown.bounds.origin.y);
            renderTree(layer, *raster, true, values);
            auto image = raster->makeImage();
            context.drawImage(*image, shown.bounds);
        }
        return;
    }
    bool grouped = shown.opacity < 1 || layer.mask();
    if (!grouped) {
        renderBody(layer, shown, context, values);
        return;
    }
    cairo_t* cr = context.cairoContextForDrawing();
    cairo_push_group(cr);
    renderBody(layer, shown, context, values);
    if (const auto& mask = layer.mask()) {
        cr = context.cairoContextForDrawing();
        Swift::CairoPatternHandle content(cairo_pop_group(cr));
        cairo_push_group(cr);
        context.saveGState();
        auto maskShown = shownValues(*mask, values);
        CoreGraphics::Point anchor { maskShown.bounds.origin.x
                + mask->anchorPoint().x * maskShown.bounds.size.width,
            maskShown.bounds.origin.y + mask->anchorPoint().y * maskShown.bounds.size.height };
        context.translateCTM(maskShown.position.x, maskShown.position.y);
        context.concatCTM(maskShown.transform.affineTransform());
        context.translateCTM(-anchor.x, -anchor.y);
        renderTree(*mask, context, false, values);
        context.restoreGState();
        cr = context.cairoContextForDrawing();
        Swift::CairoPatternHandle coverage(cairo_pop_group(cr));
        cairo_push_group(cr);
        cairo_set_source(cr, content.get());
        cairo_mask(cr, coverage.get());
    }
    cr = context.cairoContextForDrawing();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::min<CoreGraphics::Float>(shown.opacity, 1));
}

} // namespace

void PangoCairoDrawing::renderLayer(
    QuartzCore::Layer& layer, ImageContext& context, RenderedValues values) const
{
    renderTree(layer, context, false, values);
}

} // namespace UIKit
