#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QVFrameworkCoreLogic {

// The cache database's record of what it did not take: the keys whose removal or replacement the
// file refused (a full disk), so that their older rows are dropped by the next open instead of being
// read back. It must be writable when nothing else is, so it is a file of fixed size, made whole at
// open (written, not merely reserved) and only ever overwritten in place: a slot per key, named by the
// key's SHA-1 (no key is stored), and a flag for "every row" when the slots run out or a wipe's rows
// could not be listed. A slot half written by a killed process names no key. Several processes may
// share it: each change is made under the file's lock, in place. Safe from any thread.
class CacheStaleRecord {
public:
    static constexpr std::size_t slotCount = 512;
    static constexpr std::size_t slotSize = 40; // the SHA-1 as lower-case hexadecimal digits
    static constexpr std::size_t headerSize = 64;
    static constexpr std::size_t fileSize = headerSize + slotCount * slotSize;

    struct Contents {
        // SHA-1s of the keys, in hexadecimal, as hashSha1 gives them.
        std::vector<std::string> keyDigests;
        bool everyRow = false;
    };

    // Opens the record, making it (0600) when missing. One of another size or without its header is
    // read as "every row" and made anew. None, with the reason, when it cannot be made (no room).
    static std::unique_ptr<CacheStaleRecord> open(const std::filesystem::path& path, std::string& problem);
    ~CacheStaleRecord();
    CacheStaleRecord(const CacheStaleRecord&) = delete;
    CacheStaleRecord& operator=(const CacheStaleRecord&) = delete;

    // What it held when it was opened.
    const Contents& contentsAtOpen() const noexcept { return m_atOpen; }
    // Adds the digests that are not in it yet; when they do not all fit, sets the flag instead. False
    // when the file could not be written.
    bool add(const std::vector<std::string>& keyDigests);
    bool setEveryRow();
    // Clears the digest's slot; clearEveryRow clears the flag. Each writes only when it was set.
    void remove(std::string_view keyDigest);
    void clearEveryRow();
    // Empties it (the rows it named are gone: the file was rebuilt).
    void clear();
    // Whether any slot names a key now (another process may have added one since the open): a read of
    // the header only, so that a write that finds none does nothing more.
    bool namesAnyKey() const;

    static std::string digest(std::string_view key);

private:
    CacheStaleRecord(int descriptor, Contents atOpen) noexcept;
    // Runs `change` on the whole file's bytes under the file's lock, then writes back the bytes it
    // changed, each range in place.
    template<class Change> bool update(Change&& change);

    std::mutex m_mutex;
    int m_descriptor;
    Contents m_atOpen;
};

} // namespace QVFrameworkCoreLogic
