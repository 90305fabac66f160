#pragma once

#include "Platform/Swift/CHandle.h"

#include <hb.h>
#include <pango/pango.h>

namespace Swift {

// A GObject (a Pango layout, context, font map or font), held by one of its references.
template<class T> using GObjectHandle = CHandle<T, g_object_unref>;

// Pango's plain records and its attribute lists (see CHandle.h).
using PangoFontDescriptionHandle = CHandle<PangoFontDescription, pango_font_description_free>;
using PangoItemHandle = CHandle<PangoItem, pango_item_free>;
using PangoGlyphStringHandle = CHandle<PangoGlyphString, pango_glyph_string_free>;
using PangoLayoutIterHandle = CHandle<PangoLayoutIter, pango_layout_iter_free>;
using PangoAttrListHandle = CHandle<PangoAttrList, pango_attr_list_unref>;

// HarfBuzz, which shapes Pango's text: its sets and shape plans.
using HarfBuzzSetHandle = CHandle<hb_set_t, hb_set_destroy>;
using HarfBuzzShapePlanHandle = CHandle<hb_shape_plan_t, hb_shape_plan_destroy>;

} // namespace Swift
