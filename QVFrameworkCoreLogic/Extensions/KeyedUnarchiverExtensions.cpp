#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

namespace QVFrameworkCoreLogic {

Foundation::ArchiveValue safeUnarchiveObject(
    const Foundation::Data& data, const std::optional<Foundation::ArchiveClassSet>& typeMapping)
{
    try {
        return Foundation::KeyedUnarchiver::safeUnarchiveObject(
            data, typeMapping ? *typeMapping : Foundation::ArchiveClassSet());
    } catch (const Foundation::Error& error) {
        OrvaneLoggers::CL()->error(
            std::nullopt, "Unarchiving object failed: " + error.localizedDescription());
        return nullptr;
    }
}

} // namespace QVFrameworkCoreLogic
