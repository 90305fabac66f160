#include "Abacor/Sources/WatchSupport/WatchStateSynchronizer.h"

namespace Abacor {

std::shared_ptr<WatchStateSynchronizer> WatchStateSynchronizer::create()
{
    return std::make_shared<WatchStateSynchronizer>(Token {});
}

WatchStateSynchronizer::~WatchStateSynchronizer() = default;

void WatchStateSynchronizer::pushAbacorState()
{ }

} // namespace Abacor
