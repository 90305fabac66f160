/*
 * Makes folders that carry the id of the process in their name, and later sweeps away those whose
 * process is gone. make writes the name and removeAbandoned reads it back through processOf, so
 * the two must agree on its form. Both work in the folder temporaryDirectory gives, so a sweep
 * only finds folders made under the same temporary directory.
 */
#include "Platform/UserNotifications/ProcessFolders.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace UserNotifications::ProcessFolders {

namespace {

// mkdtemp's six characters.
constexpr std::size_t kUniqueLength = 6;

// The overload with an error code does not throw; a failure, such as a TMPDIR that is no folder,
// leads to /tmp.
std::filesystem::path temporaryDirectory()
{
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temporary;
}

// The process id in "<prefix>-<pid>-XXXXXX"; none for any other name.
std::optional<pid_t> processOf(std::string_view name, std::string_view prefix)
{
    // The 3 stands for two dashes and at least one digit. With the prefix "App", "App-42-abcdef"
    // has 13 characters and needs 12. Without the prefix, "-42-abcdef" has 10, so the second dash
    // is at index 3 and the digits are the 2 characters from index 1.
    if (!name.starts_with(prefix) || name.size() < prefix.size() + 3 + kUniqueLength)
        return std::nullopt;
    name.remove_prefix(prefix.size());
    if (name.front() != '-' || name[name.size() - kUniqueLength - 1] != '-')
        return std::nullopt;
    auto digits = name.substr(1, name.size() - kUniqueLength - 2);
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The whole text must be a number, so "4x" is refused. Zero and negative values must not reach
    // kill, where they mean groups of processes.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

// Signal 0 sends nothing and only asks whether the process exists. If the id has since gone to
// another process, the folder counts as in use and stays.
bool isRunning(pid_t pid)
{
    // Permission refused: a process is there.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

// A folder of this user (the entry itself, never a link's target).
bool isOwnFolder(const std::filesystem::path& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

} // namespace

std::optional<std::string> temporaryDirectoryProblem()
{
    const char* named = std::getenv("TMPDIR");
    if (!named || !*named)
        return std::nullopt;
    std::error_code error;
    auto status = std::filesystem::status(named, error);
    if (std::filesystem::is_directory(status))
        return std::nullopt;
    std::string what = std::filesystem::exists(status) ? "is no folder" : "does not exist";
    return "TMPDIR (" + std::string(named) + ") " + what + "; " + temporaryDirectory().string() + " is used";
}

std::optional<std::filesystem::path> make(std::string_view prefix)
{
    // mkdtemp writes the unique characters over the X's in this buffer, so afterwards the string
    // holds the real path.
    std::string pattern
        = (temporaryDirectory() / (std::string(prefix) + "-" + std::to_string(getpid()) + "-XXXXXX"))
              .string();
    // mkdtemp makes the folder 0700 under a name nobody could have taken first.
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

std::size_t removeAbandoned(std::string_view prefix, std::filesystem::file_time_type::duration minimumAge,
    std::filesystem::file_time_type now)
{
    std::size_t removed = 0;
    std::error_code error;
    // If the directory cannot be opened or read further, the loop ends without throwing and the
    // count so far is returned.
    for (std::filesystem::directory_iterator entries(temporaryDirectory(), error), end;
         !error && entries != end; entries.increment(error)) {
        const auto& path = entries->path();
        auto pid = processOf(path.filename().string(), prefix);
        // The calling process is itself running, so its own folders are passed over.
        if (!pid || isRunning(*pid) || !isOwnFolder(path))
            continue;
        // Errors of a single folder get variables of their own; put in `error`, they would end the
        // whole loop.
        std::error_code timeError;
        auto changed = std::filesystem::last_write_time(path, timeError);
        if (timeError || now - changed < minimumAge)
            continue;
        std::error_code removeError;
        // On failure remove_all returns the largest value of its type, which is above zero, so the
        // error is tested too. A folder already gone gives 0 and is not counted.
        if (std::filesystem::remove_all(path, removeError) > 0 && !removeError)
            ++removed;
    }
    return removed;
}

} // namespace UserNotifications::ProcessFolders
