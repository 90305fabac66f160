#include "Platform/UIKit/PangoCairo/GlyphLimits.h"

#include <algorithm>
#include <cmath>

namespace UIKit {

namespace {

// How far the font's matrix, taken through the context's transform, stretches a unit length at
// most (its largest singular value): no axis of a glyph in device space is larger.
double deviceStretch(cairo_t* cr, const cairo_matrix_t& font)
{
    double ux = font.xx;
    double uy = font.yx;
    double vx = font.xy;
    double vy = font.yy;
    cairo_user_to_device_distance(cr, &ux, &uy);
    cairo_user_to_device_distance(cr, &vx, &vy);
    double lengths = ux * ux + uy * uy + vx * vx + vy * vy;
    double determinant = ux * vy - uy * vx;
    double spread = std::sqrt(std::max(lengths * lengths - 4 * determinant * determinant, 0.0));
    return std::sqrt((lengths + spread) / 2);
}

} // namespace

bool glyphsAreDrawable(cairo_t* cr, PangoLayoutLine* line)
{
    for (GSList* run = line->runs; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data)->item;
        if (!item || !PANGO_IS_CAIRO_FONT(item->analysis.font))
            continue;
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font));
        if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
            continue;
        cairo_matrix_t font;
        cairo_scaled_font_get_font_matrix(scaled, &font);
        // Not a number (a transform that is not finite) is refused too.
        if (!(deviceStretch(cr, font) <= largestDrawnEm))
            return false;
    }
    return true;
}

} // namespace UIKit
