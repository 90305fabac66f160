#pragma once

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/UIKit/Controls/Button.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace QVFrameworkCoreUI {

// A button with a background colour per control state (run-time and archive name "QVButton"):
// a normal colour also sets the highlighted (brightness × 0.6) and disabled (× 0.3) ones, title
// colours derive the same way, and closures run on every touch up inside, in the order added, over
// the list as it was when the touch ended. Entries are only added or replaced: storing no colour
// keeps an empty entry, which shows no background (unlike having no entry, which falls through).
// A colour written through a plain view reference (the view's own, non-virtual setter) counts as
// the normal colour, as a write through the button does: it is taken in (with its derived colours)
// at the next state change or colour write, so a press never loses it.
// Main thread only; every entry reports a call from elsewhere ("QVFrameworkCoreUI/Button").
class Button : public UIKit::Button, public Foundation::Coding {
public:
    using OnTouchUp = std::function<void(Button&)>;
    static constexpr double highlightedDefaultBrightness = 0.6;
    static constexpr double disabledDefaultBrightness = 0.3;

    // initWithFrame:
    static std::shared_ptr<Button> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero());
    // initWithCoder: (the archive decodes through it); the button has a zero frame.
    explicit Button(Foundation::KeyedUnarchiver& coder);

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;

    // The colour stored for the normal state (none without an entry or with an empty one), not the
    // colour on screen. These replace the view's own accessors for code that knows the button.
    std::shared_ptr<UIKit::Color> backgroundColor() const;
    void setBackgroundColor(std::shared_ptr<UIKit::Color> color);
    // Stores the entry for the state (an absent colour as an empty entry); a present normal colour
    // also replaces the highlighted and disabled entries by its derivatives.
    virtual void setBackgroundColor(std::shared_ptr<UIKit::Color> color, UIKit::ControlState state);
    // The platform's, then for a present normal colour the derived highlighted and disabled ones.
    void setTitleColor(std::shared_ptr<UIKit::Color> color, UIKit::ControlState state) override;

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;

    virtual void addOnTouchUp(OnTouchUp closure);
    virtual void removeAllOnTouchUp();

    // The stored entries by state raw value (an entry may hold no colour).
    const std::map<unsigned, std::shared_ptr<UIKit::Color>>& backgroundColors() const noexcept
    {
        return m_backgroundColors;
    }
    // The colour with brightness × factor (same hue, saturation, alpha); the colour itself when it
    // has no such components.
    static std::shared_ptr<UIKit::Color> derivedColor(
        const std::shared_ptr<UIKit::Color>& color, double factor);

protected:
    explicit Button(CoreGraphics::Rect frame);

private:
    void updateBackgroundColor();
    void storeBackgroundColor(std::shared_ptr<UIKit::Color> color, UIKit::ControlState state);
    // Whether the view's colour is no longer the one the button last showed: written as a plain view.
    bool wasSetAsPlainView() const;
    void adoptPlainViewColor();
    // tappedWithButton:
    void tapped();

    std::map<unsigned, std::shared_ptr<UIKit::Color>> m_backgroundColors;
    std::vector<OnTouchUp> m_onTouchUps;
    // The colour updateBackgroundColor last gave the view.
    std::shared_ptr<UIKit::Color> m_shownBackgroundColor;
};

} // namespace QVFrameworkCoreUI
