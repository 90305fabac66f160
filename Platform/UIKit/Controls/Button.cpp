/*
 * Picks a title and a colour for the current control state and shows them in one label. Setters
 * store their value, then run updateTitle, which looks both up again, writes them to the label and
 * asks for a layout, where the label is sized and centred.
 */
#include "Platform/UIKit/Controls/Button.h"

namespace UIKit {

using CoreGraphics::Rect;
using CoreGraphics::Size;

std::shared_ptr<Button> Button::create(Rect frame)
{
    auto button = std::shared_ptr<Button>(new Button(frame));
    button->setUpTitleLabel();
    return button;
}

Button::Button(Rect frame)
    : Control(frame)
    , m_titleLabel(Label::create())
{ }

Button::Button(Foundation::KeyedUnarchiver& coder)
    : Control(coder)
    , m_titleLabel(Label::create())
{
    setNeedsLayout();
}

void Button::setUpTitleLabel()
{
    // Each layout pass calls this, so the check keeps it from adding the label again and asking
    // for yet another layout through updateTitle.
    if (m_titleLabel->superview().get() == this)
        return;
    m_titleLabel->setTextAlignment(TextAlignment::center);
    addSubview(m_titleLabel);
    updateTitle();
}

std::optional<std::string> Button::title(ControlState state) const
{
    // The whole bit set is the key. Highlighted and selected together is 1 + 4 = 5: without an
    // entry under 5 the lookup goes straight to 0, the normal state, and doesn't try 1 or 4.
    if (auto found = m_titles.find(state.rawValue); found != m_titles.end())
        return found->second;
    if (auto normal = m_titles.find(ControlState::normalBits); normal != m_titles.end())
        return normal->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    if (title)
        m_titles[state.rawValue] = std::move(*title);
    else
        m_titles.erase(state.rawValue);
    updateTitle();
}

std::shared_ptr<Color> Button::titleColor(ControlState state) const
{
    if (auto found = m_titleColors.find(state.rawValue); found != m_titleColors.end())
        return found->second;
    if (auto normal = m_titleColors.find(ControlState::normalBits); normal != m_titleColors.end())
        return normal->second;
    static const std::shared_ptr<Color> white = Color::create(1, 1, 1, 1);
    return white;
}

void Button::setTitleColor(std::shared_ptr<Color> color, ControlState state)
{
    if (color)
        m_titleColors[state.rawValue] = std::move(color);
    else
        m_titleColors.erase(state.rawValue);
    updateTitle();
}

void Button::setEnabled(bool enabled)
{
    // The base must store the flag first, since updateTitle picks the title from state().
    Control::setEnabled(enabled);
    updateTitle();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    updateTitle();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    updateTitle();
}

void Button::updateTitle()
{
    if (!m_titleLabel)
        return;
    m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    setNeedsLayout();
}

void Button::layoutSubviews()
{
    Control::layoutSubviews();
    // A button made from an archive gets its label at its first layout.
    setUpTitleLabel();
    Size fitting = m_titleLabel->sizeThatFits(bounds().size);
    // With bounds of 100 by 40 at the origin and a fitting size of 140 by 20, the label gets 100
    // by 20 at x 0, y 10.
    Size shown { std::min(fitting.width, bounds().width()), std::min(fitting.height, bounds().height()) };
    m_titleLabel->setFrame(
        { bounds().midX() - shown.width / 2, bounds().midY() - shown.height / 2, shown.width, shown.height });
}

Size Button::sizeThatFits(Size size) const
{
    return m_titleLabel->sizeThatFits(size);
}

Size Button::intrinsicContentSize() const
{
    return m_titleLabel->intrinsicContentSize();
}

} // namespace UIKit
