#pragma once

// The fixed names of the platform's keyed-archive form, shared by the archiver and the unarchiver.
// Internal to the Foundation stand-in.

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/Foundation/Decimal/DecimalNumberCoding.h"

#include <string>
#include <string_view>

namespace Foundation::KeyedArchiveFormat {

inline constexpr std::string_view archiverKey = "$archiver";
inline constexpr std::string_view archiverName = "NSKeyedArchiver";
inline constexpr std::string_view versionKey = "$version";
inline constexpr std::int64_t version = 100000;
inline constexpr std::string_view topKey = "$top";
inline constexpr std::string_view rootKey = "root";
inline constexpr std::string_view objectsKey = "$objects";
inline constexpr std::string_view nullEntry = "$null";
inline constexpr std::string_view classKey = "$class";
inline constexpr std::string_view classNameKey = "$classname";
inline constexpr std::string_view classesKey = "$classes";

inline constexpr std::string_view timeKey = "NS.time";
inline constexpr std::string_view objectsFieldKey = "NS.objects";
inline constexpr std::string_view keysFieldKey = "NS.keys";
inline constexpr std::string_view stringFieldKey = "NS.string";
inline constexpr std::string_view dataFieldKey = "NS.data";

inline const ArchiveClass& mutableArrayClass()
{
    static const ArchiveClass archiveClass("NSMutableArray", { "NSArray", "NSObject" });
    return archiveClass;
}
inline const ArchiveClass& dictionaryClass()
{
    static const ArchiveClass archiveClass("NSDictionary");
    return archiveClass;
}
inline const ArchiveClass& dateClass()
{
    static const ArchiveClass archiveClass("NSDate");
    return archiveClass;
}

inline const ArchiveClass& decimalNumberClass()
{
    static const ArchiveClass archiveClass = [] {
        const auto& chain = DecimalNumberArchiveFields::classChain;
        return ArchiveClass(std::string(chain[0]), std::vector<std::string>(chain.begin() + 1, chain.end()));
    }();
    return archiveClass;
}

// An object's own key as it is stored: keys that begin with "$" get one more, so they never meet the
// archive's own "$class".
inline std::string storedKey(std::string_view key)
{
    std::string stored;
    if (!key.empty() && key.front() == '$')
        stored.push_back('$');
    stored.append(key);
    return stored;
}

} // namespace Foundation::KeyedArchiveFormat
