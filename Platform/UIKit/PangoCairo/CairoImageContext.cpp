/*
 * Draws rectangles, paths and images into an ARGB32 surface through one Cairo context that lives
 * as long as the object. Rectangles and images go through cairoContextForDrawing, which loads the
 * current transform into Cairo. Paths instead gather in m_path with the transform already applied
 * to their points, and are replayed under an identity matrix when filled, stroked or clipped,
 * which empties m_path. Both routes set matrix, antialiasing and fill rule again, since they share
 * one Cairo state. Cairo's errors are permanent, so several checks turn away input that would
 * cause one.
 */
#include "Platform/UIKit/PangoCairo/CairoImageContext.h"

#include "Platform/UIKit/PangoCairo/CairoBitmap.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>

namespace UIKit {

namespace {
using CoreGraphics::Point;

// Replaces Cairo's path with this one. Points pass through Cairo's matrix as it stands, so the
// callers set the identity first for a path that is already transformed.
void replay(cairo_t* cr, const CoreGraphics::Path& path)
{
    cairo_new_path(cr);
    for (const auto& element : path.elements()) {
        const auto& p = element.points;
        switch (element.type) {
        case CoreGraphics::Path::ElementType::moveToPoint:
            cairo_move_to(cr, p[0].x, p[0].y);
            break;
        case CoreGraphics::Path::ElementType::addLineToPoint:
            cairo_line_to(cr, p[0].x, p[0].y);
            break;
        case CoreGraphics::Path::ElementType::addQuadCurveToPoint: {
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            // Cairo has only cubic curves, so the quadratic is raised a degree: each control point
            // lies two thirds of the way from an end to the quadratic's control. From (0, 0) by
            // (3, 3) to (6, 0), they are (2, 2) and (4, 2).
            cairo_curve_to(cr, x0 + 2.0 / 3 * (p[0].x - x0), y0 + 2.0 / 3 * (p[0].y - y0),
                p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y), p[1].x, p[1].y);
            break;
        }
        case CoreGraphics::Path::ElementType::addCurveToPoint:
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case CoreGraphics::Path::ElementType::closeSubpath:
            cairo_close_path(cr);
            break;
        }
    }
}

// From the bitmap's pixel space to the unit square, upright: the inverse of the turn the
// orientation names.
cairo_matrix_t orientationMatrix(Image::Orientation orientation, double width, double height)
{
    // Each maps a drawn unit-square point (u, v) to a bitmap pixel.
    switch (orientation) {
    case Image::Orientation::up:
        return { width, 0, 0, height, 0, 0 };
    case Image::Orientation::down:
        return { -width, 0, 0, -height, width, height };
    case Image::Orientation::left:
        return { 0, height, -width, 0, width, 0 };
    case Image::Orientation::right:
        // Matrix fields run xx, yx, xy, yy, x0, y0, so here x = width * v and y = height - height
        // * u. For a 40 by 20 bitmap, the drawn top left (0, 0) takes the bitmap's bottom left (0,
        // 20), and the drawn top right takes (0, 0).
        return { 0, -height, width, 0, 0, height };
    case Image::Orientation::upMirrored:
        return { -width, 0, 0, height, width, 0 };
    case Image::Orientation::downMirrored:
        return { width, 0, 0, -height, 0, height };
    case Image::Orientation::leftMirrored:
        return { 0, height, width, 0, 0, 0 };
    case Image::Orientation::rightMirrored:
        return { 0, -height, -width, 0, width, height };
    }
    // Reached only by a value outside the enumeration, which is treated as upright.
    return { width, 0, 0, height, 0, 0 };
}
} // namespace

std::unique_ptr<ImageContext> CairoImageContext::create(CoreGraphics::Size size, double scale, bool opaque)
{
    if (!(std::isfinite(size.width) && std::isfinite(size.height) && std::isfinite(scale)) || scale <= 0)
        return nullptr;
    // Part pixels round up so that the whole size is covered: 10.2 points at scale 2 make 21
    // pixels.
    double width = std::ceil(size.width * scale);
    double height = std::ceil(size.height * scale);
    // Limits are tested while the sizes are still doubles, because converting one that does not
    // fit an integer type is undefined. Zero and negative sizes fail the first test.
    if (!(width >= 1 && height >= 1) || width > double(maximumPixels) / height || width > double(maximumSide)
        || height > double(maximumSide))
        return nullptr;
    std::unique_ptr<CairoImageContext> context(new CairoImageContext(
        size, scale, static_cast<std::size_t>(width), static_cast<std::size_t>(height)));
    // The constructor cannot return a failure; it leaves m_cairo empty instead.
    if (!context->m_cairo)
        return nullptr;
    // Opaque only decides the starting colour. The surface has an alpha channel either way, so
    // clearRect can still make pixels transparent.
    if (opaque) {
        cairo_set_source_rgb(context->m_cairo.get(), 1, 1, 1);
        cairo_paint(context->m_cairo.get());
    }
    return context;
}

