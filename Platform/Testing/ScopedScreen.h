#pragma once

#include "Platform/Testing/ProcessHooks.h"
#include "Platform/UIKit/Application/Device.h"
#include "Platform/UIKit/Application/Screen.h"

namespace Testing {

// The main screen's bounds and scale and the device's idiom for the object's life (a 390 x 844
// point phone at scale 3 unless told), and the ones it found after (for binaries that link
// Platform/UIKit). Tests may change them meanwhile.
class ScopedScreen {
public:
    explicit ScopedScreen(CoreGraphics::Rect bounds = { 0, 0, 390, 844 }, double scale = 3,
        UIKit::UserInterfaceIdiom idiom = UIKit::UserInterfaceIdiom::phone)
        : m_bounds([] { return UIKit::Screen::main()->bounds(); },
            [](CoreGraphics::Rect restored) { UIKit::Screen::main()->setBounds(restored); }, bounds)
        , m_scale([] { return UIKit::Screen::main()->scale(); },
              [](double restored) { UIKit::Screen::main()->setScale(restored); }, scale)
        , m_idiom([] { return UIKit::Device::current()->userInterfaceIdiom(); },
              [](UIKit::UserInterfaceIdiom restored) {
                  UIKit::Device::current()->setUserInterfaceIdiom(restored);
              },
              idiom)
    { }

private:
    Restoring<CoreGraphics::Rect> m_bounds;
    Restoring<double> m_scale;
    Restoring<UIKit::UserInterfaceIdiom> m_idiom;
};

} // namespace Testing
