/*
 * Looks up localized texts and information-dictionary entries in a bundle's resource folder, and
 * keeps the process-wide registry of bundles. A text lookup walks the current locale's preferred
 * localizations, loads each table on first need, remembers missing ones too, and falls back to the
 * caller's text or the key. Each bundle guards its cached tables and dictionary with its own
 * mutex, while one registry mutex guards the main bundle and those known by identifier. Changes to
 * strings or to the registered bundles raise a shared generation number once the new state is in
 * place.
 */
#include "Platform/Foundation/Files/Bundle.h"

#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "Platform/Foundation/Text/ICUSupport.h"
#include "Platform/Foundation/Text/Locale.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

namespace Foundation {

namespace {
constexpr std::string_view kDefaultTable = "Localizable";
constexpr std::string_view kInfoPlistTable = "InfoPlist";
constexpr std::string_view kDevelopmentLocalization = "en";

using Table = std::map<std::string, std::string, std::less<>>;

// None means the file could not be opened. preferredTable relies on the difference: after none it
// tries the next localization, but at an empty table it stops.
std::optional<Table> readTable(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // No callback and no exceptions: a parse error gives a discarded value, which is no object.
    auto json = nlohmann::json::parse(file, nullptr, false);
    Table table;
    // A damaged table reads as empty, so every text falls back to its default.
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            // Entries that are not strings are left out, so their keys fall back as if absent.
            if (value.is_string())
                table.emplace(key, value.get<std::string>());
        }
    }
    return table;
}

std::filesystem::path environmentPath(const char* name)
{
    // A variable set to an empty text counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

#ifndef ORVANE_RESOURCES_FROM_LIBDIR
#define ORVANE_RESOURCES_FROM_LIBDIR "../share/Orvane/Resources"
#endif

// The resources root the build and the installation place beside the libraries: this library's
// folder, then the path from the library folder to the root. Empty when the library's file is
// unknown.
std::filesystem::path resourcesBesideLibraries()
{
    // dladdr names the loaded file that contains an address, and this marker lies in the library
    // that contains this code.
    static const char marker = 0;
    Dl_info info {};
    if (dladdr(&marker, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code error;
    // Links are resolved first, so the path starts at the folder the library really lies in. With
    // /usr/lib/libx.so and the default suffix the result is /usr/share/Orvane/Resources.
    auto library = std::filesystem::weakly_canonical(info.dli_fname, error);
    if (error)
        return {};
    return (library.parent_path() / ORVANE_RESOURCES_FROM_LIBDIR).lexically_normal();
}

// $ORVANE_RESOURCES, else the root beside the libraries.
std::filesystem::path resourcesRoot()
{
    // The variable is read on each call, the place beside the libraries is worked out once. A
    // bundle already made keeps the path it was given.
    auto fromEnvironment = environmentPath("ORVANE_RESOURCES");
    if (!fromEnvironment.empty())
        return fromEnvironment;
    static const std::filesystem::path besideLibraries = resourcesBesideLibraries();
    return besideLibraries;
}

// The mutex guards both the main bundle and the map. Bundles are handed out as shared pointers, so
// one that is replaced here lives on for those still using it.
struct Registry {
    std::mutex mutex;
    std::shared_ptr<Bundle> main;
    std::map<std::string, std::shared_ptr<Bundle>, std::less<>> bundles;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// The top-level dictionary of a property-list file; none when there is no such file or it is no
// readable dictionary.
std::optional<AnyValue::Dictionary> readInfoPlist(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        auto value = AnyValue::fromPropertyList(PropertyListSerialization::propertyList(bytes));
        if (value && value->get<AnyValue::Dictionary>())
            return *value->get<AnyValue::Dictionary>();
    } catch (const std::exception&) {
        // A damaged file reads as none, like a missing one.
    }
    return std::nullopt;
}
} // namespace

// What a bundle has loaded or been given. It sits behind a pointer, so const lookups can fill it,
// and the mutex covers both members.
struct Bundle::Tables {
    std::mutex mutex;
    // By localization, then table name; a table known to be missing is held as none.
    std::map<std::string, std::map<std::string, std::optional<Table>, std::less<>>, std::less<>>
        byLocalization;
    // Read on first use, or set in code.
    std::optional<std::optional<InfoDictionary>> info;

    // The table of the first preferred localization that has it, or null. Called with `mutex` held.
    const Table* preferredTable(const std::filesystem::path& resourcePath, std::string_view table)
    {
        for (const auto& localization : preferredLocalizations()) {
            // Map nodes stay put when others are added, so the pointer returned below holds while
            // the mutex is held. After that setStrings may replace the table.
            auto& tables = byLocalization[localization];
            auto found = tables.find(table);
            if (found == tables.end()) {
                // Stays none when there is no resource path or no such file; storing that spares
                // later lookups the search.
                std::optional<Table> loaded;
                if (!resourcePath.empty())
                    loaded = readTable(
                        resourcePath / (localization + ".lproj") / (std::string(table) + ".json"));
                found = tables.emplace(std::string(table), std::move(loaded)).first;
            }
            if (found->second)
                return &*found->second;
        }
        return nullptr;
    }
};

Bundle::Bundle(std::string identifier, std::filesystem::path resourcePath)
    : m_identifier(std::move(identifier))
    , m_resourcePath(std::move(resourcePath))
    , m_tables(std::make_unique<Tables>())
{ }

// Defined here because the unique_ptr needs the complete Tables type to destroy it.
Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::create(std::string identifier, std::filesystem::path resourcePath)
{
    return std::make_shared<Bundle>(std::move(identifier), std::move(resourcePath));
}

std::shared_ptr<Bundle> Bundle::main()
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // The environment is read only when a bundle has to be made. After setMain with null, the next
    // call makes a new one.
    if (!shared.main)
        shared.main = create({}, environmentPath("ORVANE_MAIN_BUNDLE_RESOURCES"));
    return shared.main;
}

std::atomic<unsigned> Bundle::s_stringsGeneration { 0 };

void Bundle::setMain(std::shared_ptr<Bundle> bundle)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.main = std::move(bundle);
    // Raised after the swap, so whoever sees the new number and asks again gets the new bundle.
    s_stringsGeneration.fetch_add(1);
}