CairoImageContext::CairoImageContext(
    CoreGraphics::Size size, double scale, std::size_t pixelWidth, std::size_t pixelHeight)
    : m_size(size)
    , m_scale(scale)
    , m_pixelWidth(pixelWidth)
    , m_pixelHeight(pixelHeight)
{
    // The context takes a reference of its own to the surface; this one goes at the end.
    Swift::CairoSurfaceHandle surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)));
    if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
        // Lets all later drawing work in points, with Cairo multiplying by the scale.
        cairo_surface_set_device_scale(surface.get(), scale, scale);
        Swift::CairoHandle cairo(cairo_create(surface.get()));
        if (cairo_status(cairo.get()) == CAIRO_STATUS_SUCCESS)
            m_cairo = std::move(cairo);
    }
}

CairoImageContext::~CairoImageContext() = default;

// A Cairo context that has met an error keeps it and ignores further drawing, so a true answer
// stays true.
bool CairoImageContext::isBroken() const
{
    return cairo_status(m_cairo.get()) != CAIRO_STATUS_SUCCESS;
}

// Cairo holds device coordinates in 24.8 fixed point: a point stretched past its range (2^23
// pixels) has no place there, and past 2^44 pixels a double no longer holds a 256th of a pixel, so a
// translation that far places nothing where it belongs.
bool CairoImageContext::transformIsDrawable() const
{
    const auto& t = ctm();
    // A zero determinant means the transform cannot be inverted, and setting such a matrix would
    // put the Cairo context in its error state.
    double determinant = t.a * t.d - t.b * t.c;
    if (!(std::isfinite(t.tx) && std::isfinite(t.ty) && std::isfinite(determinant) && determinant != 0))
        return false;
    constexpr double widestStretch = 0x1p23;
    constexpr double farthestTranslation = 0x1p44;
    // Limits are in pixels while the transform is in points, hence the factor. At scale 2, a
    // stretch of 2^22 is already refused, as it comes to 2^23. A value that is not a number fails
    // the comparison too.
    auto within = [&](double value, double limit) { return std::fabs(value) * m_scale < limit; };
    return within(t.a, widestStretch) && within(t.b, widestStretch) && within(t.c, widestStretch)
        && within(t.d, widestStretch) && within(t.tx, farthestTranslation)
        && within(t.ty, farthestTranslation);
}

