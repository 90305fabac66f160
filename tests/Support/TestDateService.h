#pragma once

#include "OrvaneContracts/Services/ServiceType.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/Dates/Date.h"
#include "QVFrameworkCoreLogic/Dates/DateService.h"
#include "QVFrameworkCoreLogic/Services/Services.h"

#include <memory>
#include <utility>

namespace Testing {

// The tests' one date source: it starts at a fixed date and follows the dispatch clock, so a test
// that holds a Testing::FakeClock moves the date with `advance` and one that does not still never
// reads the wall clock's time of day. Read from any thread.
class TestDateService final : public QVFrameworkCoreLogic::DateService {
public:
    // 2001-01-01 08:00 UTC, a morning away from every change of day and of AM/PM.
    static constexpr Foundation::Date defaultStart { 8 * 3600.0 };

    explicit TestDateService(Foundation::Date start = defaultStart)
        : m_start(start)
        , m_clockAtStart(Dispatch::Clock::now())
    { }

    static std::shared_ptr<TestDateService> create(Foundation::Date start = defaultStart)
    {
        return std::make_shared<TestDateService>(start);
    }

    Foundation::Date now() override
    {
        return m_start.addingTimeInterval(
            Dispatch::Clock::toSeconds(Dispatch::Clock::now() - m_clockAtStart));
    }

private:
    Foundation::Date m_start;
    Dispatch::TimePoint m_clockAtStart;
};

// Runs `operation` with `dates` as the date source that what it makes resolves
// (QVFrameworkCoreLogic::withDependencies), and returns its result.
template<class Operation>
auto withDates(std::shared_ptr<QVFrameworkCoreLogic::DateService> dates, Operation&& operation)
{
    return QVFrameworkCoreLogic::withDependencies(
        [&dates](auto& container) {
            container->register_(
                std::move(dates), OrvaneContracts::ServiceType::of<QVFrameworkCoreLogic::DateService>());
        },
        std::forward<Operation>(operation));
}

} // namespace Testing
