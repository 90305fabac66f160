/*
 * Supplies DateService from the platform's clock; it adds no fields of its own, and final closes
 * it to subclassing.
 */
#pragma once

#include "QVFrameworkCoreLogic/Dates/DateService.h"

#include <memory>

namespace QVFrameworkCoreLogic {

// The system's current date.
class DefaultDateService final : public DateService {
public:
    static std::shared_ptr<DefaultDateService> create() { return std::make_shared<DefaultDateService>(); }

    Foundation::Date now() override;
};

} // namespace QVFrameworkCoreLogic
