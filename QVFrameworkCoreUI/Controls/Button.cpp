/*
 * Implements a UIKit button with background colours per control state and a list of closures run
 * on touch up. The colours sit in a map keyed by raw state bits; updateBackgroundColor picks the
 * entry for the current state and paints it through the base view. The last painted colour is
 * remembered, so a different one on the view means it was set through the plain view interface,
 * and adoptPlainViewColor then stores it as the normal colour.
 */
#include "QVFrameworkCoreUI/Controls/Button.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Runtime/RuntimeClass.h"
#include "QVFrameworkCoreLogic/Extensions/ColorExtensions.h"

namespace QVFrameworkCoreUI {

using UIKit::Color;
using UIKit::ControlState;

namespace {
constexpr std::string_view fileText = "QVFrameworkCoreUI/Button";

const Foundation::RuntimeClassRegistration registration("QVButton", [] { return Button::create(); });

// The constant exists for its initializer, which registers the class for unarchiving during static
// initialization.
const bool archiveRegistration = [] {
    Foundation::ArchiveClassRegistry::shared().registerClass<Button>();
    return true;
}();
} // namespace

std::shared_ptr<Button> Button::create(CoreGraphics::Rect frame)
{
    Dispatch::MainActor::checkIsolated(fileText);
    auto button = std::shared_ptr<Button>(new Button(frame));
    button->setUpTitleLabel();
    return button;
}

Button::Button(CoreGraphics::Rect frame)
    : UIKit::Button(frame)
{
    // The button's own target: it lives as long as the button, so it may name it directly.
    addTarget(
        [this](UIKit::Control&, UIKit::ControlEvents) { tapped(); }, UIKit::ControlEvents::touchUpInside);
}

Button::Button(Foundation::KeyedUnarchiver& coder)
    : UIKit::Button(coder)
{
    Dispatch::MainActor::checkIsolated(fileText);
    addTarget(
        [this](UIKit::Control&, UIKit::ControlEvents) { tapped(); }, UIKit::ControlEvents::touchUpInside);
}

const Foundation::ArchiveClass& Button::archiveClass()
{
    // The class name is followed by its ancestors, nearest first.
    static const Foundation::ArchiveClass archived(
        "QVButton", { "UIButton", "UIControl", "UIView", "UIResponder", "NSObject" });
    return archived;
}

void Button::encodeWithCoder(Foundation::KeyedArchiver&) const
{
    // Colours and closures are set up in code; the archive names the class only.
}

std::shared_ptr<Color> Button::derivedColor(const std::shared_ptr<Color>& color, double factor)
{
    return QVFrameworkCoreLogic::adjustBrightness(color, factor);
}

std::shared_ptr<Color> Button::backgroundColor() const
{
    Dispatch::MainActor::checkIsolated(fileText);
    // A colour set on the plain view is returned without being adopted, since this method is
    // const; the next update adopts it.
    if (wasSetAsPlainView())
        return View::backgroundColor();
    auto found = m_backgroundColors.find(ControlState::normalBits);
    return found == m_backgroundColors.end() ? nullptr : found->second;
}

void Button::setBackgroundColor(std::shared_ptr<Color> color)
{
    setBackgroundColor(std::move(color), ControlState::normal());
}

bool Button::wasSetAsPlainView() const
{
    // Compares pointers, not colour components: an equal colour in another object counts as set
    // from outside.
    return View::backgroundColor() != m_shownBackgroundColor;
}

void Button::adoptPlainViewColor()
{
    if (!wasSetAsPlainView())
        return;
    auto color = View::backgroundColor();
    // Recorded before storing, so that the next check sees no difference and does not adopt the
    // same colour again.
    m_shownBackgroundColor = color;
    storeBackgroundColor(std::move(color), ControlState::normal());
}

void Button::setBackgroundColor(std::shared_ptr<Color> color, ControlState state)
{
    Dispatch::MainActor::checkIsolated(fileText);
    // Must come before the store: otherwise updateBackgroundColor would adopt the pending plain
    // view colour afterwards and overwrite a normal colour stored here.
    adoptPlainViewColor();
    storeBackgroundColor(std::move(color), state);
    updateBackgroundColor();
}

void Button::storeBackgroundColor(std::shared_ptr<Color> color, ControlState state)
{
    // A normal colour also replaces the highlighted and disabled entries, so custom colours for
    // those states must be set after it. A null normal colour leaves both entries alone, and
    // selected never gets a derived one.
    if (color && state == ControlState::normal()) {
        m_backgroundColors[ControlState::highlightedBit] = derivedColor(color, highlightedDefaultBrightness);
        m_backgroundColors[ControlState::disabledBit] = derivedColor(color, disabledDefaultBrightness);
    }
    m_backgroundColors[state.rawValue] = std::move(color);
}

void Button::setTitleColor(std::shared_ptr<Color> color, ControlState state)
{
    Dispatch::MainActor::checkIsolated(fileText);
    // The derived colours come back through this method with a state other than normal, so the
    // recursion ends after one level. As with backgrounds, setting the normal colour overwrites
    // earlier highlighted and disabled ones.
    UIKit::Button::setTitleColor(color, state);
    if (color && state == ControlState::normal()) {
        setTitleColor(derivedColor(color, highlightedDefaultBrightness), ControlState::highlighted());
        setTitleColor(derivedColor(color, disabledDefaultBrightness), ControlState::disabled());
    }
}

void Button::setHighlighted(bool highlighted)
{
    Dispatch::MainActor::checkIsolated(fileText);
    UIKit::Button::setHighlighted(highlighted);
    // Runs after the base call because it reads the new state back; setSelected and setEnabled
    // keep the same order.
    updateBackgroundColor();
}

void Button::setSelected(bool selected)
{
    Dispatch::MainActor::checkIsolated(fileText);
    UIKit::Button::setSelected(selected);
    updateBackgroundColor();
}

void Button::setEnabled(bool enabled)
{
    Dispatch::MainActor::checkIsolated(fileText);
    UIKit::Button::setEnabled(enabled);
    updateBackgroundColor();
}

void Button::updateBackgroundColor()
{
    adoptPlainViewColor();
    bool highlighted = isHighlighted();
    bool selected = isSelected();
    bool disabled = !isEnabled();
    // Keys are state bits: 1 highlighted, 2 disabled, 4 selected, so 5 is highlighted and
    // selected, 6 disabled and selected. Combinations are tried before single states. A disabled,
    // selected button with entries 0, 2 and 4 finds no 6 and takes 4, because selected is tried
    // before disabled.
    auto entry = [&](unsigned key) { return m_backgroundColors.find(key); };
    auto chosen = m_backgroundColors.end();
    if (highlighted && selected && entry(5) != m_backgroundColors.end())
        chosen = entry(5);
    else if (disabled && selected && entry(6) != m_backgroundColors.end())
        chosen = entry(6);
    else if (highlighted && entry(1) != m_backgroundColors.end())
        chosen = entry(1);
    else if (selected && entry(4) != m_backgroundColors.end())
        chosen = entry(4);
    else if (disabled && entry(2) != m_backgroundColors.end())
        chosen = entry(2);
    else
        chosen = entry(0);
    // Without even a normal entry the background becomes transparent; an entry that holds null is
    // passed on as null.
    m_shownBackgroundColor = chosen != m_backgroundColors.end() ? chosen->second : Color::create(0, 0, 0, 0);
    // The qualified call paints the base view directly; the button's own setter would store the
    // colour as the normal one and update again.
    View::setBackgroundColor(m_shownBackgroundColor);
}

void Button::addOnTouchUp(OnTouchUp closure)
{
    Dispatch::MainActor::checkIsolated(fileText);
    // Closures run in the order added, and the same one added twice runs twice. The button owns
    // them until removeAllOnTouchUp, so a closure holding a strong reference to the button keeps
    // it alive until then.
    m_onTouchUps.push_back(std::move(closure));
}

void Button::removeAllOnTouchUp()
{
    Dispatch::MainActor::checkIsolated(fileText);
    m_onTouchUps.clear();
}

void Button::tapped()
{
    Dispatch::MainActor::checkIsolated(fileText);
    // A closure may add or remove closures: this touch runs the list as it was.
    auto snapshot = m_onTouchUps;
    for (const auto& closure : snapshot) {
        // An empty closure can be in the list, and calling an empty std::function would throw.
        if (closure)
            closure(*this);
    }
}

} // namespace QVFrameworkCoreUI
