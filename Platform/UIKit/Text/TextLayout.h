#pragma once

#include "Platform/CoreGraphics/Rect.h"
#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Text/ParagraphStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Pango's own types, so that its headers stay out of ours.
using PangoContext = struct _PangoContext; // NOLINT(bugprone-reserved-identifier): Pango's own name
using PangoLayout = struct _PangoLayout; // NOLINT(bugprone-reserved-identifier): Pango's own name
using PangoLayoutLine = struct _PangoLayoutLine; // NOLINT(bugprone-reserved-identifier): Pango's own name

namespace CoreGraphics {
class Context;
}

namespace UIKit {

class PangoCairoDrawing;

// The text system under fonts, attributed strings and labels: Pango over a private fontconfig
// configuration that holds only DejaVu Sans and DejaVu Sans Bold (the files of fonts-dejavu-core),
// so a text measures the same on every machine whatever fonts it has. One point is one unit of
// Pango's (resolution 72); metric hinting and glyph-position rounding are off, so widths are
// fractional and do not depend on the drawing scale. Each thread has its own font map and context
// (Pango's are not shareable); texts are measured on the thread that asks. Pango is reached through
// the drawing library (DrawingLibrary.h), loaded with the first text measured.
namespace TextSystem {

// Lengths at or above this many points, and non-finite ones, count as unbounded: Pango's units
// overflow a little past two million points.
inline constexpr double maximumLength = 1'000'000;
// The length when it bounds anything: none when it is not positive, not finite or not below
// maximumLength.
std::optional<double> boundedLength(double length);
// Font sizes are clamped to 0 ... this before they reach Pango (a larger size overflows it at once).
inline constexpr double maximumFontSize = 10'000;
// The size clamped so: 0 when it is not positive.
double clampedFontSize(double size);
// The folder the two faces are read from.
const char* fontDirectory();
// The calling thread's Pango context, for code that measures with Pango directly (benchmarks).
PangoContext* pangoContext();
// How many TextLayouts (each one or more Pango layouts) the process has made so far, on every thread; what a
// measurement or a redraw costs in layouts is the difference across it.
std::uint64_t layoutsMade();

} // namespace TextSystem

// One text laid out for measuring and drawing: the attributed string's fonts and colours, the first
// paragraph style's alignment, a width to wrap in (none: one line per paragraph) and how lines
// break and end. Fonts default to the system font of 12 points and colours to black, as the
// platform's string drawing does.
//
// The text reaches Pango made valid: each byte of an invalid UTF-8 sequence, and each NUL, becomes
// U+FFFD, and the text after it is kept. Paragraphs end at a line feed, a carriage return (with
// its line feed), U+2028 or U+2029; one that ends the text starts no line of its own ("12\n" is
// one line, "\n" one empty line in the text's font, "\n\n" two). The time taken grows
// with the length of the text, not its square: paragraphs are laid out a few thousand bytes at a
// time, and a longer paragraph in pieces of a few lines (a wrapped line breaks exactly where one
// layout of the whole paragraph breaks it; an unwrapped one is measured piece by piece). Pieces are
// cut at a grapheme's start after a tab or a space (on one line, after a space only past the
// paragraph's last tab), where shaping cannot join the two sides and tab stops stay where one
// layout has them, so every size is one layout's; only a paragraph with no such place in the most
// bytes a layout takes (tens of kilobytes) is cut between graphemes, shaped apart. Where the text
// is printable ASCII in one run and the result follows from shaping it (a short paragraph that
// fits on one line; a long wrapped paragraph's lines after its first few, breaks inside words and
// their hyphens included), it is shaped without a layout and its lines are laid out only when
// drawn: a megabyte of words or of one unbroken run of any characters measures in well under a
// second. Lengths are summed in doubles, so a line millions of points long
// measures exactly. Left and right alignment mean left and right whatever the text's direction;
// natural and justified alignment follow each paragraph's direction (right-to-left paragraphs to
// the right).
class TextLayout {
public:
    struct Options {
        // None (or not positive, or unbounded): no wrapping.
        std::optional<double> width {};
        // Wrapping modes wrap within the width (words, else characters; characters); the clipping
        // and truncating modes keep each paragraph on one line, truncating ones ending it with an
        // ellipsis where it passes the width.
        LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
        // Wrap even with a clipping or truncating mode, which then applies to the last line (as a
        // label does).
        bool wrapsAlways = false;
        // 0: as many lines as the text has.
        int maximumNumberOfLines = 0;
        // Only lines that fit completely within this height count (always the first one).
        std::optional<double> maximumHeight {};
        // Lines are font leading further apart.
        bool usesFontLeading = false;
        // Each font is this much of its size (a label's shrinking).
        double fontScale = 1;
    };

    TextLayout(const AttributedString& text, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The laid-out size: the widest line and the counted lines' height. An empty text is 0 x 0.
    CoreGraphics::Size size() const { return m_size; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Whether lines were left out, or a line was ended with an ellipsis.
    bool isTruncated() const { return m_truncated; }
    // Draws the counted lines from the box's top-left corner, aligned within the box's width and
    // clipped to the box where it is bounded, in the context's user space: onto its surface when it
    // has one (an image context), else nothing is drawn.
    void draw(CoreGraphics::Context& context, const CoreGraphics::Rect& box) const;

    // One counted line: one piece of a Pango layout, several side by side (a long unwrapped
    // paragraph), or none (measured without a layout; one is made when it is drawn). Positions
    // are in points from the first line's top and the line's left edge.
    struct Line {
        struct Piece {
            PangoLayoutLine* line = nullptr;
            double x = 0;
        };
        std::vector<Piece> pieces;
        double top = 0;
        double baseline = 0;
        double bottom = 0;
        double width = 0;
        // Between the ink's right edge and the logical right edge.
        double trailingRoom = 0;
        bool ellipsized = false;
        bool rightToLeft = false;
    };

private:
    class Builder;
    friend class Builder;
    struct Deferred;
    // The Pango side, in the drawing library (Drawing/TextLayout.cpp): laying the text out,
    // drawing the lines and letting go of the layouts, for the constructor, draw and the destructor.
    friend class PangoCairoDrawing;
    void build(const AttributedString& text, const Options& options);
    void drawLines(CoreGraphics::Context& context, const CoreGraphics::Rect& box) const;
    void releaseLayouts();

    std::vector<PangoLayout*> m_layouts;
    std::vector<Line> m_lines;
    CoreGraphics::Size m_size;
    bool m_truncated = false;
    TextAlignment m_alignment = TextAlignment::natural;
    // The width Pango laid the lines out in, when it had one: lines are aligned within it.
    std::optional<double> m_layoutWidth;
    // What draws the lines that were measured without a Pango layout: none when every line has one.
    // Made and read by the drawing library alone (shared, so that the type stays its own).
    std::shared_ptr<Deferred> m_deferred;
};

} // namespace UIKit
