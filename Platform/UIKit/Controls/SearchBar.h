#pragma once

#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <string>

namespace UIKit {

// Raw values as the platform's.
enum class TextFieldViewMode { never = 0, whileEditing = 1, unlessEditing = 2, always = 3 };

// An editable line of text: its text, placeholder and when its clear button shows. Editing and
// drawing the text are not part of this toolkit yet.
class TextField : public View {
public:
    static std::shared_ptr<TextField> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero())
    {
        return std::shared_ptr<TextField>(new TextField(frame));
    }

    const std::string& text() const noexcept { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    const std::string& placeholder() const noexcept { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    TextFieldViewMode clearButtonMode() const noexcept { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode) noexcept { m_clearButtonMode = mode; }
    // Whether the clear button shows now: it needs text, and the mode must fit `isEditing`.
    bool isClearButtonShown(bool isEditing) const noexcept;

protected:
    explicit TextField(CoreGraphics::Rect frame)
        : View(frame)
    { }

private:
    std::string m_text;
    std::string m_placeholder;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::never;
};

// A search field in a bar. Its text field exists from the start and is its subview; the bar's text is
// the field's.
class SearchBar : public View {
public:
    static std::shared_ptr<SearchBar> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    // The search bar's own field, a search text field: its clear button shows while editing.
    const std::shared_ptr<TextField>& searchTextField() const noexcept { return m_searchTextField; }
    const std::string& text() const noexcept { return m_searchTextField->text(); }
    void setText(std::string text) { m_searchTextField->setText(std::move(text)); }
    const std::string& placeholder() const noexcept { return m_searchTextField->placeholder(); }
    void setPlaceholder(std::string placeholder)
    {
        m_searchTextField->setPlaceholder(std::move(placeholder));
    }

    // The field fills the bar, inset by 8 points on each side.
    void layoutSubviews() override;

protected:
    explicit SearchBar(CoreGraphics::Rect frame);

private:
    std::shared_ptr<TextField> m_searchTextField;
};

} // namespace UIKit
