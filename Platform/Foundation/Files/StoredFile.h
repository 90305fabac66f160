#pragma once

#include "Platform/Foundation/Coding/Data.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Foundation {

// Files a program keeps between runs (settings, saved states, keys), read only when they are what
// they should be and written whole and durably.
//
// Reading checks the path before it opens anything: links are followed, and only a regular file of
// at most the given size is read, so a directory, a FIFO, a device (a link to /dev/zero) or a huge
// file never blocks or floods the reader. Writing goes to a temporary file beside the target (the
// link's target when the path is a link, so that a link stays one), which is synced, renamed over the
// target, and then the folder is synced: when the write returns, the new contents survive a crash
// or a power loss, and a reader only ever sees the old file or the new one. Writers of one file take
// its lock (".<name>.lock" beside it), and a temporary file found by the lock's holder was left by a
// writer that was killed: it is removed.
//
// Links: a link is read and written through only when it leads to a regular file. A dangling link
// is never written through (nothing is made where it points, not even a folder), and nothing is
// ever renamed through a link: a link whose file turns out to be unusable is the user's to mend.
namespace StoredFile {

inline constexpr std::uintmax_t defaultMaximumSize = std::uintmax_t { 16 } * 1024 * 1024;

struct Reading {
    enum class Outcome {
        missing, // nothing there
        contents, // a regular file, read whole into `bytes`
        tooLarge, // a regular file above the size limit: not read
        // A directory, FIFO, socket or device, a link whose target does not exist, or a path through
        // a file: not read.
        notAFile,
        inaccessible, // refused (permissions, too many links) or failed while reading
    };
    Outcome outcome = Outcome::missing;
    Data bytes;
    // Why it was not read, in words ("is a directory", "permission denied"); empty otherwise.
    std::string problem;
};

// The file the path names once its links are followed: the last link's target, even when that does
// not exist. The path itself when it is no link.
std::filesystem::path resolved(const std::filesystem::path& path);
// Whether the path itself is a symbolic link.
bool isLink(const std::filesystem::path& path);

// Reads the file when it is a regular file of at most `maximumSize` bytes.
Reading read(const std::filesystem::path& path, std::uintmax_t maximumSize = defaultMaximumSize);

// Whether the path may be written: missing (and no link), or a regular file (through its links);
// otherwise why not ("is a directory", "is a link to /x/y, which does not exist").
std::optional<std::string> writeProblem(const std::filesystem::path& path);

// Replaces the file's contents durably, under its lock, making its folder (0700) when missing (never
// for a link); new files are 0600. Throws Foundation::Error saying what failed.
void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The same, but only while the file still holds `expected` (none: no file), as read under the file's
// lock; a file that is gone counts as unchanged. False, with nothing written, when another writer
// changed it. Files above `maximumSize` count as changed.
bool writeIfUnchanged(const std::filesystem::path& path, const std::optional<Data>& expected,
    std::span<const std::uint8_t> bytes, std::uintmax_t maximumSize = defaultMaximumSize);

// Moves a regular file aside as "<name>.unreadable", numbered when that is taken, for the user to
// look at. The new path; none when it is no regular file, is a link (nothing is renamed through a
// link) or could not be moved.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& path);

// Removes the temporary files that killed writers of the file left, under its lock. Does nothing
// when the folder does not exist.
void removeAbandonedTemporaryFiles(const std::filesystem::path& path);

// The lock of one stored file, held while the object lives: every writer of the file takes it
// exclusively, so the holder may change the file, and any temporary file of it is abandoned. Work that
// may run beside other such work, but not beside a holder of the exclusive lock, takes it shared.
class Lock {
public:
    enum class Mode { exclusive, shared };

    // Takes the lock of the file at `path` (no link is followed: callers pass resolved paths),
    // waiting for holders it conflicts with; `onWait`, when given, is called once before waiting. None
    // when the lock file cannot be made (no folder, no right).
    static std::optional<Lock> acquire(const std::filesystem::path& path, Mode mode = Mode::exclusive,
        const std::function<void()>& onWait = {});

    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock();

private:
    explicit Lock(int descriptor) noexcept
        : m_descriptor(descriptor)
    { }
    int m_descriptor;
};

// While the file's lock is held: the temporary files of killed writers go, then the bytes replace the
// file durably (see write). Throws Foundation::Error.
void removeAbandonedTemporaryFilesWhileLocked(const std::filesystem::path& path);
void replaceWhileLocked(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The entries directly inside a folder; none when it cannot be listed (a listing cut short by an
// error gives what it read).
std::vector<std::filesystem::path> entriesOf(const std::filesystem::path& folder);

// Syncs a folder, so that renames and new names in it survive a power loss.
bool syncFolder(const std::filesystem::path& folder);
// Makes the folder and its missing parents, each 0700. Throws Foundation::Error.
void makeFolders(const std::filesystem::path& folder);

} // namespace StoredFile

} // namespace Foundation
