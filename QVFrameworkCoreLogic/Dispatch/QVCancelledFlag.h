#pragma once

#include "Platform/Foundation/Runtime/Object.h"

#include <atomic>
#include <memory>

namespace QVFrameworkCoreLogic {

// Tells scheduled work not to run. Written from any thread, read where the work runs. Run-time name
// "QVCancelledFlag".
class QVCancelledFlag : public Foundation::Object {
public:
    static std::shared_ptr<QVCancelledFlag> create();

    bool isCancelled() const noexcept { return m_isCancelled.load(std::memory_order_acquire); }
    void setIsCancelled(bool isCancelled) noexcept
    {
        m_isCancelled.store(isCancelled, std::memory_order_release);
    }
    void cancel() noexcept { setIsCancelled(true); }

protected:
    QVCancelledFlag() = default;

private:
    std::atomic<bool> m_isCancelled { false };
};

} // namespace QVFrameworkCoreLogic
