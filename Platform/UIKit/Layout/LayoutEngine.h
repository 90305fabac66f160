#pragma once

#include <memory>

namespace UIKit {

class View;

// What places views by rules rather than by the frames code gives them (the constraint solver). A
// view's base layoutSubviews hands its subviews to the installed engine; views tell it when their
// intrinsic content size is no longer valid. Without an engine, views keep the frames they are
// given. One per process, main thread only.
class LayoutEngine {
public:
    virtual ~LayoutEngine() = default;

    // Places the subviews of `view` (from View::layoutSubviews).
    virtual void layoutSubviews(View& view) = 0;
    // `view`'s intrinsic content size must be asked for again.
    virtual void intrinsicContentSizeDidChange(View&) { }

    // Null: none.
    static const std::shared_ptr<LayoutEngine>& installed() noexcept;
    // Replaces the installed engine (null: none) and returns the previous one.
    static std::shared_ptr<LayoutEngine> install(std::shared_ptr<LayoutEngine> engine);
};

} // namespace UIKit
