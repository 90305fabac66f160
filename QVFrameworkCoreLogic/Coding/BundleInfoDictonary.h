#pragma once

#include "Platform/Foundation/AnyValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// Typed access to a bundle's information dictionary (the name is spelled so on purpose).
class BundleInfoDictonary {
public:
    using InfoDictionary = std::map<std::string, Foundation::AnyValue, std::less<>>;

    virtual ~BundleInfoDictonary() = default;

    virtual std::optional<InfoDictionary> infoDictionary() const = 0;
    virtual std::optional<InfoDictionary> localizedInfoDictionary() const = 0;

    // Each: the entry when the dictionary exists, holds the key and the entry is a string.
    std::optional<std::string> identifier() const { return entry(infoDictionary(), "CFBundleIdentifier"); }
    std::optional<std::string> version() const
    {
        return entry(infoDictionary(), "CFBundleShortVersionString");
    }
    std::optional<std::string> build() const { return entry(infoDictionary(), "CFBundleVersion"); }
    std::optional<std::string> displayName() const { return entry(infoDictionary(), "CFBundleDisplayName"); }
    std::optional<std::string> localizedDisplayName() const
    {
        return entry(localizedInfoDictionary(), "CFBundleDisplayName");
    }
    std::optional<std::string> name() const { return entry(infoDictionary(), "CFBundleName"); }
    std::optional<std::string> localizedName() const
    {
        return entry(localizedInfoDictionary(), "CFBundleName");
    }

private:
    static std::optional<std::string> entry(
        const std::optional<InfoDictionary>& dictionary, std::string_view key)
    {
        if (!dictionary)
            return std::nullopt;
        auto found = dictionary->find(key);
        if (found == dictionary->end())
            return std::nullopt;
        return found->second.as<std::string>();
    }
};

} // namespace QVFrameworkCoreLogic
