#pragma once

#include "Platform/Foundation/Coding/AnyValue.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

// A module's or the host's resources; here, its localized string tables.
//
// A table is a file <resourcePath>/<localization>.lproj/<table>.json holding one JSON object of
// texts by key ({"calculationErrorResult": "Fehler"}). The localization follows the current locale:
// for de_CH the first of "de_CH", "de-CH", "de", "en" and "Base" that has the table. Tables can
// also be set in code (hosts and tests do). Files are read once, on first use. Thread-safe.
class Bundle {
public:
    static std::shared_ptr<Bundle> create(std::string identifier, std::filesystem::path resourcePath = {});

    // The host's bundle. Until a host sets one: a bundle without identifier whose resources are in
    // $ORVANE_MAIN_BUNDLE_RESOURCES, when that is set.
    static std::shared_ptr<Bundle> main();
    static void setMain(std::shared_ptr<Bundle> bundle);
    // A module's bundle by its identifier: the one registered under it, else one whose resources
    // are in <root>/<identifier>, the root being $ORVANE_RESOURCES or else the resources root beside
    // the libraries (<libdir>/../share/Orvane/Resources, in the build tree as once installed).
    // Always the same object.
    static std::shared_ptr<Bundle> forIdentifier(const std::string& identifier);
    static void registerBundle(std::shared_ptr<Bundle> bundle);
    // The platform's lists: the bundles of the host (the main bundle), and those of the loaded
    // frameworks (the modules' bundles, registered or asked for by identifier, by identifier).
    static std::vector<std::shared_ptr<Bundle>> allBundles();
    static std::vector<std::shared_ptr<Bundle>> allFrameworks();
    // Bumped by setMain, registerBundle and every setStrings, so texts looked up once can tell when
    // to look again (read by every kept text: a load, not a call into the library).
    static unsigned stringsGeneration() { return s_stringsGeneration.load(); }

    const std::string& bundleIdentifier() const { return m_identifier; }
    const std::filesystem::path& resourcePath() const { return m_resourcePath; }

    // The text for key in table ("Localizable" when empty), in the current locale's localization.
    // Without one: value, or the key itself when value is empty.
    std::string localizedString(
        std::string_view key, std::string_view value, std::string_view table = {}) const;

    // A table set in code stands in for the file of that localization and name.
    void setStrings(std::string localization, std::string table, std::map<std::string, std::string> strings);

    using InfoDictionary = AnyValue::Dictionary;
    // The information dictionary: <resourcePath>/Info.plist (a property list, binary or XML, whose top
    // level is a dictionary), with the bundle's identifier as "CFBundleIdentifier" when the file
    // names none; none when the bundle has neither. Read once.
    std::optional<InfoDictionary> infoDictionary() const;
    // The entries the current localization gives the information dictionary: the texts of the table
    // "InfoPlist" (<localization>.lproj/InfoPlist.json, or one set with setStrings), from the first
    // preferred localization that has it; none when none has it.
    std::optional<InfoDictionary> localizedInfoDictionary() const;
    // Stands in for Info.plist (hosts and tests).
    void setInfoDictionary(std::optional<InfoDictionary> infoDictionary);
    // The entry under key of the information dictionary; none when absent.
    std::optional<AnyValue> objectForInfoDictionaryKey(std::string_view key) const;

    // The localizations to look in, most wanted first, for the current locale.
    static std::vector<std::string> preferredLocalizations();

    Bundle(std::string identifier, std::filesystem::path resourcePath);
    ~Bundle();

private:
    static std::atomic<unsigned> s_stringsGeneration;
    struct Tables;

    std::string m_identifier;
    std::filesystem::path m_resourcePath;
    std::unique_ptr<Tables> m_tables;
};

// The platform's localized-string lookup: the text for key in table of bundle, or value (the key
// when value is empty). The comment is for translators only.
std::string localizedString(std::string_view key, std::string_view table, const Bundle& bundle,
    std::string_view value = {}, std::string_view comment = {});

} // namespace Foundation
