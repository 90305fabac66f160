#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace UserNotifications {

// Folders a process makes for itself under the temporary directory ($TMPDIR, else /tmp), named
// "<prefix>-<pid>-XXXXXX" and private to the user (0700), so that a later run can tell which ones
// were left by runs whose process is gone.
namespace ProcessFolders {

// A new folder; none when it cannot be made.
std::optional<std::filesystem::path> make(std::string_view prefix);

// Why $TMPDIR is passed over for /tmp, in words ("TMPDIR (/x/y) does not exist; /tmp is used"), when
// it is set but names no folder; none when it is unset, empty or a folder.
std::optional<std::string> temporaryDirectoryProblem();

// Removes, with their contents, the folders of this user directly in the temporary directory that
// are named "<prefix>-<pid>-XXXXXX", whose process is no longer running and that were last changed
// at least `minimumAge` before `now`. Links are never followed; anything else is left alone. Gives
// how many folders went.
std::size_t removeAbandoned(std::string_view prefix, std::filesystem::file_time_type::duration minimumAge,
    std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

} // namespace ProcessFolders

} // namespace UserNotifications
