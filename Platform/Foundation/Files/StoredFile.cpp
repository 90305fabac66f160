/*
 * Reads whole files and replaces them so that their name leads either to the old contents or to
 * the complete new ones. Reading reports failures as an outcome with words for it, whereas writing
 * throws. A write settles on the real target, locks a hidden file beside it, clears leftover
 * temporary files, then fills and syncs a new temporary file and renames it over the target.
 * Functions whose names end in WhileLocked take no lock themselves and rely on the caller holding
 * it. The lock is advisory: it only holds off those who take it too.
 */
#include "Platform/Foundation/Files/StoredFile.h"

#include "Platform/Foundation/Coding/CocoaError.h"
#include "Platform/Foundation/Files/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Foundation::StoredFile {

namespace {

// More links than this in a row are taken for a loop, as the kernel does.
constexpr int maximumLinks = 40;
// A temporary file is ".<name>." followed by mkostemp's six characters.
constexpr std::size_t temporarySuffixLength = 6;

using Descriptor = FileDescriptor;

// Failures to write reach the caller under this one error code; the text carries the detail.
[[noreturn]] void fail(std::string text)
{
    throw CocoaError::error(CocoaError::fileWriteUnknown, std::move(text));
}

std::string errorText(int number)
{
    return std::error_code(number, std::generic_category()).message();
}

// What a file that is no regular file is, in words.
std::string kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a directory";
    if (S_ISFIFO(mode))
        return "is a FIFO";
    if (S_ISSOCK(mode))
        return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device";
    return "is not a regular file";
}

