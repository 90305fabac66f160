#pragma once

#include "Platform/Security/ItemStore.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace Security {

// The keychain on disk: one SQLite file of items in a folder of the user's own (0700), every value
// sealed with AES-256-GCM (ItemSeal) under a random key kept in its own file; both files are 0600.
// Services, accounts and access groups are stored as they are (they find the items); values never
// are, and a value that was changed, or moved to another item, does not open (errSecDecode) while
// the other items still read. Several processes may use one folder at once.
class FileItemStore final : public ItemStore {
public:
    // $XDG_DATA_HOME/orvane-keychain, or ~/.local/share/orvane-keychain.
    static std::filesystem::path defaultDirectory();

    // Opens (making them when missing) the folder, the item file and the key. A store that cannot be
    // opened is unavailable and every call answers the status that says why, which is also logged
    // (without any key, account or value): errSecNotAvailable for a folder, key or file owned by another
    // user or a link in their place; errSecIO for an item file that is damaged; errSecDecode for a key
    // that does not open the items (truncated, replaced, or missing beside items sealed with it: a new
    // key is made only while no item needs the old one). An item file that is no database at all holds
    // nothing that can be read: it is set aside ("keychain.db.unreadable", StoredFile::setAside) and
    // made anew, which is logged; the key is never the cause of that, and stays as it is. Permissions
    // wider than the owner's are narrowed. Commits are durable (synchronous=EXTRA: the journal's removal
    // is synced with its folder).
    static std::shared_ptr<FileItemStore> open(const std::filesystem::path& directory);

    ~FileItemStore() override;

    bool isAvailable() const noexcept;
    // errSecSuccess when available, else the status every call answers.
    OSStatus unavailableStatus() const noexcept;
    // Why it is unavailable, in words; empty when it is available.
    const std::string& unavailableReason() const noexcept { return m_unavailableReason; }
    const std::filesystem::path& directory() const noexcept { return m_directory; }
    static constexpr const char* itemFileName = "keychain.db";
    static constexpr const char* keyFileName = "keychain.key";

protected:
    OSStatus insertItem(const GenericPassword& item) override;
    OSStatus updateItems(
        const GenericPasswordQuery& query, const GenericPasswordAttributes& attributes) override;
    CopyResult copyFirstItem(const GenericPasswordQuery& query) override;
    OSStatus deleteItems(const GenericPasswordQuery& query) override;

private:
    struct Connection;
    explicit FileItemStore(std::filesystem::path directory);
    void openStore();

    const std::filesystem::path m_directory;
    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection; // none when unavailable
    OSStatus m_unavailableStatus = errSecNotAvailable;
    std::string m_unavailableReason;
};

} // namespace Security
