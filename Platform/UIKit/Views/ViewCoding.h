#pragma once

namespace UIKit {

// Views and controllers that are built only in code stop with the platform's text,
// "init(coder:) has not been implemented", when an archive asks for them. Classes that can be made
// from an archive derive Foundation::Coding, register their archive class and have a constructor
// T(Foundation::KeyedUnarchiver&) that starts from View's (or ViewController's) own one.
[[noreturn]] void initWithCoderNotImplemented();

} // namespace UIKit
