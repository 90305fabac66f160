#pragma once

// The framework's copy of the frame layout vocabulary. It keeps no state and makes no thread
// checks, so the framework uses the UI module's code under its own namespace: one implementation.

#include "QVFrameworkCoreUI/Layout/FrameLayout.h"

namespace Abacor {

using QVFrameworkCoreUI::Positionable;
using QVFrameworkCoreUI::PositionableConformance;
using QVFrameworkCoreUI::Sizeable;
using QVFrameworkCoreUI::SizeableConformance;

// A layer's centre, the readers and the writers.
using QVFrameworkCoreUI::bottom;
using QVFrameworkCoreUI::center;
using QVFrameworkCoreUI::frameHeight;
using QVFrameworkCoreUI::frameSize;
using QVFrameworkCoreUI::frameWidth;
using QVFrameworkCoreUI::height;
using QVFrameworkCoreUI::horizontalCenter;
using QVFrameworkCoreUI::left;
using QVFrameworkCoreUI::right;
using QVFrameworkCoreUI::setBottom;
using QVFrameworkCoreUI::setBottomHeight;
using QVFrameworkCoreUI::setCenter;
using QVFrameworkCoreUI::setFrameHeight;
using QVFrameworkCoreUI::setFrameSize;
using QVFrameworkCoreUI::setFrameWidth;
using QVFrameworkCoreUI::setHeight;
using QVFrameworkCoreUI::setHorizontalCenter;
using QVFrameworkCoreUI::setLeft;
using QVFrameworkCoreUI::setLeftBottom;
using QVFrameworkCoreUI::setLeftRight;
using QVFrameworkCoreUI::setLeftTop;
using QVFrameworkCoreUI::setLeftTopWidthHeight;
using QVFrameworkCoreUI::setLeftWidth;
using QVFrameworkCoreUI::setRight;
using QVFrameworkCoreUI::setRightBottom;
using QVFrameworkCoreUI::setRightTop;
using QVFrameworkCoreUI::setRightWidth;
using QVFrameworkCoreUI::setSize;
using QVFrameworkCoreUI::setTop;
using QVFrameworkCoreUI::setTopBottom;
using QVFrameworkCoreUI::setTopHeight;
using QVFrameworkCoreUI::setVerticalCenter;
using QVFrameworkCoreUI::setWidth;
using QVFrameworkCoreUI::setWidthHeight;
using QVFrameworkCoreUI::size;
using QVFrameworkCoreUI::top;
using QVFrameworkCoreUI::verticalCenter;
using QVFrameworkCoreUI::width;

// Placing and centring.
using QVFrameworkCoreUI::centerHorizontal;
using QVFrameworkCoreUI::centerIn;
using QVFrameworkCoreUI::centerVertical;
using QVFrameworkCoreUI::putAbove;
using QVFrameworkCoreUI::putBelow;
using QVFrameworkCoreUI::putLeftOf;
using QVFrameworkCoreUI::putRightOf;

using QVFrameworkCoreUI::isVisible;
using QVFrameworkCoreUI::setIsVisible;

} // namespace Abacor
