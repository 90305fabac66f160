/*
 * Answers now() by asking the platform's clock afresh on each call.
 */
#include "QVFrameworkCoreLogic/Dates/DefaultDateService.h"

namespace QVFrameworkCoreLogic {

Foundation::Date DefaultDateService::now()
{
    return Foundation::Date::now();
}

} // namespace QVFrameworkCoreLogic