std::shared_ptr<Bundle> Bundle::forIdentifier(const std::string& identifier)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // An unknown identifier gets a null slot, filled below under the same lock, so two threads
    // asking at once receive the same object.
    auto& bundle = shared.bundles[identifier];
    if (!bundle) {
        auto root = resourcesRoot();
        // Without a root the path stays empty and no file is looked for. The folder is not
        // checked, so the bundle is made even if it does not exist.
        bundle = create(identifier, root.empty() ? root : root / identifier);
    }
    return bundle;
}

void Bundle::registerBundle(std::shared_ptr<Bundle> bundle)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // Copied before the pointer is moved into the map. A bundle already held under this identifier
    // is replaced; the argument must not be null.
    std::string identifier = bundle->bundleIdentifier();
    shared.bundles[identifier] = std::move(bundle);
    s_stringsGeneration.fetch_add(1);
}

std::vector<std::shared_ptr<Bundle>> Bundle::allBundles()
{
    return { main() };
}

std::vector<std::shared_ptr<Bundle>> Bundle::allFrameworks()
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    std::vector<std::shared_ptr<Bundle>> frameworks;
    for (const auto& [identifier, bundle] : shared.bundles)
        frameworks.push_back(bundle);
    return frameworks;
}

std::vector<std::string> Bundle::preferredLocalizations()
{
    Locale locale = Locale::current();
    icu::Locale icuLocale = toICULocale(locale);
    std::vector<std::string> candidates;
    // Keeps the first of equal names. For a plain en, the identifier, the language and the
    // development localization are one entry, and the list is en, Base.
    auto add = [&](std::string name) {
        if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.push_back(std::move(name));
    };
    std::string identifier = locale.identifier();
    add(identifier);
    std::replace(identifier.begin(), identifier.end(), '_', '-');
    add(identifier);
    std::string language = icuLocale.getLanguage();
    // When the ICU locale carries a script, zh_Hant_TW gives zh_Hant_TW, zh-Hant-TW, zh-Hant, zh,
    // en, Base.
    if (*icuLocale.getScript())
        add(language + "-" + icuLocale.getScript());
    add(language);
    add(std::string(kDevelopmentLocalization));
    add("Base");
    return candidates;
}

