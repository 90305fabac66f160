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

// From a sublayer's (or mask's) bounds space to its superlayer's: about its anchor point, then to
// its position.
void enterSpaceOf(
    const QuartzCore::Layer& layer, const QuartzCore::Layer::Presentation& shown, ImageContext& context)
{
    CoreGraphics::Point anchor { shown.bounds.origin.x + layer.anchorPoint().x * shown.bounds.size.width,
        shown.bounds.origin.y + layer.anchorPoint().y * shown.bounds.size.height };
    context.translateCTM(shown.position.x, shown.position.y);
    context.concatCTM(shown.transform.affineTransform());
    context.translateCTM(-anchor.x, -anchor.y);
}

// A tree is drawn by a loop over a stack of the layers being drawn, never by a recursion as deep as
// the tree. Each layer goes through these steps, with what is below it drawn in between.
class TreeRenderer {
public:
    explicit TreeRenderer(RenderedValues values)
        : m_values(values)
    { }

    void render(QuartzCore::Layer& layer, ImageContext& context)
    {
        enter(layer, context, false);
        while (!m_visits.empty()) {
            // A step may push a visit, which leaves the reference stale: each step is the last use.
            Visit& visit = m_visits.back();
            switch (visit.step) {
            case Step::sublayers:
                nextSublayer(visit);
                break;
            case Step::afterMask:
                finishMask(visit);
                break;
            case Step::afterRaster:
                finishRaster(visit);
                break;
            }
        }
    }

private:
    enum class Step {
        sublayers, // drawing the sublayers, one after another, then the border and the group
        afterMask, // the mask was drawn into its group
        afterRaster, // the layer was drawn into its raster
    };
    struct Visit {
        QuartzCore::Layer* layer;
        std::shared_ptr<QuartzCore::Layer> keep; // the drawing may drop the last other owner
        ImageContext* context;
        QuartzCore::Layer::Presentation shown;
        Step step;
        bool grouped = false;
        std::size_t nextSublayer = 0;
        bool sublayerSaved = false; // a sublayer's state is saved around its drawing
        Swift::CairoPatternHandle content; // a masked layer's drawing, while its mask is drawn
        std::unique_ptr<ImageContext> raster;
    };

    // Starts drawing the layer: what is drawn before its sublayers, or its raster.
    void enter(QuartzCore::Layer& layer, ImageContext& context, bool rasterizing)
    {
        // Under a degenerate transform (a scale of 0, as a pop-in's first frame) the tree covers no
        // area: nothing of it is drawn; nor into a context that is broken.
        if (layer.isHidden() || !context.transformIsDrawable() || context.isBroken())
            return;
        auto shown = shownValues(layer, m_values);
        if (!(shown.opacity > 0))
            return;
        auto kept = layer.weak_from_this().lock();
        if (layer.shouldRasterize() && !rasterizing && layer.rasterizationScale() > 0) {
            // Drawn at the rasterization scale, then shown stretched to the bounds.
            auto raster = ImageContext::create(shown.bounds.size, layer.rasterizationScale());
            if (!raster)
                return;
            raster->translateCTM(-shown.bounds.origin.x, -shown.bounds.origin.y);
            ImageContext& inner = *raster;
            m_visits.push_back({ &layer, std::move(kept), &context, shown, Step::afterRaster, false, 0, false,
                {}, std::move(raster) });
            enter(layer, inner, true);
            return;
        }
        bool grouped = shown.opacity < 1 || layer.mask();
        if (grouped)
            cairo_push_group(context.cairoContextForDrawing());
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
        m_visits.push_back(
            { &layer, std::move(kept), &context, shown, Step::sublayers, grouped, 0, false, {}, nullptr });
    }

    // The next sublayer back to front, each in its own space; after the last, the border, then the
    // group's mask or opacity.
    void nextSublayer(Visit& visit)
    {
        ImageContext& context = *visit.context;
        if (visit.sublayerSaved) {
            context.restoreGState();
            visit.sublayerSaved = false;
        }
        const auto& sublayers = visit.layer->sublayers();
        if (visit.nextSublayer < sublayers.size()) {
            auto sublayer = sublayers[visit.nextSublayer++];
            auto below = shownValues(*sublayer, m_values);
            context.saveGState();
            visit.sublayerSaved = true;
            enterSpaceOf(*sublayer, below, context);
            enter(*sublayer, context, false);
            return;
        }
        QuartzCore::Layer& layer = *visit.layer;
        const Rect& bounds = visit.shown.bounds;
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
        if (!visit.grouped) {
            m_visits.pop_back();
            return;
        }
        // A context that broke while the group was open has nothing more to draw.
        cairo_t* cr = context.cairoContextForDrawing();
        if (!cr) {
            m_visits.pop_back();
            return;
        }
        if (const auto& mask = layer.mask()) {
            visit.content = Swift::CairoPatternHandle(cairo_pop_group(cr));
            cairo_push_group(cr);
            context.saveGState();
            auto maskShown = shownValues(*mask, m_values);
            enterSpaceOf(*mask, maskShown, context);
            visit.step = Step::afterMask;
            enter(*mask, context, false);
            return;
        }
        paintGroup(visit, cr);
    }

    // The mask's alpha over the layer's drawing.
    void finishMask(Visit& visit)
    {
        ImageContext& context = *visit.context;
        context.restoreGState();
        cairo_t* cr = context.cairoContextForDrawing();
        if (!cr) {
            m_visits.pop_back();
            return;
        }
        Swift::CairoPatternHandle coverage(cairo_pop_group(cr));
        cairo_push_group(cr);
        cairo_set_source(cr, visit.content.get());
        cairo_mask(cr, coverage.get());
        paintGroup(visit, cr);
    }

    // The group at the layer's opacity.
    void paintGroup(Visit& visit, cairo_t* cr)
    {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::min<CoreGraphics::Float>(visit.shown.opacity, 1));
        m_visits.pop_back();
    }

    void finishRaster(Visit& visit)
    {
        if (auto image = visit.raster->makeImage())
            visit.context->drawImage(*image, visit.shown.bounds);
        m_visits.pop_back();
    }

    RenderedValues m_values;
    std::vector<Visit> m_visits;
};

} // namespace

void PangoCairoDrawing::renderLayer(
    QuartzCore::Layer& layer, ImageContext& context, RenderedValues values) const
{
    TreeRenderer(values).render(layer, context);
}

} // namespace UIKit
