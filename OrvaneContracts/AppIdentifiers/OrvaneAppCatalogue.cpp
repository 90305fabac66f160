/*
 * Turns JSON settings into a catalogue of teams and apps and keeps one such catalogue for the
 * process behind a mutex. `fromFile` passes its text to `fromJSON`, which throws at the first bad
 * entry, so no half-read catalogue gets out. `install` must come before the first call of
 * `shared()`, which closes the catalogue to replacement. The free functions for team values go
 * through `shared()`, so they close it too.
 */
#include "OrvaneContracts/AppIdentifiers/OrvaneAppCatalogue.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace OrvaneContracts {

namespace {

using Json = nlohmann::json;

struct SharedCatalogue {
    std::mutex mutex;
    OrvaneAppCatalogue catalogue;
    // Set by `shared()` and never cleared; `install` tests it under the same mutex.
    bool inUse = false;
};

SharedCatalogue& sharedCatalogue()
{
    static SharedCatalogue* shared = new SharedCatalogue; // lives for the process, as its rows do
    return *shared;
}

// Never returns, so callers go on to dereference the value they have just tested.
[[noreturn]] void fail(const std::string& message)
{
    throw OrvaneAppCatalogue::Error("app catalogue: " + message);
}

std::optional<OrvaneTeamIdentifier> teamNamed(std::string_view name)
{
    if (name == "primaryTeam")
        return OrvaneTeamIdentifier::primaryTeam;
    if (name == "secondaryTeam")
        return OrvaneTeamIdentifier::secondaryTeam;
    return std::nullopt;
}

// Null means the key is absent; a key holding JSON null still gives a pointer. The pointer refers
// into `object` and is valid only as long as that is.
const Json* member(const Json& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string requiredString(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value || !value->is_string())
        fail(where + ": \"" + key + "\" must be a string");
    return value->get<std::string>();
}

// An absent key and a JSON null both count as left out, but another type, such as 42, is an error.
std::optional<std::string> optionalString(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        fail(where + ": \"" + key + "\" must be a string");
    return value->get<std::string>();
}

OrvaneAppCatalogue::Team readTeam(const Json& object, const std::string& where)
{
    if (!object.is_object())
        fail(where + " must be an object");
    const Json* providerId = member(object, "providerId");
    // A number too large for the signed type is refused as well: 9223372036854775808 is read as
    // unsigned, turns negative in the conversion and fails the test.
    if (!providerId || !providerId->is_number_integer() || providerId->get<std::int64_t>() < 0)
        fail(where + ": \"providerId\" must be a non-negative integer");
    return { providerId->get<std::int64_t>(), requiredString(object, "companyName", where) };
}

} // namespace

