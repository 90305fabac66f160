/*
 * Helpers for navigation bars, search bars and stack views that check for the main thread and then
 * pass the work on to the control.
 */
#include "QVFrameworkCoreUI/Views/ControlTools.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "QVFrameworkCoreUI/Views/UIViewTools.h"

namespace QVFrameworkCoreUI {

using Dispatch::MainActor::checkIsolated;

void setOpaqueBackgroundColorForStandardAppearanceWithColor(
    UIKit::NavigationBar& bar, std::shared_ptr<UIKit::Color> color)
{
    checkIsolated(ControlToolsFile::navigationBar);
    bar.standardAppearance()->setBackgroundColor(std::move(color));
}

void setScrollEdgeAppearanceToStandard(UIKit::NavigationBar& bar)
{
    checkIsolated(ControlToolsFile::navigationBar);
    bar.setScrollEdgeAppearance(bar.standardAppearance());
}

std::shared_ptr<UIKit::TextField> textField(const UIKit::SearchBar& bar)
{
    checkIsolated(ControlToolsFile::searchBar);
    return bar.searchTextField();
}

void setWithClearButtonMode(UIKit::SearchBar& bar, UIKit::TextFieldViewMode mode)
{
    checkIsolated(ControlToolsFile::searchBar);
    // Without a field the mode is silently ignored.
    if (auto field = textField(bar))
        field->setClearButtonMode(mode);
}

void addArrangedSubviews(UIKit::StackView& stack, const std::vector<std::shared_ptr<UIKit::View>>& views)
{
    // The check sits inside the loop, so an empty list checks nothing.
    for (const auto& view : views) {
        checkIsolated(ViewToolsFile::collection);
        stack.addArrangedSubview(view);
    }
}

void removeAllArrangedSubviews(UIKit::StackView& stack)
{
    // The loop runs over a local list because each pass changes the stack's own arrangement.
    auto arranged = stack.arrangedSubviews();
    for (const auto& view : arranged) {
        checkIsolated(ControlToolsFile::stackView);
        stack.removeArrangedSubview(view.get());
        // In UIKit, leaving the arrangement does not take a view out of its superview, so this
        // second step is needed.
        view->removeFromSuperview();
    }
}

} // namespace QVFrameworkCoreUI
