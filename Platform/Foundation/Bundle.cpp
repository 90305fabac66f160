/*
 * Finds localized texts and info entries for resource bundles, and keeps the process's bundles in
 * one registry. A lookup walks the preferred localizations in order, loads JSON tables from the
 * resource folder on first need and caches the outcome in the bundle. Two separate locks are used:
 * the registry's mutex guards which bundles exist, and each bundle's own mutex guards its tables
 * and info dictionary. Texts and info set by code go into the same storage that lookups read.
 */
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/ICUSupport.h"
#include "Platform/Foundation/Locale.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

namespace Foundation {

namespace {
constexpr std::string_view kDefaultTable = "Localizable";
constexpr std::string_view kDevelopmentLocalization = "en";

using Table = std::map<std::string, std::string, std::less<>>;

// None means the file could not be opened, which lets the lookup go on to the next localization.
// An empty table means it was opened but held nothing usable, and that ends the search.
std::optional<Table> readTable(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so fails the test below.
    auto json = nlohmann::json::parse(file, nullptr, false);
    Table table;
    // A damaged table reads as empty, so every text falls back to its default.
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            // Entries that are not strings are dropped, so their keys behave as missing.
            if (value.is_string())
                table.emplace(key, value.get<std::string>());
        }
    }
    return table;
}

// An unset variable and one set to nothing both give an empty path, which callers take as "no
// folder".
std::filesystem::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// One mutex covers both the main bundle and the map, so hold it for every access to either.
struct Registry {
    std::mutex mutex;
    std::shared_ptr<Bundle> main;
    std::map<std::string, std::shared_ptr<Bundle>, std::less<>> bundles;
};

Registry& registry()
{
    // Built on first use, with initialization that the language makes thread-safe, so static
    // initializers elsewhere can call in early.
    static Registry instance;
    return instance;
}
} // namespace

// Kept behind a pointer, so const methods can still lock the mutex and add to the cache.
struct Bundle::Tables {
    std::mutex mutex;
    // By localization, then table name; a table known to be missing is held as none.
    std::map<std::string, std::map<std::string, std::optional<Table>, std::less<>>, std::less<>>
        byLocalization;
    AnyValue::Dictionary info;
};

Bundle::Bundle(std::string identifier, std::filesystem::path resourcePath)
    : m_identifier(std::move(identifier))
    , m_resourcePath(std::move(resourcePath))
    , m_tables(std::make_unique<Tables>())
{ }

// Defined here because destroying the unique_ptr needs the complete Tables type.
Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::create(std::string identifier, std::filesystem::path resourcePath)
{
    return std::make_shared<Bundle>(std::move(identifier), std::move(resourcePath));
}

std::shared_ptr<Bundle> Bundle::main()
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // Checked and filled under one lock, so simultaneous first callers share a single bundle.
    // After setMain(nullptr) the next call builds a new one from the environment.
    if (!shared.main)
        shared.main = create({}, environmentPath("ORVANE_MAIN_BUNDLE_RESOURCES"));
    return shared.main;
}

void Bundle::setMain(std::shared_ptr<Bundle> bundle)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.main = std::move(bundle);
}

std::shared_ptr<Bundle> Bundle::forIdentifier(const std::string& identifier)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // The lookup inserts a null slot for an unknown identifier, and the reference lets the code
    // below fill that slot in place.
    auto& bundle = shared.bundles[identifier];
    if (!bundle) {
        auto root = environmentPath("ORVANE_RESOURCES");
        // An empty root stays empty: joining it with the identifier would give a relative path,
        // looked up in the working directory.
        bundle = create(identifier, root.empty() ? root : root / identifier);
    }
    return bundle;
}

// Replaces an earlier bundle of the same identifier; whoever already holds that one keeps it. The
// pointer must not be null.
void Bundle::registerBundle(std::shared_ptr<Bundle> bundle)
{
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // Copied out first, because the bundle is moved from on the next line.
    std::string identifier = bundle->bundleIdentifier();
    shared.bundles[identifier] = std::move(bundle);
}

// Lists names from most to least specific. For "en_US" with language "en" and no script the result
// is en_US, en-US, en, Base: the development language is already there and is not added twice.
std::vector<std::string> Bundle::preferredLocalizations()
{
    Locale locale = Locale::current();
    icu::Locale icuLocale = toICULocale(locale);
    std::vector<std::string> candidates;
    auto add = [&](std::string name) {
        if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
            candidates.push_back(std::move(name));
    };
    std::string identifier = locale.identifier();
    add(identifier);
    std::replace(identifier.begin(), identifier.end(), '_', '-');
    add(identifier);
    std::string language = icuLocale.getLanguage();
    if (*icuLocale.getScript())
        add(language + "-" + icuLocale.getScript());
    add(language);
    add(std::string(kDevelopmentLocalization));
    add("Base");
    return candidates;
}

// Stops at the first localization whose table exists. If the "fr" table lacks the key, the "en"
// table is not asked and the fallback is returned.
std::string Bundle::localizedString(
    std::string_view key, std::string_view value, std::string_view table) const
{
    if (table.empty())
        table = kDefaultTable;
    // The caller's default text wins; without one the key itself is shown.
    auto fallback = [&] { return std::string(value.empty() ? key : value); };
    // Held while files are read too, so a table is loaded once and the references into the maps
    // stay valid.
    std::lock_guard lock(m_tables->mutex);
    for (const auto& localization : preferredLocalizations()) {
        auto& tables = m_tables->byLocalization[localization];
        auto found = tables.find(table);
        if (found == tables.end()) {
            // Stays none without a resource path. The miss is cached like a hit, so a file that
            // appears later goes unnoticed for this bundle.
            std::optional<Table> loaded;
            if (!m_resourcePath.empty())
                loaded
                    = readTable(m_resourcePath / (localization + ".lproj") / (std::string(table) + ".json"));
            found = tables.emplace(std::string(table), std::move(loaded)).first;
        }
        if (!found->second)
            continue;
        // The first localization that has the table answers, whether or not it has the key.
        auto entry = found->second->find(key);
        return entry != found->second->end() ? entry->second : fallback();
    }
    return fallback();
}

// Replaces the whole table instead of merging into it, and also overrides a cached miss or a table
// read from disk.
void Bundle::setStrings(
    std::string localization, std::string table, std::map<std::string, std::string> strings)
{
    std::lock_guard lock(m_tables->mutex);
    m_tables->byLocalization[std::move(localization)][std::move(table)]
        = Table(strings.begin(), strings.end());
}

// Returns a copy, so the caller can read it after the lock is released.
AnyValue::Dictionary Bundle::infoDictionary() const
{
    std::lock_guard lock(m_tables->mutex);
    return m_tables->info;
}

void Bundle::setInfoDictionary(AnyValue::Dictionary dictionary)
{
    std::lock_guard lock(m_tables->mutex);
    m_tables->info = std::move(dictionary);
}

std::optional<AnyValue> Bundle::objectForInfoDictionaryKey(std::string_view key) const
{
    std::lock_guard lock(m_tables->mutex);
    auto found = m_tables->info.find(key);
    if (found == m_tables->info.end())
        return std::nullopt;
    return found->second;
}

// Forwards to the member function; mind that value and table stand in a different order there.
std::string localizedString(std::string_view key, std::string_view table, const Bundle& bundle,
    std::string_view value, std::string_view)
{
    return bundle.localizedString(key, value, table);
}

} // namespace Foundation
