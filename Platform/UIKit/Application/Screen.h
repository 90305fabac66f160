#pragma once

#include "Platform/CoreGraphics/Rect.h"

#include <memory>
#include <mutex>

namespace UIKit {

// A display. There is no display here: the main screen's facts are values that the host (or a test)
// sets, starting as a 390 x 844 point phone screen at scale 3. Safe to read and set from any thread.
class Screen {
public:
    // The screen the app's interface is shown on; one per process.
    static const std::shared_ptr<Screen>& main();
    static std::shared_ptr<Screen> create(CoreGraphics::Rect bounds, double scale);

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // In points, in the current interface orientation.
    CoreGraphics::Rect bounds() const;
    void setBounds(const CoreGraphics::Rect& bounds);
    // Pixels per point.
    double scale() const;
    void setScale(double scale);

private:
    Screen(CoreGraphics::Rect bounds, double scale)
        : m_bounds(bounds)
        , m_scale(scale)
    { }

    mutable std::mutex m_mutex;
    CoreGraphics::Rect m_bounds;
    double m_scale;
};

} // namespace UIKit
