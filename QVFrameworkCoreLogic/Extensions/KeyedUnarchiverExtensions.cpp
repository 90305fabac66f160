/*
 * Reads keyed archives without letting a Foundation::Error reach the caller: a failed read becomes
 * a null value or the caller's default. Reading a whole archive logs its failure, while
 * decodeString falls back without a report.
 */
#include "QVFrameworkCoreLogic/Extensions/KeyedUnarchiverExtensions.h"

#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Runtime/Error.h"
#include "QVFrameworkCoreLogic/Logging/OrvaneLoggers.h"

namespace QVFrameworkCoreLogic {

Foundation::ArchiveValue safeUnarchiveObject(
    const Foundation::Data& data, const std::optional<Foundation::ArchiveClassSet>& typeMapping)
{
    try {
        // Without a mapping, an empty class set is passed, which adds no class names of the
        // caller's.
        return Foundation::KeyedUnarchiver::safeUnarchiveObject(
            data, typeMapping ? *typeMapping : Foundation::ArchiveClassSet());
    } catch (const Foundation::Error& error) {
        OrvaneLoggers::CL()->error(
            std::nullopt, "Unarchiving object failed: " + error.localizedDescription());
        return nullptr;
    }
}

std::string decodeString(
    Foundation::KeyedUnarchiver& coder, std::string_view key, std::string defaultValue, bool allowEmptyString)
{
    // Stays empty both when decoding throws and when the value is not text, so the single test
    // below handles both cases.
    std::optional<std::string> text;
    try {
        Foundation::ArchiveValue value = coder.decodeObject(key);
        if (const auto* string = value.string())
            text = *string;
    } catch (const Foundation::Error&) {
        // The key holds no object reference, or an entry that cannot be read: no text.
    }
    // A stored empty string is returned as it is when allowEmptyString is true and replaced by
    // defaultValue when it is false.
    if (text && (allowEmptyString || !text->empty()))
        return std::move(*text);
    return defaultValue;
}

std::string decodeString(Foundation::KeyedUnarchiver& coder, std::string_view key, std::string defaultValue)
{
    return decodeString(coder, key, std::move(defaultValue), true);
}

} // namespace QVFrameworkCoreLogic
