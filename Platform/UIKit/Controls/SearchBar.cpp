/*
 * Decides when a text field's clear button shows, and builds a search bar that owns one such field
 * and keeps it inset within its bounds.
 */
#include "Platform/UIKit/Controls/SearchBar.h"

#include <algorithm>

namespace UIKit {

bool TextField::isClearButtonShown(bool isEditing) const noexcept
{
    if (m_text.empty())
        return false;
    switch (m_clearButtonMode) {
    case TextFieldViewMode::never:
        return false;
    case TextFieldViewMode::whileEditing:
        return isEditing;
    case TextFieldViewMode::unlessEditing:
        return !isEditing;
    case TextFieldViewMode::always:
        return true;
    }
    // Reached only by a mode outside the four named values.
    return false;
}

std::shared_ptr<SearchBar> SearchBar::create(CoreGraphics::Rect frame)
{
    auto bar = std::shared_ptr<SearchBar>(new SearchBar(frame));
    // Added here because no shared_ptr owns the bar yet while its constructor runs.
    bar->addSubview(bar->m_searchTextField);
    return bar;
}

SearchBar::SearchBar(CoreGraphics::Rect frame)
    : View(frame)
    , m_searchTextField(TextField::create())
{
    m_searchTextField->setClearButtonMode(TextFieldViewMode::whileEditing);
}

void SearchBar::layoutSubviews()
{
    auto bounds = this->bounds();
    constexpr CoreGraphics::Float inset = 8;
    // Sizes stop at 0: a bar 10 points wide would otherwise give 10 - 16 = -6.
    m_searchTextField->setFrame({ bounds.origin.x + inset, bounds.origin.y + inset,
        std::max<CoreGraphics::Float>(0, bounds.size.width - 2 * inset),
        std::max<CoreGraphics::Float>(0, bounds.size.height - 2 * inset) });
    View::layoutSubviews();
}

} // namespace UIKit
