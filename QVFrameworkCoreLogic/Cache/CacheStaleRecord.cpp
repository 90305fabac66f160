#include "QVFrameworkCoreLogic/Cache/CacheStaleRecord.h"

#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace QVFrameworkCoreLogic {

namespace {

constexpr std::string_view s_magic = "ORVSTAL1";
// '1': every row is named.
constexpr std::size_t s_flagOffset = s_magic.size();
// '1': some slot may name a key (kept by every change; a killed writer may leave it set).
constexpr std::size_t s_anyKeyOffset = s_flagOffset + 1;

using Bytes = std::vector<char>;

std::string errorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

bool isDigest(std::string_view slot)
{
    return std::all_of(
        slot.begin(), slot.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string_view slotAt(const Bytes& bytes, std::size_t index)
{
    return { bytes.data() + CacheStaleRecord::headerSize + index * CacheStaleRecord::slotSize,
        CacheStaleRecord::slotSize };
}

char* slotData(Bytes& bytes, std::size_t index)
{
    return bytes.data() + CacheStaleRecord::headerSize + index * CacheStaleRecord::slotSize;
}

Bytes emptyRecord(bool everyRow)
{
    Bytes bytes(CacheStaleRecord::fileSize, '\0');
    std::copy(s_magic.begin(), s_magic.end(), bytes.begin());
    bytes[s_flagOffset] = everyRow ? '1' : '\0';
    return bytes;
}

CacheStaleRecord::Contents contentsOf(const Bytes& bytes)
{
    CacheStaleRecord::Contents contents;
    contents.everyRow = bytes[s_flagOffset] == '1';
    for (std::size_t index = 0; index < CacheStaleRecord::slotCount; ++index) {
        // A slot half written or half cleared by a killed process is no digest: it names no key.
        if (auto slot = slotAt(bytes, index); isDigest(slot))
            contents.keyDigests.emplace_back(slot);
    }
    return contents;
}

bool readWhole(int descriptor, Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count
            = ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool writeAt(int descriptor, const char* data, std::size_t size, std::size_t offset)
{
    while (size > 0) {
        ssize_t count = ::pwrite(descriptor, data, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::size_t>(count);
    }
    return true;
}

// The file's lock for one change or reading, against other processes (flock: another open of the file
// in this process conflicts too).
class FileLock {
public:
    explicit FileLock(int descriptor)
        : m_descriptor(descriptor)
    {
        while (::flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FileLock() { ::flock(m_descriptor, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_descriptor;
};

} // namespace

std::unique_ptr<CacheStaleRecord> CacheStaleRecord::open(
    const std::filesystem::path& path, std::string& problem)
{
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        problem = errorText(errno);
        return nullptr;
    }
    auto failed = [&](int error) -> std::unique_ptr<CacheStaleRecord> {
        problem = errorText(error);
        ::close(descriptor);
        return nullptr;
    };
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return failed(errno);
    if (!S_ISREG(status.st_mode))
        return failed(EINVAL);
    if ((status.st_mode & 077) != 0)
        ::fchmod(descriptor, status.st_mode & 0600);

    Contents contents;
    {
        FileLock lock(descriptor);
        if (::fstat(descriptor, &status) != 0)
            return failed(errno);
        Bytes bytes(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
        if (!readWhole(descriptor, bytes))
            return failed(errno != 0 ? errno : EIO);
        bool marked
            = bytes.size() >= s_magic.size() && std::equal(s_magic.begin(), s_magic.end(), bytes.begin());
        // Nothing but zeros after the header's mark, if any: a record whose making ran out of room or was
        // cut off, which named nothing yet.
        bool unmade = std::all_of(bytes.begin() + (marked ? static_cast<std::ptrdiff_t>(s_magic.size()) : 0),
            bytes.end(), [](char c) { return c == '\0'; });
        if (marked && bytes.size() == fileSize) {
            contents = contentsOf(bytes);
        } else {
            // Damaged or of another layout: what it named is unknown, so every row counts as named.
            contents.everyRow = !unmade;
            Bytes fresh = emptyRecord(contents.everyRow);
            errno = 0;
            if (!writeAt(descriptor, fresh.data(), fresh.size(), 0))
                return failed(errno != 0 ? errno : ENOSPC);
            if (bytes.size() > fileSize && ::ftruncate(descriptor, static_cast<off_t>(fileSize)) != 0)
                return failed(errno);
        }
    }
    return std::unique_ptr<CacheStaleRecord>(new CacheStaleRecord(descriptor, std::move(contents)));
}

CacheStaleRecord::CacheStaleRecord(int descriptor, Contents atOpen) noexcept
    : m_descriptor(descriptor)
    , m_atOpen(std::move(atOpen))
{ }

CacheStaleRecord::~CacheStaleRecord()
{
    ::close(m_descriptor);
}

std::string CacheStaleRecord::digest(std::string_view key)
{
    return hashSha1(key);
}

template<class Change> bool CacheStaleRecord::update(Change&& change)
{
    std::lock_guard guard(m_mutex);
    FileLock lock(m_descriptor);
    Bytes bytes(fileSize);
    if (!readWhole(m_descriptor, bytes))
        return false;
    Bytes changed = bytes;
    change(changed);
    bool anyKey = false;
    for (std::size_t index = 0; index < slotCount && !anyKey; ++index)
        anyKey = isDigest(slotAt(changed, index));
    changed[s_anyKeyOffset] = anyKey ? '1' : '\0';
    // Each changed range in place, inside the file's size: the disk needs no new room for it. A header
    // that says no key never hides one: it says "some" before a slot is filled, "none" once it is cleared.
    auto writeChanged = [&](std::size_t from, std::size_t to) {
        auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
        auto end = bytes.begin() + static_cast<std::ptrdiff_t>(to);
        auto first = std::mismatch(begin, end, changed.begin() + static_cast<std::ptrdiff_t>(from)).first;
        if (first == end)
            return true;
        auto last = std::mismatch(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
            std::make_reverse_iterator(changed.begin() + static_cast<std::ptrdiff_t>(to)))
                        .first.base();
        auto offset = static_cast<std::size_t>(first - bytes.begin());
        return writeAt(m_descriptor, changed.data() + offset, static_cast<std::size_t>(last - first), offset);
    };
    if (anyKey)
        return writeChanged(0, headerSize) && writeChanged(headerSize, fileSize);
    return writeChanged(headerSize, fileSize) && writeChanged(0, headerSize);
}

bool CacheStaleRecord::namesAnyKey() const
{
    char flag = '\0';
    // Without the lock: a key added meanwhile is added after the write this answers for.
    return ::pread(m_descriptor, &flag, 1, static_cast<off_t>(s_anyKeyOffset)) == 1 && flag == '1';
}

bool CacheStaleRecord::add(const std::vector<std::string>& keyDigests)
{
    return update([&](Bytes& bytes) {
        for (const auto& digest : keyDigests) {
            std::size_t free = slotCount;
            bool present = false;
            for (std::size_t index = 0; index < slotCount && !present; ++index) {
                auto slot = slotAt(bytes, index);
                present = slot == digest;
                // A slot that names no key (empty, or cut off by a killed process) is free.
                if (free == slotCount && !isDigest(slot))
                    free = index;
            }
            if (present)
                continue;
            if (free == slotCount) {
                bytes[s_flagOffset] = '1';
                return;
            }
            std::memcpy(slotData(bytes, free), digest.data(), std::min(digest.size(), slotSize));
        }
    });
}

bool CacheStaleRecord::setEveryRow()
{
    return update([](Bytes& bytes) { bytes[s_flagOffset] = '1'; });
}

void CacheStaleRecord::remove(std::string_view keyDigest)
{
    update([&](Bytes& bytes) {
        for (std::size_t index = 0; index < slotCount; ++index) {
            if (slotAt(bytes, index) == keyDigest)
                std::memset(slotData(bytes, index), 0, slotSize);
        }
    });
}

void CacheStaleRecord::clearEveryRow()
{
    update([](Bytes& bytes) { bytes[s_flagOffset] = '\0'; });
}

void CacheStaleRecord::clear()
{
    update([](Bytes& bytes) { bytes = emptyRecord(false); });
}

} // namespace QVFrameworkCoreLogic
