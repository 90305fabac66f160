#pragma once

#include "Platform/Combine/Cancellable.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Combine {

// Cancels what it holds when it is cancelled or destroyed, whichever comes first. Movable, not copyable:
// one owner decides when the work stops.
class AnyCancellable final : public Cancellable {
public:
    AnyCancellable() = default;
    explicit AnyCancellable(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    { }
    explicit AnyCancellable(std::shared_ptr<Cancellable> cancellable)
        : m_cancel([cancellable = std::move(cancellable)] {
            if (cancellable)
                cancellable->cancel();
        })
    { }
    AnyCancellable(AnyCancellable&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr))
    { }
    AnyCancellable& operator=(AnyCancellable&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    AnyCancellable(const AnyCancellable&) = delete;
    AnyCancellable& operator=(const AnyCancellable&) = delete;
    ~AnyCancellable() override { cancel(); }

    void cancel() override
    {
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace Combine
