#pragma once

#include "Platform/Swift/CHandle.h"

#include <cairo.h>

namespace Swift {

// Cairo's objects, each held by one of its references (see CHandle.h).
using CairoHandle = CHandle<cairo_t, cairo_destroy>;
using CairoSurfaceHandle = CHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoPatternHandle = CHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoPathHandle = CHandle<cairo_path_t, cairo_path_destroy>;
using CairoFontOptionsHandle = CHandle<cairo_font_options_t, cairo_font_options_destroy>;

} // namespace Swift
