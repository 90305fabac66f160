#pragma once

#include "Platform/Foundation/Files/URL.h"
#include "Platform/UserNotifications/NotificationAttachmentType.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace UserNotifications {

// A media file shown with a notification. Made from a local file, which it moves into the data store
// of the notification system; the attachment's URL names the file there.
class NotificationAttachment {
public:
    // Checks the file the way the platform does and moves it into the data store. Throws a
    // Foundation::Error of ErrorDomain:
    //  - attachmentInvalidURL: not a file URL, or no regular file there (a symbolic link is refused);
    //  - attachmentUnrecognizedType: an extension outside NotificationAttachmentType's table;
    //  - attachmentInvalidFileSize: an empty file, or one larger than its family allows;
    //  - attachmentCorrupt: bytes that are not of the extension's format;
    //  - attachmentMoveIntoDataStoreFailed: the file could not be moved (it stays where it was).
    // The platform's options (type hint, thumbnail settings) are not modelled.
    static std::shared_ptr<NotificationAttachment> attachmentWithIdentifier(
        std::string identifier, const Foundation::URL& url);

    const std::string& identifier() const noexcept { return m_identifier; }
    // The file in the data store.
    const Foundation::URL& url() const noexcept { return m_url; }
    // The type identifier ("public.png").
    const std::string& type() const noexcept { return m_type; }

    static constexpr std::string_view dataStorePrefix = "UserNotifications";

    // The data store: a folder private to the user (0700). Unless set, one made for the process
    // under the temporary directory ($TMPDIR, else /tmp) on first use, "UserNotifications-<pid>-XXXXXX"
    // (see ProcessFolders), which outlives the process, as delivered notifications keep their files.
    // None when it cannot be made.
    static std::optional<std::filesystem::path> dataStoreDirectory();
    // Removes the default data stores of processes that are gone, once nothing was added to them for
    // `minimumAge`; gives how many went.
    static std::size_t removeAbandonedDataStores(std::chrono::seconds minimumAge);
    // Replaces the data store for the process (tests, hosts with their own layout); none goes back
    // to the default. The folder is created (0700) when needed.
    static void setDataStoreDirectory(std::optional<std::filesystem::path> directory);
    // The folder setDataStoreDirectory set; none when the default is in use. Makes nothing.
    static std::optional<std::filesystem::path> dataStoreDirectoryOverride();

private:
    NotificationAttachment(std::string identifier, Foundation::URL url, std::string type)
        : m_identifier(std::move(identifier))
        , m_url(std::move(url))
        , m_type(std::move(type))
    { }

    std::string m_identifier;
    Foundation::URL m_url;
    std::string m_type;
};

} // namespace UserNotifications
