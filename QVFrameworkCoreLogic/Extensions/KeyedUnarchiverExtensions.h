#pragma once

#include "Platform/Foundation/ArchiveClassSet.h"
#include "Platform/Foundation/ArchiveValue.h"
#include "Platform/Foundation/Data.h"

#include <optional>

namespace QVFrameworkCoreLogic {

// The root object of a keyed archive, built only from the process-wide archive class registry and
// `typeMapping` (an archived class name read as the class given for it); nil for nothing. An object
// of a class known to neither reads as nil and the rest of the archive is still read. Bytes that are
// no readable archive give nil as well, after a report to the core-logic logger; nothing throws.
Foundation::ArchiveValue safeUnarchiveObject(const Foundation::Data& data,
    const std::optional<Foundation::ArchiveClassSet>& typeMapping = std::nullopt);

} // namespace QVFrameworkCoreLogic
