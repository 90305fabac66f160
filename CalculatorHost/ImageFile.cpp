#include "CalculatorHost/ImageFile.h"

#include "Platform/Foundation/Files/StoredFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace CalculatorHost {

namespace {

std::string errorText(int number)
{
    return std::error_code(number, std::generic_category()).message();
}

// While it lives, a write past the file-size limit fails with EFBIG instead of ending the process,
// so that the temporary file can be removed and the cause told.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_saved)
            ::sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous { };
    bool m_saved = false;
};

// A new file ".<name>.XXXXXX" beside the target, open for writing; its mode 0666 less the umask.
// -1, with errno set, when none could be made.
int createTemporaryFile(const std::filesystem::path& target, std::string& name)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    const std::string prefix = (target.parent_path() / ".").string() + target.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int count = 0; count < 6; ++count)
            name.push_back(letters[pick(device)]);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all the bytes and syncs them; false, with errno set, when that fails.
bool writeAndSync(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::optional<std::string> writeImageFile(
    const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path target = Foundation::StoredFile::resolved(path);
    if (auto problem = Foundation::StoredFile::writeProblem(target))
        return problem;
    struct stat existing { };
    const bool replaces = ::stat(target.c_str(), &existing) == 0;
    // A file the user may not write is not replaced behind their back.
    if (replaces && ::access(target.c_str(), W_OK) != 0)
        return errorText(errno);

    std::string temporary;
    int fd = createTemporaryFile(target, temporary);
    if (fd < 0)
        return errorText(errno);
    FileSizeSignalIgnored whileWriting;
    int error = 0;
    if (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0)
        error = errno;
    else if (!writeAndSync(fd, bytes))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error == 0)
        return std::nullopt;
    ::unlink(temporary.c_str());
    return errorText(error);
}

} // namespace CalculatorHost
