#pragma once

#include "OrvaneContracts/Services/Service.h"
#include "Platform/Foundation/Dates/Date.h"

namespace QVFrameworkCoreLogic {

// Where the modules get the current date from, so that tests can choose it.
class DateService : public virtual OrvaneContracts::Service {
public:
    virtual Foundation::Date now() = 0;
};

} // namespace QVFrameworkCoreLogic
