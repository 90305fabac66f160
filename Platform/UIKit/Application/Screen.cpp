/*
 * Creates the main screen on first use and other screens on request, and guards each one's bounds
 * and scale with its mutex. Every accessor locks by itself, so reading bounds and then scale may
 * span an update made between the two calls.
 */
#include "Platform/UIKit/Application/Screen.h"

namespace UIKit {

const std::shared_ptr<Screen>& Screen::main()
{
    static const std::shared_ptr<Screen> screen = create({ 0, 0, 390, 844 }, 3);
    return screen;
}

std::shared_ptr<Screen> Screen::create(CoreGraphics::Rect bounds, double scale)
{
    return std::shared_ptr<Screen>(new Screen(bounds, scale));
}

// Returns a copy made under the lock, so later changes do not reach the caller's value.
CoreGraphics::Rect Screen::bounds() const
{
    std::lock_guard lock(m_mutex);
    return m_bounds;
}

void Screen::setBounds(const CoreGraphics::Rect& bounds)
{
    std::lock_guard lock(m_mutex);
    m_bounds = bounds;
}

double Screen::scale() const
{
    std::lock_guard lock(m_mutex);
    return m_scale;
}

void Screen::setScale(double scale)
{
    std::lock_guard lock(m_mutex);
    m_scale = scale;
}

} // namespace UIKit
