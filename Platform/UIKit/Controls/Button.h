#pragma once

#include "Platform/UIKit/Controls/Control.h"
#include "Platform/UIKit/Text/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace UIKit {

// A control with a title per state, as the platform's custom button: a state without a title (or
// title colour) of its own shows the normal state's; the default title colour is white. The title
// label sits centred in the bounds, sized to its text. Main thread only.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());

    const std::shared_ptr<Label>& titleLabel() const noexcept { return m_titleLabel; }

    std::optional<std::string> title(ControlState state) const;
    // None removes the state's own title.
    void setTitle(std::optional<std::string> title, ControlState state);
    std::shared_ptr<Color> titleColor(ControlState state) const;
    // Null removes the state's own colour.
    virtual void setTitleColor(std::shared_ptr<Color> color, ControlState state);
    // What the current state shows.
    std::optional<std::string> currentTitle() const { return title(state()); }
    std::shared_ptr<Color> currentTitleColor() const { return titleColor(state()); }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    void layoutSubviews() override;
    CoreGraphics::Size sizeThatFits(CoreGraphics::Size size) const override;
    CoreGraphics::Size intrinsicContentSize() const override;

protected:
    explicit Button(CoreGraphics::Rect frame);
    explicit Button(Foundation::KeyedUnarchiver& coder);

    // Puts the title label in (once the button is shared; a button made from an archive gets it at
    // its first layout).
    void setUpTitleLabel();

private:
    void updateTitle();

    std::shared_ptr<Label> m_titleLabel;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, std::shared_ptr<Color>> m_titleColors;
};

} // namespace UIKit
