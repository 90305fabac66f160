#pragma once

#include "Platform/Foundation/Coding/ArchiveClassSet.h"
#include "Platform/Foundation/Coding/ArchiveValue.h"
#include "Platform/Foundation/Coding/Data.h"

#include <optional>
#include <string>
#include <string_view>

namespace Foundation {
class KeyedUnarchiver;
} // namespace Foundation

namespace QVFrameworkCoreLogic {

// The root object of a keyed archive, built only from the process-wide archive class registry and
// `typeMapping` (an archived class name read as the class given for it); nil for nothing. An object
// of a class known to neither reads as nil and the rest of the archive is still read. Bytes that are
// no readable archive give nil as well, after a report to the core-logic logger; nothing throws.
Foundation::ArchiveValue safeUnarchiveObject(const Foundation::Data& data,
    const std::optional<Foundation::ArchiveClassSet>& typeMapping = std::nullopt);

// decodeStringForKey:defaultValue:allowEmptyString: inside a decoder: the object under `key` when it
// is text that is not empty, or empty while `allowEmptyString`; `defaultValue` in every other case
// (missing, nil, another kind of value, an inline number, an unreadable entry). Nothing throws.
std::string decodeString(Foundation::KeyedUnarchiver& coder, std::string_view key, std::string defaultValue,
    bool allowEmptyString);
// decodeStringForKey:defaultValue: the same with empty text allowed.
std::string decodeString(Foundation::KeyedUnarchiver& coder, std::string_view key, std::string defaultValue);

} // namespace QVFrameworkCoreLogic
