#pragma once

// The framework's copy of the geometry it uses: the rect edges, setWidth and setHeight, the size
// operators (+ and -, found with the sizes), maxValues and minValues of sizes, and the insets'
// edgeInsetsWithValue, width and height. Stateless, so the UI module's code under the framework's
// namespace: one implementation.

#include "QVFrameworkCoreUI/Geometry/CGRectExtensions.h"
#include "QVFrameworkCoreUI/Geometry/CGSizeExtensions.h"
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsExtensions.h"

namespace Abacor {

using QVFrameworkCoreUI::bottom;
using QVFrameworkCoreUI::left;
using QVFrameworkCoreUI::right;
using QVFrameworkCoreUI::setBottom;
using QVFrameworkCoreUI::setLeft;
using QVFrameworkCoreUI::setRight;
using QVFrameworkCoreUI::setTop;
using QVFrameworkCoreUI::top;

using QVFrameworkCoreUI::setHeight;
using QVFrameworkCoreUI::setWidth;

using QVFrameworkCoreUI::maxValues;
using QVFrameworkCoreUI::minValues;

using QVFrameworkCoreUI::edgeInsetsWithValue;
using QVFrameworkCoreUI::height;
using QVFrameworkCoreUI::width;

} // namespace Abacor
