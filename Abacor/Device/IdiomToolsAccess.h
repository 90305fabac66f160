#pragma once

#include "Abacor/Device/ApplicationService.h"
#include "QVFrameworkCoreLogic/Device/IdiomToolsAccess.h"

#include <memory>
#include <mutex>

namespace Abacor {

// The framework's Application service (applicationService()), resolved on the first read under the
// slot's lock and kept.
class ApplicationServiceSlot {
public:
    std::shared_ptr<Application> wrappedValue() const
    {
        std::lock_guard lock(m_mutex);
        if (!m_application)
            m_application = applicationService();
        return m_application;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<Application> m_application;
};

} // namespace Abacor

namespace QVFrameworkCoreLogic {

// The framework's older copy of the device facts: its own Application service, and every read on
// the caller's thread without any thread check.
template<> struct IdiomToolsAccess<Orvane::AbacorFrameworkModule> {
    using Application = Abacor::Application;
    using ApplicationSlot = Abacor::ApplicationServiceSlot;
    static void onInterfaceThread(const std::function<void()>& read) { read(); }
    static void checkOrientationThread() { }
};

} // namespace QVFrameworkCoreLogic
