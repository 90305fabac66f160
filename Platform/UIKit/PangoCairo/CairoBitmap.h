#pragma once

#include "Platform/Swift/CHandlesCairo.h"
#include "Platform/UIKit/Drawing/Image.h"

#include <memory>

namespace UIKit {

// Between this library's bitmaps and Cairo image surfaces, for its drawing code (the image context
// and the bitmap context).

// The bitmap as a new premultiplied ARGB32 surface; none when its pixels do not fill its size or
// Cairo cannot hold it (a side over 32767).
Swift::CairoSurfaceHandle createCairoSurface(const Bitmap& bitmap);

// An image surface's pixels (ARGB32, or RGB24 read as opaque) as a bitmap, not premultiplied, sRGB.
std::shared_ptr<Bitmap> bitmapOfCairoSurface(cairo_surface_t* surface);

} // namespace UIKit
