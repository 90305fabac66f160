#pragma once

#include "Platform/Swift/CHandle.h"

#include <plist/plist.h>

namespace Swift {

// A libplist node and the tree under it (see CHandle.h); plist_t is a pointer to void.
using PlistHandle = CHandle<void, plist_free>;

} // namespace Swift
