/*
 * Rounds insets to whole device pixels, using the scale that IdiomTools reports.
 */
#include "QVFrameworkCoreUI/Geometry/UIEdgeInsetsExtensions.h"

#include "QVFrameworkCoreLogic/Device/IdiomTools.h"

#include <cmath>

namespace QVFrameworkCoreUI {

UIKit::EdgeInsets screenScaleRound(const UIKit::EdgeInsets& insets)
{
    double scale = QVFrameworkCoreLogic::IdiomTools::window()->scale();
    // At scale 2, 10.3 becomes 20.6, rounds to 21 and gives 10.5.
    auto snap = [scale](CoreGraphics::Float value) { return std::round(value * scale) / scale; };
    return { snap(insets.top), snap(insets.left), snap(insets.bottom), snap(insets.right) };
}

} // namespace QVFrameworkCoreUI
