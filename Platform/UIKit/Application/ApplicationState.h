#pragma once

namespace UIKit {

// Raw values as the platform's.
enum class ApplicationState { active = 0, inactive = 1, background = 2 };

} // namespace UIKit
