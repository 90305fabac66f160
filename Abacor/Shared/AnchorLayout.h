#pragma once

// The framework's copy of the anchor layout vocabulary and pins: the UI module's code under the
// framework's namespace (one implementation), except the relations-around literal, whose framework
// copy makes no thread check.

#include "QVFrameworkCoreUI/Layout/AnchorPins.h"

namespace Abacor {

using QVFrameworkCoreUI::ConstraintList;
using QVFrameworkCoreUI::Edge;
using QVFrameworkCoreUI::LayoutArea;
using QVFrameworkCoreUI::LayoutAreaType;
using QVFrameworkCoreUI::RelationsAround;
using QVFrameworkCoreUI::UILayoutAreaSuperViewProvider;
using QVFrameworkCoreUI::UILayoutAreaType;
using QVFrameworkCoreUI::UIParentViewProvider;

using QVFrameworkCoreUI::activate;
using QVFrameworkCoreUI::activateConstraints;
using QVFrameworkCoreUI::add;
using QVFrameworkCoreUI::constraint;
using QVFrameworkCoreUI::constraintsContaining;
using QVFrameworkCoreUI::constraintToConstant;
using QVFrameworkCoreUI::contentGuide;
using QVFrameworkCoreUI::deactivate;
using QVFrameworkCoreUI::deactivateConstraints;
using QVFrameworkCoreUI::defaultLayoutArea;
using QVFrameworkCoreUI::disableTranslateAutoresizingMask;
using QVFrameworkCoreUI::flipped;
using QVFrameworkCoreUI::layoutArea;
using QVFrameworkCoreUI::layoutMarginLayoutArea;
using QVFrameworkCoreUI::readableContentLayoutArea;
using QVFrameworkCoreUI::safeLayoutArea;
using QVFrameworkCoreUI::setActive;
using QVFrameworkCoreUI::setAutoLayoutIdentifiers;
using QVFrameworkCoreUI::setAutoLayoutPriority;
using QVFrameworkCoreUI::setIdentifier;
using QVFrameworkCoreUI::setPriority;
using QVFrameworkCoreUI::superview;

using QVFrameworkCoreUI::pinAbove;
using QVFrameworkCoreUI::pinBefore;
using QVFrameworkCoreUI::pinBelow;
using QVFrameworkCoreUI::pinBottom;
using QVFrameworkCoreUI::pinBottomToSuperview;
using QVFrameworkCoreUI::pinCenter;
using QVFrameworkCoreUI::pinCenterHorizontal;
using QVFrameworkCoreUI::pinCenterHorizontalToSuperview;
using QVFrameworkCoreUI::pinCenterToSuperview;
using QVFrameworkCoreUI::pinCenterVertical;
using QVFrameworkCoreUI::pinCenterVerticalToSuperview;
using QVFrameworkCoreUI::pinEdges;
using QVFrameworkCoreUI::pinEdgesHorizontal;
using QVFrameworkCoreUI::pinEdgesHorizontalToSuperview;
using QVFrameworkCoreUI::pinEdgesToSuperview;
using QVFrameworkCoreUI::pinEdgesVertical;
using QVFrameworkCoreUI::pinEdgesVerticalToSuperview;
using QVFrameworkCoreUI::pinHeight;
using QVFrameworkCoreUI::pinHeightToSuperView;
using QVFrameworkCoreUI::pinLeading;
using QVFrameworkCoreUI::pinLeadingTop;
using QVFrameworkCoreUI::pinLeadingTopToSuperview;
using QVFrameworkCoreUI::pinLeadingToSuperview;
using QVFrameworkCoreUI::pinNextTo;
using QVFrameworkCoreUI::pinSingleSize;
using QVFrameworkCoreUI::pinSize;
using QVFrameworkCoreUI::pinTop;
using QVFrameworkCoreUI::pinTopToSuperview;
using QVFrameworkCoreUI::pinTrailing;
using QVFrameworkCoreUI::pinTrailingTop;
using QVFrameworkCoreUI::pinTrailingTopToSuperview;
using QVFrameworkCoreUI::pinTrailingToSuperview;
using QVFrameworkCoreUI::pinWidth;
using QVFrameworkCoreUI::pinWidthToSuperView;

// The framework's literal: the same values, no thread check.
RelationsAround relationsAroundWithDictionaryLiteral(
    std::initializer_list<std::pair<RelationsAround::Attribute, UIKit::LayoutRelation>> elements);

} // namespace Abacor
