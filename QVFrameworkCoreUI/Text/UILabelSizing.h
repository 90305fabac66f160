#pragma once

#include "Platform/UIKit/Text/Label.h"

namespace QVFrameworkCoreUI {

// Sizing labels to their text, as host code reaches it by name. Every resize keeps the label's
// top-left corner. Each entry first checks that it runs on the main thread (a violation is reported,
// naming "QVFrameworkCoreUI/UILabel+Sizing", and it goes on). "Without text" is a label whose text is
// none; labels always have a font here.

// qvHeightToFit: one line high (the font's line height), width unchanged.
void qvHeightToFit(UIKit::Label& label);
// qvSetHeightForTextInBounds: the height of the text wrapped within `size` (line-fragment origin,
// the font only); nothing without text.
void qvSetHeightForTextInBounds(UIKit::Label& label, CoreGraphics::Size size);
// qvWidthToFit: the text's one-line width; nothing without text.
void qvWidthToFit(UIKit::Label& label);
// qvSizeToFitFixedWidth: frame (x, y, width, 0), word wrapping, any number of lines, then sizeToFit.
void qvSizeToFitFixedWidth(UIKit::Label& label, CoreGraphics::Float width);
// qvSetMinimumFontSizeToMinimum: shrinks its font down to half to fit its width.
void qvSetMinimumFontSizeToMinimum(UIKit::Label& label);

} // namespace QVFrameworkCoreUI
