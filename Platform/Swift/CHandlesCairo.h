#pragma once

#include "Platform/Swift/CHandle.h"

// Cairo's types and their destroy functions, declared as <cairo.h> declares them, so that a header
// holding a handle keeps Cairo's header out of those that include it.
// NOLINTBEGIN(bugprone-reserved-identifier): Cairo's own names
using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;
using cairo_pattern_t = struct _cairo_pattern;
using cairo_path_t = struct cairo_path;
using cairo_font_options_t = struct _cairo_font_options;
// NOLINTEND(bugprone-reserved-identifier)
extern "C" {
void cairo_destroy(cairo_t* cr);
void cairo_surface_destroy(cairo_surface_t* surface);
void cairo_pattern_destroy(cairo_pattern_t* pattern);
void cairo_path_destroy(cairo_path_t* path);
void cairo_font_options_destroy(cairo_font_options_t* options);
}

namespace Swift {

// Cairo's objects, each held by one of its references (see CHandle.h).
using CairoHandle = CHandle<cairo_t, cairo_destroy>;
using CairoSurfaceHandle = CHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoPatternHandle = CHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoPathHandle = CHandle<cairo_path_t, cairo_path_destroy>;
using CairoFontOptionsHandle = CHandle<cairo_font_options_t, cairo_font_options_destroy>;

} // namespace Swift
