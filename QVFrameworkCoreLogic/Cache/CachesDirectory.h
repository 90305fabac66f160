#pragma once

#include <filesystem>
#include <optional>

namespace QVFrameworkCoreLogic {

// The user's cache directory, where the cache keeps its database file and its payload folder.
class CachesDirectory {
public:
    CachesDirectory() = delete;

    // The override when one is set; else $XDG_CACHE_HOME when it is an absolute path; else
    // $HOME/.cache (the account's home directory when HOME is unset or not absolute). None when
    // there is no home directory at all.
    static std::optional<std::filesystem::path> url();

    // Replaces the directory for the whole process (tests, hosts with their own layout); none goes
    // back to the user's. Set it before any cache layer is made: layers read it when they are made.
    static void setOverride(std::optional<std::filesystem::path> directory);

    // Creates the directory with any missing parents, each private to the user (0700), as the
    // platform's cache directory always exists. False when it is missing and cannot be made.
    static bool createIfNeeded(const std::filesystem::path& directory);
};

} // namespace QVFrameworkCoreLogic