std::string Bundle::localizedString(
    std::string_view key, std::string_view value, std::string_view table) const
{
    if (table.empty())
        table = kDefaultTable;
    auto fallback = [&] { return std::string(value.empty() ? key : value); };
    // Held to the end, since the entry is read through a pointer into the cached tables.
    std::lock_guard lock(m_tables->mutex);
    // The first localization that has the table answers, whether or not it has the key.
    const Table* found = m_tables->preferredTable(m_resourcePath, table);
    if (!found)
        return fallback();
    auto entry = found->find(key);
    // An entry whose text is empty still counts as found and is returned empty.
    return entry != found->end() ? entry->second : fallback();
}

std::optional<Bundle::InfoDictionary> Bundle::infoDictionary() const
{
    std::lock_guard lock(m_tables->mutex);
    if (!m_tables->info) {
        std::optional<InfoDictionary> info;
        if (!m_resourcePath.empty())
            info = readInfoPlist(m_resourcePath / "Info.plist");
        // The file's own identifier wins. A bundle with an identifier but no readable file gets a
        // dictionary of this one entry.
        if (!m_identifier.empty() && (!info || !info->contains("CFBundleIdentifier"))) {
            if (!info)
                info.emplace();
            info->emplace("CFBundleIdentifier", m_identifier);
        }
        m_tables->info = std::move(info);
    }
    return *m_tables->info;
}

std::optional<Bundle::InfoDictionary> Bundle::localizedInfoDictionary() const
{
    std::lock_guard lock(m_tables->mutex);
    const Table* table = m_tables->preferredTable(m_resourcePath, kInfoPlistTable);
    if (!table)
        return std::nullopt;
    InfoDictionary entries;
    for (const auto& [key, text] : *table)
        entries.emplace(key, text);
    return entries;
}

void Bundle::setInfoDictionary(std::optional<InfoDictionary> infoDictionary)
{
    std::lock_guard lock(m_tables->mutex);
    // This fills the outer level even when given none, so Info.plist is not read afterwards. The
    // dictionary is used as given, without adding CFBundleIdentifier.
    m_tables->info = std::move(infoDictionary);
}

void Bundle::setStrings(
    std::string localization, std::string table, std::map<std::string, std::string> strings)
{
    std::lock_guard lock(m_tables->mutex);
    // Replaces whatever was cached, including a remembered miss, so preferredTable finds this
    // table and does not go to the file.
    m_tables->byLocalization[std::move(localization)][std::move(table)]
        = Table(strings.begin(), strings.end());
    s_stringsGeneration.fetch_add(1);
}

std::optional<AnyValue> Bundle::objectForInfoDictionaryKey(std::string_view key) const
{
    // This is a copy, so the entry is read without holding the lock.
    auto info = infoDictionary();
    if (!info)
        return std::nullopt;
    auto found = info->find(key);
    if (found == info->end())
        return std::nullopt;
    return found->second;
}

std::string localizedString(std::string_view key, std::string_view table, const Bundle& bundle,
    std::string_view value, std::string_view)
{
    // The order changes here: table comes before value in this function, but after it in the
    // member.
    return bundle.localizedString(key, value, table);
}

} // namespace Foundation
