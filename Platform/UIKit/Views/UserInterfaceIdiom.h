#pragma once

namespace UIKit {

// The kind of device the interface is laid out for. Raw values as the platform's.
enum class UserInterfaceIdiom {
    unspecified = -1,
    phone = 0,
    pad = 1,
    tv = 2,
    carPlay = 3,
    mac = 5,
    vision = 6
};

} // namespace UIKit
