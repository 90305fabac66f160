#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Text/Font.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"

#include <cstddef>
#include <optional>
#include <string>

namespace UIKit {

// The sizes of plain texts in one system font, as TextLayout measures them, remembered so that a
// text measured again (a reused label given a text it or another label showed before, a string
// measured at the same size again) costs a look-up and no layout. Labels and the string-drawing
// sizes share it.
//
// A size depends on nothing but its key: the text system reads only the fonts of the two faces it
// ships, so a remembered size never goes stale, and the key holds every input of the measurement
// (colours are left out: they do not change sizes). Each thread has its own cache, as it has its own
// text system: any thread may measure, without locks, and a cache dies with its thread. A cache
// holds the `capacity` most recently used sizes; texts longer than `longestCachedText` bytes, and
// non-finite font sizes and widths, are measured every time.
namespace TextMeasurementCache {

inline constexpr std::size_t capacity = 2048;
inline constexpr std::size_t longestCachedText = 256;

// What a measurement is made of: the text in the system font of that size and weight, with a
// paragraph style of that alignment, laid out with TextLayout's options of these names.
struct Key {
    std::string text;
    double pointSize = 12;
    Font::Weight weight = Font::Weight::regular;
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    bool wrapsAlways = false;
    int maximumNumberOfLines = 0;
    std::optional<double> width {};

    bool operator==(const Key&) const = default;
};

// TextLayout's size of the key's text and options, measured on this thread's first question for
// the key (or its first since the key was forgotten).
CoreGraphics::Size size(const Key& key);

// The sizes the calling thread's cache holds.
std::size_t count();
// Forgets the calling thread's sizes (benchmarks measure a first view with it).
void clear();

} // namespace TextMeasurementCache

} // namespace UIKit
