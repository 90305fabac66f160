#pragma once

#include <pango/pangocairo.h>

namespace UIKit {

// The largest em, in device pixels, that text is drawn at: FreeType keeps a face's size in pixels
// as a 16-bit number. Asked for a larger glyph, it fails, and Cairo puts the context in its error
// state for good and leaves the face failing for every later text of the process, in any context.
constexpr double largestDrawnEm = 65'535;

// Whether every run of the line has its em within largestDrawnEm in `cr` as it stands (its
// transform and the target's device scale): a line that has not is skipped, as text under a
// degenerate transform is, and the context keeps working.
bool glyphsAreDrawable(cairo_t* cr, PangoLayoutLine* line);

} // namespace UIKit
