/*
 * Holds one status-bar rectangle, which the host replaces and readers get by value. Nothing is
 * announced on a change, so a reader sees a new frame only by asking again.
 */
#pragma once

#include "Platform/CoreGraphics/Rect.h"

#include <memory>

namespace UIKit {

// A window scene's status-bar facts, as the host sets them.
class StatusBarManager final {
public:
    // Without an argument the frame is the zero rectangle.
    static std::shared_ptr<StatusBarManager> create(
        CoreGraphics::Rect statusBarFrame = CoreGraphics::Rect::zero())
    {
        return std::make_shared<StatusBarManager>(statusBarFrame);
    }
    // Public because std::make_shared in create has to call it.
    explicit StatusBarManager(CoreGraphics::Rect statusBarFrame)
        : m_statusBarFrame(statusBarFrame)
    { }

    CoreGraphics::Rect statusBarFrame() const { return m_statusBarFrame; }
    void setStatusBarFrame(CoreGraphics::Rect frame) { m_statusBarFrame = frame; }

private:
    CoreGraphics::Rect m_statusBarFrame;
};

} // namespace UIKit
