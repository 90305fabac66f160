#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace QVFrameworkCoreLogic {

// A bundle's two information dictionaries (the name is spelled so on purpose). The platform's
// bundle, Foundation::Bundle, conforms through its own two members of these names; other types
// conform the same way or by deriving the class BundleInfoDictonary below.
template<class B>
concept BundleInfoDictonaryType = requires(const B& bundle)
{
    {
        bundle.infoDictionary()
        } -> std::convertible_to<std::optional<Foundation::AnyValue::Dictionary>>;
    {
        bundle.localizedInfoDictionary()
        } -> std::convertible_to<std::optional<Foundation::AnyValue::Dictionary>>;
};

namespace Detail {
inline std::optional<std::string> bundleEntry(
    const std::optional<Foundation::AnyValue::Dictionary>& dictionary, std::string_view key)
{
    if (!dictionary)
        return std::nullopt;
    auto found = dictionary->find(key);
    if (found == dictionary->end())
        return std::nullopt;
    return found->second.as<std::string>();
}
} // namespace Detail

// The typed reads, each the entry when the dictionary exists, holds the key and the entry is a
// string; none otherwise.
template<BundleInfoDictonaryType B> std::optional<std::string> identifier(const B& bundle)
{
    return Detail::bundleEntry(bundle.infoDictionary(), "CFBundleIdentifier");
}
template<BundleInfoDictonaryType B> std::optional<std::string> version(const B& bundle)
{
    return Detail::bundleEntry(bundle.infoDictionary(), "CFBundleShortVersionString");
}
template<BundleInfoDictonaryType B> std::optional<std::string> build(const B& bundle)
{
    return Detail::bundleEntry(bundle.infoDictionary(), "CFBundleVersion");
}
template<BundleInfoDictonaryType B> std::optional<std::string> displayName(const B& bundle)
{
    return Detail::bundleEntry(bundle.infoDictionary(), "CFBundleDisplayName");
}
template<BundleInfoDictonaryType B> std::optional<std::string> localizedDisplayName(const B& bundle)
{
    return Detail::bundleEntry(bundle.localizedInfoDictionary(), "CFBundleDisplayName");
}
template<BundleInfoDictonaryType B> std::optional<std::string> name(const B& bundle)
{
    return Detail::bundleEntry(bundle.infoDictionary(), "CFBundleName");
}
template<BundleInfoDictonaryType B> std::optional<std::string> localizedName(const B& bundle)
{
    return Detail::bundleEntry(bundle.localizedInfoDictionary(), "CFBundleName");
}

// The contract as a base class, for types that conform by deriving; its members are the free
// functions above.
class BundleInfoDictonary {
public:
    using InfoDictionary = Foundation::AnyValue::Dictionary;

    virtual ~BundleInfoDictonary() = default;

    virtual std::optional<InfoDictionary> infoDictionary() const = 0;
    virtual std::optional<InfoDictionary> localizedInfoDictionary() const = 0;

    std::optional<std::string> identifier() const { return QVFrameworkCoreLogic::identifier(*this); }
    std::optional<std::string> version() const { return QVFrameworkCoreLogic::version(*this); }
    std::optional<std::string> build() const { return QVFrameworkCoreLogic::build(*this); }
    std::optional<std::string> displayName() const { return QVFrameworkCoreLogic::displayName(*this); }
    std::optional<std::string> localizedDisplayName() const
    {
        return QVFrameworkCoreLogic::localizedDisplayName(*this);
    }
    std::optional<std::string> name() const { return QVFrameworkCoreLogic::name(*this); }
    std::optional<std::string> localizedName() const { return QVFrameworkCoreLogic::localizedName(*this); }
};

} // namespace QVFrameworkCoreLogic