// Only whole mebibytes are shortened: 8388608 gives "8 MiB", while 1572864 stays "1572864 bytes".
std::string sizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t mebibyte = std::uintmax_t { 1024 } * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return std::to_string(bytes / mebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

Reading failure(Reading::Outcome outcome, std::string problem)
{
    Reading reading;
    reading.outcome = outcome;
    reading.problem = std::move(problem);
    return reading;
}

// The outcome of a stat or open that failed with `number`.
Reading failureOf(int number)
{
    switch (number) {
    case ENOENT:
        return failure(Reading::Outcome::missing, {});
    case ENOTDIR:
        return failure(Reading::Outcome::notAFile, "has a file where a folder of its path should be");
    case ELOOP:
        return failure(Reading::Outcome::inaccessible, "is a link in a loop of links");
    default:
        return failure(Reading::Outcome::inaccessible, errorText(number));
    }
}

// What a link whose target does not exist is, in words.
std::string danglingLinkText(const std::filesystem::path& path)
{
    return "is a link to " + resolved(path).string() + ", which does not exist";
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    // One write may take only part of the bytes, so the loop goes on from where it stopped and
    // repeats a call that a signal interrupted. On false, errno holds the reason. An empty span
    // succeeds without a call.
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A hidden name beside the file: ".<name><suffix>". Appended piece by piece: GCC 12 at -O3 reports a
// false overlap for "." + std::string.
std::string hiddenName(const std::filesystem::path& path, std::string_view suffix)
{
    std::string name = ".";
    name += path.filename().string();
    name += suffix;
    return name;
}

std::string temporaryPrefix(const std::filesystem::path& path)
{
    // The closing dot keeps longer names apart: the prefix for state is ".state.", which does not
    // match ".state2.abcdef".
    return hiddenName(path, ".");
}

} // namespace

// Follows links in the last component only and stops at the first name that is no link, even if
// nothing exists there; danglingLinkText reports that name. A failure on the way returns the path
// reached so far.
std::filesystem::path resolved(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    for (int links = 0; links < maximumLinks; ++links) {
        std::error_code error;
        auto status = std::filesystem::symlink_status(current, error);
        if (error || !std::filesystem::is_symlink(status))
            return current;
        auto target = std::filesystem::read_symlink(current, error);
        if (error)
            return current;
        // A relative target counts from the link's own folder: /a/link pointing to ../b/f gives
        // /a/../b/f. The dots are left in, which stays right when a folder is itself a link.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;
}

// lstat looks at the link and not at its target. A path that cannot be examined counts as no link.
bool isLink(const std::filesystem::path& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

Reading read(const std::filesystem::path& path, std::uintmax_t maximumSize)
{
    // Looked at before anything is opened: opening a FIFO waits for a writer, and a device may do
    // anything when opened.
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0) {
        int number = errno;
        // stat follows links, so ENOENT for a path that is itself a link means that its target is
        // gone.
        if (number == ENOENT && isLink(path))
            return failure(Reading::Outcome::notAFile, danglingLinkText(path));
        return failureOf(number);
    }
    if (!S_ISREG(status.st_mode))
        return failure(Reading::Outcome::notAFile, kindText(status.st_mode));
    // Refused before the file is opened or memory is set aside for it.
    if (static_cast<std::uintmax_t>(status.st_size) > maximumSize)
        return failure(Reading::Outcome::tooLarge, "is larger than " + sizeText(maximumSize));

    // Non-blocking, in case the path was changed into a FIFO since.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return failureOf(errno);
    // Checked again on the open descriptor, as the path may name another file by now. From here
    // on, the checks and the reading concern the same file.
    if (::fstat(file.get(), &status) != 0)
        return failure(Reading::Outcome::inaccessible, errorText(errno));
    if (!S_ISREG(status.st_mode))
        return failure(Reading::Outcome::notAFile, kindText(status.st_mode));

    Reading reading;
    reading.outcome = Reading::Outcome::contents;
    // One byte more than the limit, so that a file that grew past it is noticed.
    std::size_t capacity = static_cast<std::size_t>(
        std::min<std::uintmax_t>(maximumSize + 1, static_cast<std::uintmax_t>(status.st_size) + 1));
    // For 10 bytes under a limit of 100 the buffer holds 11, so after 10 bytes a further read can
    // find the end without growing it. The min caps the buffer, as the file may have grown since
    // its size was checked.
    reading.bytes.resize(capacity);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the end has not been seen yet. Above the limit the file is refused;
        // otherwise the buffer grows, to 3, 7, 15 and so on from the single byte given to a file
        // that reports size 0, but not past the limit plus one.
        if (filled == reading.bytes.size()) {
            if (filled > maximumSize)
                return failure(Reading::Outcome::tooLarge, "is larger than " + sizeText(maximumSize));
            reading.bytes.resize(static_cast<std::size_t>(
                std::min<std::uintmax_t>(maximumSize + 1, std::uintmax_t(filled) * 2 + 1)));
        }
        ssize_t count = ::read(file.get(), reading.bytes.data() + filled, reading.bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return failure(Reading::Outcome::inaccessible, "cannot be read: " + errorText(errno));
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    if (filled > maximumSize)
        return failure(Reading::Outcome::tooLarge, "is larger than " + sizeText(maximumSize));
    // Cuts off the spare space, so that bytes holds just what was read.
    reading.bytes.resize(filled);
    return reading;
}

// None means that a write may be tried: the path leads to a regular file, or nothing is there yet.
// Permission to write is not tested here.
std::optional<std::string> writeProblem(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0) {
        int number = errno;
        // ENOENT is handled apart because failureOf has no words for it.
        if (number != ENOENT)
            return failureOf(number).problem;
        if (isLink(path))
            return danglingLinkText(path);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode))
        return kindText(status.st_mode);
    return std::nullopt;
}

std::optional<Lock> Lock::acquire(
    const std::filesystem::path& path, Mode mode, const std::function<void()>& onWait)
{
    // The lock has a file of its own because replaceWhileLocked puts a new file under the path: a
    // lock on the old file would not hold off someone who opens the new one. The lock file stays
    // in place after use.
    std::filesystem::path lockPath = path.parent_path() / hiddenName(path, ".lock");
    // O_NOFOLLOW makes the open fail when a link has the lock file's name. O_CLOEXEC keeps the
    // descriptor, and with it the lock, from passing to a program started by exec.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    int operation = mode == Mode::shared ? LOCK_SH : LOCK_EX;
    // With a callback the lock is first tried without waiting, so onWait runs at most once and
    // only when another holder is in the way. Without a callback the call goes straight to the
    // blocking loop.
    if (onWait && ::flock(fd, operation | LOCK_NB) == 0)
        return Lock(fd);
    if (onWait && errno == EWOULDBLOCK)
        onWait();
    // A signal can interrupt the wait, which is then taken up again; other errors give none.
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    return Lock(fd);
}

Lock::Lock(Lock&& other) noexcept
    : m_descriptor(other.m_descriptor)
{
    // Without this, the destructor of other would close the descriptor and release the lock that
    // now belongs here.
    other.m_descriptor = -1;
}

Lock& Lock::operator=(Lock&& other) noexcept
{
    // A lock held so far is released before the new one is taken over; assigning an object to
    // itself must not close its descriptor.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        other.m_descriptor = -1;
    }
    return *this;
}

Lock::~Lock()
{
    // Closing releases the lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// A folder that cannot be listed gives an empty list; an error partway gives the entries found so
// far.
std::vector<std::filesystem::path> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return entries;
    for (auto it = listing; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        entries.push_back(it->path());
    }
    return entries;
}

// While the lock is held, no other writer that uses it can own a temporary file here, so a match
// is a leftover. For state a match is ".state." plus six characters, 13 in all, which rules out
// ".state.lock" with 11. Files that cannot be removed are passed over.
void removeAbandonedTemporaryFilesWhileLocked(const std::filesystem::path& path)
{
    std::string prefix = temporaryPrefix(path);
    for (const auto& entry : entriesOf(path.parent_path())) {
        std::string name = entry.filename().string();
        std::error_code error;
        if (name.size() == prefix.size() + temporarySuffixLength && name.starts_with(prefix)
            && name.compare(prefix.size(), std::string::npos, "lock") != 0)
            std::filesystem::remove(entry, error);
    }
}

void removeAbandonedTemporaryFiles(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_directory(path.parent_path(), error))
        return;
    // Waits for a writer at work to finish, so its temporary file is not taken away. If the lock
    // cannot be had, nothing is removed.
    if (auto lock = Lock::acquire(path))
        removeAbandonedTemporaryFilesWhileLocked(path);
}