// Prepares Cairo for drawing in user space, or returns null when nothing can be drawn. The whole
// setup is repeated on each call because the path methods leave an identity matrix and their own
// source and fill rule behind.
cairo_t* CairoImageContext::cairoContextForDrawing()
{
    if (!transformIsDrawable() || isBroken())
        return nullptr;
    const auto& t = ctm();
    cairo_matrix_t matrix { t.a, t.b, t.c, t.d, t.tx, t.ty };
    cairo_set_matrix(m_cairo.get(), &matrix);
    auto color = fillColor();
    // The context's alpha multiplies the colour's: 0.5 with 0.5 paints at 0.25.
    cairo_set_source_rgba(m_cairo.get(), color.red, color.green, color.blue, color.alpha * m_alpha);
    cairo_set_antialias(m_cairo.get(), m_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(m_cairo.get(), CAIRO_FILL_RULE_WINDING);
    return m_cairo.get();
}

void CairoImageContext::fillRect(const CoreGraphics::Rect& rect)
{
    cairo_t* cr = cairoContextForDrawing();
    if (!cr)
        return;
    // Uses Cairo's own path, which the fill consumes, so the path being built in m_path is not
    // disturbed.
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
}

void CairoImageContext::clearRect(const CoreGraphics::Rect& rect)
{
    cairo_t* cr = cairoContextForDrawing();
    if (!cr)
        return;
    // Saving around the operator matters: without the restore, later drawing would erase as well.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The transform is applied now, not when the path is drawn, so changing it later does not move
// points already added.
void CairoImageContext::moveTo(Point point)
{
    m_path.move(ctm().apply(point));
}

void CairoImageContext::addLineTo(Point point)
{
    m_path.addLine(ctm().apply(point));
}

void CairoImageContext::addPath(const CoreGraphics::Path& path)
{
    appendSkippingStart(path, false);
}

// Curves are built in user space from the current point taken back there, then added through the
// transform without repeating that point's move.
void CairoImageContext::addArc(Point center, CoreGraphics::Float radius, CoreGraphics::Float startAngle,
    CoreGraphics::Float endAngle, bool clockwise)
{
    CoreGraphics::Path local;
    auto current = m_path.currentPoint();
    if (current)
        local.move(ctm().inverted().apply(*current));
    // The local path is given the current point first so that the arc can connect to it. With no
    // current point, the arc supplies the first element itself, and that one must not be skipped.
    local.addArc(center, radius, startAngle, endAngle, clockwise);
    appendSkippingStart(local, current.has_value());
}

void CairoImageContext::addArcToPoint(Point tangent1, Point tangent2, CoreGraphics::Float radius)
{
    CoreGraphics::Path local;
    auto current = m_path.currentPoint();
    // With no current point, the path begins at the first tangent point, and that move is kept
    // below.
    local.move(current ? ctm().inverted().apply(*current) : tangent1);
    local.addArcToPoint(tangent1, tangent2, radius);
    appendSkippingStart(local, current.has_value());
}

void CairoImageContext::appendSkippingStart(const CoreGraphics::Path& local, bool skip)
{
    const auto& elements = local.elements();
    for (std::size_t i = skip ? 1 : 0; i < elements.size(); ++i) {
        const auto& p = elements[i].points;
        switch (elements[i].type) {
        case CoreGraphics::Path::ElementType::moveToPoint:
            m_path.move(ctm().apply(p[0]));
            break;
        case CoreGraphics::Path::ElementType::addLineToPoint:
            m_path.addLine(ctm().apply(p[0]));
            break;
        case CoreGraphics::Path::ElementType::addQuadCurveToPoint:
            // Elements store the control point before the end, but addQuadCurve takes the end
            // first. Mapping just these points is enough, since an affine transform of a Bézier
            // curve is the curve of its transformed points.
            m_path.addQuadCurve(ctm().apply(p[1]), ctm().apply(p[0]));
            break;
        case CoreGraphics::Path::ElementType::addCurveToPoint:
            m_path.addCurve(ctm().apply(p[2]), ctm().apply(p[0]), ctm().apply(p[1]));
            break;
        case CoreGraphics::Path::ElementType::closeSubpath:
            m_path.closeSubpath();
            break;
        }
    }
}

cairo_t* CairoImageContext::cairoContextForPath(FillRule rule)
{
    // The points in m_path already went through the transform, so applying it again would place
    // them wrongly. The surface's device scale still holds.
    cairo_identity_matrix(m_cairo.get());
    cairo_set_antialias(m_cairo.get(), m_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(
        m_cairo.get(), rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    replay(m_cairo.get(), m_path);
    // Emptied only after the replay. A caller who wants to fill and then stroke the same outline
    // has to build it twice.
    m_path = {};
    return m_cairo.get();
}

void CairoImageContext::fillPath(FillRule rule)
{
    auto color = fillColor();
    cairo_t* cr = cairoContextForPath(rule);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * m_alpha);
    cairo_fill(cr);
}

void CairoImageContext::strokePath()
{
    auto color = strokeColor();
    const auto& t = ctm();
    // Lengths in user space, taken to the context's points as the transform scales on average.
    double factor = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    cairo_t* cr = cairoContextForPath(FillRule::nonZero);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * m_alpha);
    cairo_set_line_width(cr, lineWidth() * factor);
    switch (lineCap()) {
    case LineCap::butt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case LineCap::round:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case LineCap::square:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    }
    switch (lineJoin()) {
    case LineJoin::miter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case LineJoin::round:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case LineJoin::bevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    // A limit that is below 1 or not finite becomes 1.
    cairo_set_miter_limit(cr, std::isfinite(miterLimit()) && miterLimit() >= 1 ? miterLimit() : 1);
    // Cairo refuses (and stops drawing for good on) a pattern the platform would stroke solid.
    const auto& lengths = lineDashLengths();
    bool dashed = !lengths.empty() && std::isfinite(lineDashPhase());
    double total = 0;
    for (CoreGraphics::Float length : lengths) {
        if (!(std::isfinite(length) && length >= 0))
            dashed = false;
        else
            total += length;
    }
    // An empty list or one of zeros only has no total and is stroked solid. With factor 2, lengths
    // 4 and 2 at phase 1 become 8 and 4 at phase 2.
    if (dashed && total > 0) {
        std::vector<double> scaled;
        scaled.reserve(lengths.size());
        for (CoreGraphics::Float length : lengths)
            scaled.push_back(length * factor);
        cairo_set_dash(cr, scaled.data(), static_cast<int>(scaled.size()), lineDashPhase() * factor);
    } else
        cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    // cairoContextForDrawing does not reset dashes, so a pattern left here would show in strokes
    // made through it.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Keeps the part of the path between two fractions of its total length, measured across all
// subpaths in order. The result replaces m_path and is made of straight segments.
void CairoImageContext::trimPath(CoreGraphics::Float start, CoreGraphics::Float end)
{
    // The test for NaN comes first because clamp would pass it through.
    start = std::isnan(start) ? 0 : std::clamp<CoreGraphics::Float>(start, 0, 1);
    end = std::isnan(end) ? 0 : std::clamp<CoreGraphics::Float>(end, 0, 1);
    // The full range returns before flattening, so true curves survive.
    if (start <= 0 && end >= 1)
        return;
    // Under the identity, the flattened points come back in the same coordinates that m_path uses.
    cairo_identity_matrix(m_cairo.get());
    replay(m_cairo.get(), m_path);
    Swift::CairoPathHandle flatPath(cairo_copy_path_flat(m_cairo.get()));
    const cairo_path_t* flat = flatPath.get();
    cairo_new_path(m_cairo.get());
    // Cleared before the checks, so an empty or reversed range, such as 0.6 to 0.4, leaves an
    // empty path.
    m_path = {};
    if (flat->status != CAIRO_STATUS_SUCCESS || !(start < end))
        return;
    // The flattened path as polylines; a closed one ends where it began.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Polyline> polylines;
    // An element's length counts its header as well, so the step lands on the next header and the
    // point sits at i + 1.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& element = flat->data[i];
        switch (element.header.type) {
        case CAIRO_PATH_MOVE_TO:
            polylines.push_back({ { { flat->data[i + 1].point.x, flat->data[i + 1].point.y } } });
            break;
        case CAIRO_PATH_LINE_TO:
            if (!polylines.empty())
                polylines.back().points.push_back({ flat->data[i + 1].point.x, flat->data[i + 1].point.y });
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (!polylines.empty()) {
                polylines.back().closed = true;
                // Adds the closing edge as a real segment so that it counts: a square of side 10
                // measures 40, not 30.
                polylines.back().points.push_back(polylines.back().points.front());
            }
            break;
        case CAIRO_PATH_CURVE_TO:
            break; // a flat path has none
        }
    }
    // The points are copied by now; `flat` dangles from here on.
    flatPath.reset();
    double total = 0;
    for (const auto& polyline : polylines)
        for (std::size_t i = 1; i < polyline.points.size(); ++i)
            total += std::hypot(polyline.points[i].x - polyline.points[i - 1].x,
                polyline.points[i].y - polyline.points[i - 1].y);
    if (!(total > 0))
        return;
    // For an L of two 10-long segments trimmed from 0.25 to 0.75, the total is 20 and the kept
    // stretch runs from 5 to 15: half of the first segment, then half of the second.
    double from = start * total;
    double to = end * total;
    double walked = 0;
    for (const auto& polyline : polylines) {
        // Reset for each polyline so that a new one starts with a move and no line bridges the gap
        // between subpaths.
        bool drawing = false;
        double polylineStart = walked;
        for (std::size_t i = 1; i < polyline.points.size(); ++i) {
            Point a = polyline.points[i - 1];
            Point b = polyline.points[i];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            double segmentStart = walked;
            // Advanced before the skip below, or the distances of later segments would be wrong.
            walked += length;
            // Segments outside the range are passed over, and so are those of no length, which
            // would divide by zero in `at`.
            if (walked < from || segmentStart > to || length == 0)
                continue;
            auto at = [&](double distance) {
                double f = std::clamp((distance - segmentStart) / length, 0.0, 1.0);
                return Point { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f };
            };
            if (!drawing) {
                m_path.move(at(std::max(from, segmentStart)));
                drawing = true;
            }
            m_path.addLine(at(std::min(to, walked)));
        }
        // A closed outline kept whole stays closed, so its ends join.
        if (drawing && polyline.closed && from <= polylineStart && to >= walked)
            m_path.closeSubpath();
    }
}

void CairoImageContext::clip(FillRule rule)
{
    // Cairo intersects this with the clip already in force, so clipping can only shrink the area
    // until restoreGState brings back the saved one.
    cairo_clip(cairoContextForPath(rule));
}

void CairoImageContext::setAlpha(CoreGraphics::Float alpha)
{
    m_alpha = std::isnan(alpha) ? 0 : std::clamp<CoreGraphics::Float>(alpha, 0, 1);
}

void CairoImageContext::saveGState()
{
    // Three stacks move together: the base class's, Cairo's and the saved alphas. The path being
    // built and the antialiasing flag are on none of them and outlive a restore.
    Context::saveGState();
    cairo_save(m_cairo.get());
    m_savedAlpha.push_back(m_alpha);
}

void CairoImageContext::restoreGState()
{
    // An unmatched restore is ignored here, as it would put Cairo in its permanent error state.
    if (m_savedAlpha.empty())
        return;
    Context::restoreGState();
    cairo_restore(m_cairo.get());
    m_alpha = m_savedAlpha.back();
    m_savedAlpha.pop_back();
}

void CairoImageContext::drawImage(const Image& image, const CoreGraphics::Rect& rect)
{
    paintImage(image, rect, nullptr);
}

void CairoImageContext::drawImageMask(
    const Image& mask, const CoreGraphics::Rect& rect, const CoreGraphics::Color& color)
{
    paintImage(mask, rect, &color);
}

// Shared by both image methods: a null color paints the image's own pixels, otherwise the color is
// painted through the image's alpha.
void CairoImageContext::paintImage(
    const Image& image, const CoreGraphics::Rect& rect, const CoreGraphics::Color* color)
{
    const auto& bitmap = image.cgImage();
    // A side of zero would make the scale below singular and break the Cairo context for good.
    if (!bitmap || !(rect.size.width != 0 && rect.size.height != 0))
        return;
    cairo_t* cr = cairoContextForDrawing();
    if (!cr)
        return;
    Swift::CairoSurfaceHandle surface = createCairoSurface(*bitmap);
    if (!surface)
        return;
    cairo_save(cr);
    // Maps the unit square onto the rectangle. For origin (10, 20) and size 100 by 50, the corner
    // (1, 1) lands on (110, 70); scaling first would stretch the origin too.
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width, rect.size.height);
    Swift::CairoPatternHandle patternHandle(cairo_pattern_create_for_surface(surface.get()));
    cairo_pattern_t* pattern = patternHandle.get();
    cairo_matrix_t matrix
        = orientationMatrix(image.imageOrientation(), double(bitmap->width), double(bitmap->height));
    // A pattern's matrix goes from user space to the pattern, which is why it maps unit square to
    // pixels and not the reverse.
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Repeating the edge pixels keeps filtering from blending the border with transparency. The
    // pattern then has no end, so the clip below is what confines it to the rectangle.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_clip(cr);
    if (color) {
        cairo_set_source_rgba(cr, color->red, color->green, color->blue, color->alpha * m_alpha);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, m_alpha);
    }
    patternHandle.reset();
    cairo_restore(cr);
}

std::shared_ptr<Image> CairoImageContext::makeImage() const
{
    if (isBroken())
        return nullptr;
    // The pixels are copied into a new bitmap, so drawing that follows does not change them.
    return Image::create(bitmapOfCairoSurface(cairo_get_target(m_cairo.get())), m_scale);
}

bool CairoImageContext::writePNG(const std::filesystem::path& path) const
{
    // A broken context has been ignoring drawing since its error, so no incomplete picture is
    // written.
    if (isBroken())
        return false;
    cairo_surface_t* surface = cairo_get_target(m_cairo.get());
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace UIKit
