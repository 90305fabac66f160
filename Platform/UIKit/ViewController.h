#pragma once

namespace UIKit {

// A screen the app presents. Reference type; subclasses draw the content.
class ViewController {
public:
    ViewController() = default;
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
};

} // namespace UIKit
