#include "QVFrameworkCoreLogic/Dispatch/QVCancelledFlag.h"

namespace QVFrameworkCoreLogic {

std::shared_ptr<QVCancelledFlag> QVCancelledFlag::create()
{
    return std::shared_ptr<QVCancelledFlag>(new QVCancelledFlag);
}

} // namespace QVFrameworkCoreLogic
