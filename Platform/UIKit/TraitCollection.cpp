/*
 * Keeps one current trait collection per thread, copied whole when read or set.
 */
#include "Platform/UIKit/TraitCollection.h"

namespace UIKit {

namespace {
thread_local TraitCollection t_current;
}

TraitCollection TraitCollection::current()
{
    return t_current;
}

void TraitCollection::setCurrent(const TraitCollection& traits)
{
    t_current = traits;
}

} // namespace UIKit
