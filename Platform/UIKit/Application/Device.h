#pragma once

#include "Platform/UIKit/Views/UserInterfaceIdiom.h"

#include <atomic>
#include <memory>

namespace UIKit {

// The device the app runs on. Its facts are values that the host (or a test) sets; the idiom starts
// as phone. Safe to read and set from any thread.
class Device {
public:
    static const std::shared_ptr<Device>& current();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    UserInterfaceIdiom userInterfaceIdiom() const noexcept { return m_idiom.load(std::memory_order_acquire); }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) noexcept
    {
        m_idiom.store(idiom, std::memory_order_release);
    }

private:
    Device() = default;

    std::atomic<UserInterfaceIdiom> m_idiom { UserInterfaceIdiom::phone };
};

} // namespace UIKit
