#pragma once

#include "Platform/UIKit/Views/Window.h"

#include <memory>
#include <optional>

namespace UIKit {

// The object the host app gives the shared application to learn of its life cycle.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // The delegate's main window. None (the default) when the delegate does not answer the window
    // request at all; a null window when it answers with no window.
    virtual std::optional<std::shared_ptr<Window>> window() const { return std::nullopt; }

protected:
    ApplicationDelegate() = default;
};

} // namespace UIKit
