#pragma once

namespace UIKit {

// Raw values as the platform's.
enum class InterfaceOrientation {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeRight = 3,
    landscapeLeft = 4
};

} // namespace UIKit