// A program's own state is nobody else's.
void makeFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return;
    // Collected from the deepest folder upwards and made in reverse. For /a/b/c where only /a
    // exists, the list is /a/b/c, /a/b, and /a/b is made first.
    std::vector<std::filesystem::path> missing;
    for (auto path = folder; !path.empty(); path = path.parent_path()) {
        // The link itself is examined, so even one whose target is gone counts as existing and
        // ends the climb.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            break;
        missing.push_back(path);
        // The root is its own parent, so the climb has to end there.
        if (path == path.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted, because another process may have made the folder in the meantime.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            fail("cannot make the folder " + it->string() + ": " + errorText(errno));
    }
}

bool syncFolder(const std::filesystem::path& folder)
{
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor && ::fsync(descriptor.get()) == 0;
}

// The path must already be resolved: rename would replace a link itself, not the file it leads to.
// The temporary file lies in the same folder because rename cannot cross file systems.
void replaceWhileLocked(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::filesystem::path folder = path.parent_path();
    std::string temporary = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
    // mkostemp writes the chosen characters over the six X, so temporary holds the real name
    // afterwards.
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC)); // mode 0600
    if (!file)
        fail("cannot make a temporary file in " + folder.string() + ": " + errorText(errno));
    // A file that exists keeps its mode; the temporary file takes its place.
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        ::fchmod(file.get(), status.st_mode & 07777);
    auto giveUp = [&](const std::string& what) {
        // Saved first, since unlink may change errno.
        int number = errno;
        ::unlink(temporary.c_str());
        fail(what + ": " + errorText(number));
    };
    if (!writeAll(file.get(), bytes))
        giveUp("cannot write " + temporary);
    // Synced before the rename, so that the name never points at bytes still on their way to disk.
    if (::fsync(file.get()) != 0)
        giveUp("cannot sync " + temporary);
    // Once this succeeds, the new contents stand under the path and the temporary name is gone.
    // The folder sync that follows therefore has nothing to unlink, and a throw from it does not
    // mean that the old contents remain.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        giveUp("cannot rename " + temporary + " to " + path.string());
    // And the folder, so that the rename itself survives a power loss.
    if (!syncFolder(folder))
        fail("cannot sync the folder " + folder.string() + ": " + errorText(errno));
}

namespace {

// The file a write of `path` replaces, once it is known that it may be written: the path itself
// (its folder made when missing), or the regular file a link leads to. Throws when it may not.
std::filesystem::path writableTarget(const std::filesystem::path& path)
{
    if (auto problem = writeProblem(path))
        fail(path.string() + " " + *problem);
    // writeProblem has let the link pass, so it leads to an existing regular file and no folder
    // has to be made.
    if (isLink(path))
        return resolved(path);
    makeFolders(path.parent_path());
    return path;
}

Lock lockForWriting(const std::filesystem::path& target)
{
    auto lock = Lock::acquire(target);
    if (!lock)
        fail("cannot lock " + target.string() + ": " + errorText(errno));
    // Moving leaves -1 in the optional's Lock, so the returned object alone owns the descriptor.
    return std::move(*lock);
}

} // namespace

void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // Resolved before locking, so that a writer coming through a link and one naming the file
    // itself meet at the same lock file.
    std::filesystem::path target = writableTarget(path);
    auto lock = lockForWriting(target);
    removeAbandonedTemporaryFilesWhileLocked(target);
    replaceWhileLocked(target, bytes);
}

bool writeIfUnchanged(const std::filesystem::path& path, const std::optional<Data>& expected,
    std::span<const std::uint8_t> bytes, std::uintmax_t maximumSize)
{
    std::filesystem::path target = writableTarget(path);
    auto lock = lockForWriting(target);
    // Read under the lock, which is kept until the replacement is done, so no other writer that
    // takes it can come between the comparison and the rename.
    Reading now = read(target, maximumSize);
    // A missing file counts as unchanged, whatever expected holds. An existing one must match byte
    // for byte; when expected is none, or the file is too large or cannot be read, nothing is
    // written.
    bool unchanged = now.outcome == Reading::Outcome::missing
        || (now.outcome == Reading::Outcome::contents && expected && now.bytes == *expected);
    if (!unchanged)
        return false;
    removeAbandonedTemporaryFilesWhileLocked(target);
    replaceWhileLocked(target, bytes);
    return true;
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& path)
{
    // lstat: a link is no regular file here, so nothing is renamed through it.
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::error_code error;
    std::filesystem::path aside = path.string() + ".unreadable";
    // For state the names tried are state.unreadable, state.unreadable.2 and so on up to
    // state.unreadable.99. A link whose target is gone counts as taken too.
    for (int attempt = 2;
         std::filesystem::exists(std::filesystem::symlink_status(aside, error)) && attempt < 100; ++attempt)
        aside = path.string() + ".unreadable." + std::to_string(attempt);
    // rename would replace a file of that name without a word, so when all the names are taken the
    // file stays where it is.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, error)))
        return std::nullopt;
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return std::nullopt;
    return aside;
}

} // namespace Foundation::StoredFile