OrvaneAppCatalogue OrvaneAppCatalogue::fromJSON(std::string_view text)
{
    // The last argument turns off the parser's exceptions, so bad syntax comes back as a discarded
    // value and is reported as this class's `Error`.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        fail("not a JSON document");
    if (!root.is_object())
        fail("the top level must be an object");

    OrvaneAppCatalogue catalogue;
    const Json* teams = member(root, "teams");
    if (!teams || !teams->is_object())
        fail("\"teams\" must be an object naming \"primaryTeam\" and \"secondaryTeam\"");
    for (auto& [name, value] : teams->items()) {
        auto team = teamNamed(name);
        if (!team)
            fail("unknown team \"" + name + "\"");
        catalogue.m_teams[static_cast<std::size_t>(*team)] = readTeam(value, "team \"" + name + "\"");
    }
    // The loop refuses unknown names but cannot notice a missing one, whose slot would silently
    // keep provider id 0.
    if (!member(*teams, "primaryTeam") || !member(*teams, "secondaryTeam"))
        fail("\"teams\" must name both \"primaryTeam\" and \"secondaryTeam\"");

    const Json* apps = member(root, "apps");
    if (apps && !apps->is_array())
        fail("\"apps\" must be a list");
    // Without "apps" the catalogue holds teams only; an explicit null was refused above, as it is
    // not a list.
    if (!apps)
        return catalogue;
    for (std::size_t index = 0; index < apps->size(); ++index) {
        const Json& row = (*apps)[index];
        std::string where = "app " + std::to_string(index);
        if (!row.is_object())
            fail(where + " must be an object");
        std::string identifier = requiredString(row, "identifier", where);
        where += " (\"" + identifier + "\")";
        if (identifier.empty())
            fail(where + ": \"identifier\" must not be empty");
        // Searches the rows added so far, so of two equal identifiers the second is the one
        // reported.
        if (identifier == OrvaneAppIdentifier::TEST->identifier() || catalogue.app(identifier))
            fail(where + ": the identifier is already taken");
        std::string storeIdentifier = optionalString(row, "storeIdentifier", where).value_or("");
        // An empty text passes, which leaves the app without a store page; "12a4" fails at its
        // third character.
        if (storeIdentifier.find_first_not_of("0123456789") != std::string::npos)
            fail(where + ": \"storeIdentifier\" must be digits only");
        auto team = teamNamed(requiredString(row, "team", where));
        if (!team)
            fail(where + ": \"team\" must be \"primaryTeam\" or \"secondaryTeam\"");
        std::optional<Foundation::URL> urlScheme;
        if (auto scheme = optionalString(row, "urlScheme", where)) {
            urlScheme = Foundation::URL::fromString(*scheme);
            if (!urlScheme)
                fail(where + ": \"urlScheme\" is not a valid URL");
        }
        // `where` has its own copy of the identifier, so a "contentUrl" error still names the app
        // whichever argument is evaluated first.
        catalogue.m_apps.push_back(
            OrvaneAppIdentifier::create(std::move(identifier), std::move(storeIdentifier), *team,
                std::move(urlScheme), optionalString(row, "contentUrl", where)));
    }
    return catalogue;
}

OrvaneAppCatalogue OrvaneAppCatalogue::fromFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        fail("cannot read " + path.string());
    std::ostringstream text;
    // An empty file gives an empty text, which `fromJSON` refuses.
    text << file.rdbuf();
    if (file.bad())
        fail("cannot read " + path.string());
    return fromJSON(text.str());
}

void OrvaneAppCatalogue::install(OrvaneAppCatalogue catalogue)
{
    auto& shared = sharedCatalogue();
    std::lock_guard lock(shared.mutex);
    // Until the first read, a repeated install simply replaces the earlier catalogue.
    if (shared.inUse)
        throw std::logic_error("app catalogue: install it before any app or team value is read");
    shared.catalogue = std::move(catalogue);
}

const OrvaneAppCatalogue& OrvaneAppCatalogue::shared()
{
    auto& shared = sharedCatalogue();
    std::lock_guard lock(shared.mutex);
    // The reference outlives the lock, so from here on the catalogue must not be replaced. Even a
    // lookup that finds nothing counts as a read.
    shared.inUse = true;
    return shared.catalogue;
}

const OrvaneAppCatalogue::Team& OrvaneAppCatalogue::team(OrvaneTeamIdentifier team) const
{
    // `at` throws std::out_of_range for a value cast from outside the enum.
    return m_teams.at(static_cast<std::size_t>(team));
}

std::shared_ptr<const OrvaneAppIdentifier> OrvaneAppCatalogue::app(std::string_view identifier) const
{
    for (const auto& row : m_apps) {
        if (row->identifier() == identifier)
            return row;
    }
    return nullptr;
}

std::int64_t identifier(OrvaneTeamIdentifier team)
{
    return OrvaneAppCatalogue::shared().team(team).providerId;
}

std::string description(OrvaneTeamIdentifier team)
{
    return OrvaneAppCatalogue::shared().team(team).companyName;
}

} // namespace OrvaneContracts
