#include "Platform/UserNotifications/NotificationAttachment.h"

#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Foundation/Runtime/UUID.h"
#include "Platform/UserNotifications/ProcessFolders.h"
#include "Platform/UserNotifications/UserNotificationsError.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace UserNotifications {

namespace {

[[noreturn]] void fail(ErrorCode code, std::string description)
{
    throw Foundation::Error::withDescription(
        std::string(ErrorDomain), static_cast<std::int64_t>(code), std::move(description));
}

struct StoreState {
    std::mutex mutex;
    std::optional<std::filesystem::path> override;
    std::optional<std::filesystem::path> made;
};

StoreState& storeState()
{
    static auto* state = new StoreState;
    return *state;
}

bool ensurePrivateDirectory(const std::filesystem::path& directory)
{
    std::error_code error;
    if (directory.has_parent_path())
        std::filesystem::create_directories(directory.parent_path(), error);
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status { };
    return lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

// Copies the open source into a new file at target; false (and no target left) on any failure.
bool copyInto(int source, const std::filesystem::path& target)
{
    FileDescriptor out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return false;
    std::array<char, 65536> buffer {};
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(source, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            unlink(target.c_str());
            return false;
        }
        if (got == 0)
            break;
        offset += got;
        for (ssize_t written = 0; written < got;) {
            ssize_t put = write(out.get(), buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                unlink(target.c_str());
                return false;
            }
            written += put;
        }
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> NotificationAttachment::dataStoreDirectory()
{
    auto& state = storeState();
    std::lock_guard lock(state.mutex);
    if (state.override) {
        if (!ensurePrivateDirectory(*state.override))
            return std::nullopt;
        return state.override;
    }
    if (!state.made)
        state.made = ProcessFolders::make(dataStorePrefix);
    return state.made;
}

std::size_t NotificationAttachment::removeAbandonedDataStores(std::chrono::seconds minimumAge)
{
    return ProcessFolders::removeAbandoned(dataStorePrefix, minimumAge);
}

void NotificationAttachment::setDataStoreDirectory(std::optional<std::filesystem::path> directory)
{
    auto& state = storeState();
    std::lock_guard lock(state.mutex);
    state.override = std::move(directory);
}

std::optional<std::filesystem::path> NotificationAttachment::dataStoreDirectoryOverride()
{
    auto& state = storeState();
    std::lock_guard lock(state.mutex);
    return state.override;
}

std::shared_ptr<NotificationAttachment> NotificationAttachment::attachmentWithIdentifier(
    std::string identifier, const Foundation::URL& url)
{
    auto path = url.filePath();
    if (!path || !std::filesystem::path(*path).is_absolute())
        fail(ErrorCode::attachmentInvalidURL, "The attachment URL is not the URL of a local file.");
    std::filesystem::path source(*path);
    auto extension = source.extension().string();
    auto type = NotificationAttachmentType::forFileExtension(extension.empty() ? "" : extension.substr(1));
    if (!type)
        fail(ErrorCode::attachmentUnrecognizedType, "The attachment's file type is not supported.");

    // One open file is checked and moved, so the checks hold for what is moved.
    FileDescriptor file(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status { };
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        fail(ErrorCode::attachmentInvalidURL, "The attachment URL does not name a regular file.");
    auto size = static_cast<std::uint64_t>(status.st_size);
    if (size == 0 || size > maximumFileSize(type->kind))
        fail(ErrorCode::attachmentInvalidFileSize,
            "The attachment's file is empty or too large for its type.");
    std::array<std::uint8_t, NotificationAttachmentType::signatureLength> head {};
    if (pread(file.get(), head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())
        || !type->matchesContents(head))
        fail(ErrorCode::attachmentCorrupt, "The attachment's contents are not of its file type.");

    auto store = dataStoreDirectory();
    if (!store)
        fail(ErrorCode::attachmentMoveIntoDataStoreFailed, "The notification data store is not available.");
    auto target = *store / (Foundation::UUID().uuidString() + "." + std::string(type->fileExtension));
    if (rename(source.c_str(), target.c_str()) == 0) {
        struct stat moved { };
        // The name may have been given another file between the checks and the move.
        if (lstat(target.c_str(), &moved) != 0 || moved.st_dev != status.st_dev
            || moved.st_ino != status.st_ino) {
            unlink(target.c_str());
            fail(ErrorCode::attachmentMoveIntoDataStoreFailed,
                "The attachment's file changed while it was moved.");
        }
    } else if (errno == EXDEV && copyInto(file.get(), target)) {
        unlink(source.c_str());
    } else {
        fail(ErrorCode::attachmentMoveIntoDataStoreFailed,
            "The attachment's file could not be moved into the data store.");
    }
    auto fileURL = Foundation::URL::fileURLWithPath(target.string());
    if (!fileURL) {
        unlink(target.c_str());
        fail(ErrorCode::attachmentMoveIntoDataStoreFailed, "The data store's path is not a valid URL.");
    }
    return std::shared_ptr<NotificationAttachment>(new NotificationAttachment(
        std::move(identifier), std::move(*fileURL), std::string(type->typeIdentifier)));
}

} // namespace UserNotifications
