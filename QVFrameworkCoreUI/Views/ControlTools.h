#pragma once

#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Presentation/NavigationController.h"
#include "Platform/UIKit/Controls/SearchBar.h"
#include "Platform/UIKit/Views/StackView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreUI {

namespace ControlToolsFile {
inline constexpr std::string_view navigationBar = "QVFrameworkCoreUI/UINavigationBar+Tools";
inline constexpr std::string_view searchBar = "QVFrameworkCoreUI/UISearchBar+Tools";
inline constexpr std::string_view stackView = "QVFrameworkCoreUI/UIStackView+Tools";
} // namespace ControlToolsFile

// Run-time entry setOpaqueBackgroundColorForStandardAppearanceWithColor: the standard appearance's
// background colour becomes `color`; nothing else of the appearance changes.
void setOpaqueBackgroundColorForStandardAppearanceWithColor(
    UIKit::NavigationBar& bar, std::shared_ptr<UIKit::Color> color);
// Run-time entry setScrollEdgeAppearanceToStandard: the scroll-edge appearance becomes the standard
// appearance object itself.
void setScrollEdgeAppearanceToStandard(UIKit::NavigationBar& bar);

// Run-time entry textField: the bar's search text field.
std::shared_ptr<UIKit::TextField> textField(const UIKit::SearchBar& bar);
// Run-time entry setWithClearButtonMode: sets the clear-button mode of the field that the textField
// entry gives (so that call is checked as well).
void setWithClearButtonMode(UIKit::SearchBar& bar, UIKit::TextFieldViewMode mode);

// addArrangedSubview for each view in order, each checked for the main thread (naming
// "QVFrameworkCoreUI/Collection+AutoLayout").
void addArrangedSubviews(UIKit::StackView& stack, const std::vector<std::shared_ptr<UIKit::View>>& views);
// For each arranged subview in order (each checked, naming "QVFrameworkCoreUI/UIStackView+Tools"):
// out of the arrangement, then out of the view tree.
void removeAllArrangedSubviews(UIKit::StackView& stack);

} // namespace QVFrameworkCoreUI
