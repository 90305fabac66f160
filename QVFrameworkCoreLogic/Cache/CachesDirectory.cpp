/*
 * Finds the per-user cache directory and creates it on request. The lookup tries the override,
 * then the environment, then the account database, and does not check that the result exists;
 * createIfNeeded does that as a separate step. The override is shared by the whole process and
 * guarded by one mutex.
 */
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace QVFrameworkCoreLogic {

namespace {

struct OverrideState {
    std::mutex mutex;
    std::optional<std::filesystem::path> directory;
};

OverrideState& overrideState()
{
    // Allocated once and never destroyed, so it stays usable by code that runs during static
    // destruction.
    static auto* state = new OverrideState;
    return *state;
}

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    std::filesystem::path path(value);
    // The XDG rules ignore relative paths.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> homeDirectory()
{
    if (auto home = absoluteFromEnvironment("HOME"))
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, hence the fallback size. The entry's
    // strings live in this buffer, so the path is copied out before the function returns.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    std::filesystem::path home(found->pw_dir);
    if (!home.is_absolute())
        return std::nullopt;
    return home;
}

} // namespace

std::optional<std::filesystem::path> CachesDirectory::url()
{
    {
        std::lock_guard lock(overrideState().mutex);
        if (overrideState().directory)
            return overrideState().directory;
    }
    if (auto xdg = absoluteFromEnvironment("XDG_CACHE_HOME"))
        return xdg;
    if (auto home = homeDirectory())
        return *home / ".cache";
    return std::nullopt;
}

void CachesDirectory::setOverride(std::optional<std::filesystem::path> directory)
{
    std::lock_guard lock(overrideState().mutex);
    overrideState().directory = std::move(directory);
}

bool CachesDirectory::createIfNeeded(const std::filesystem::path& directory)
{
    if (directory.empty())
        return false;
    std::error_code error;
    if (std::filesystem::is_directory(directory, error))
        return true;
    // Parents first, outermost missing one first.
    std::vector<std::filesystem::path> missing;
    for (auto path = directory; !path.empty() && !std::filesystem::exists(path, error);
         path = path.parent_path()) {
        missing.push_back(path);
        // The root is its own parent, so the walk would not end without this.
        if (path == path.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST covers another process making the directory first; the final check catches a
        // plain file of that name.
        if (mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return std::filesystem::is_directory(directory, error);
}

} // namespace QVFrameworkCoreLogic
