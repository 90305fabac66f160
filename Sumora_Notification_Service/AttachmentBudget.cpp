/*
 * Tallies attachment files and deletes the oldest once their count or total size passes a limit. A
 * call appends its files at the back and then trims from the front, so the byte total has to
 * change with every entry added or dropped.
 */
#include "Sumora_Notification_Service/AttachmentBudget.h"

#include "Platform/OSLog/Logger.h"

#include <string>
#include <sys/stat.h>

namespace Sumora_Notification_Service {

namespace {

// Whole mebibytes are shortened: 67108864 gives "64 MiB", 1500 gives "1500 bytes".
std::string bytesText(std::uint64_t bytes)
{
    constexpr std::uint64_t mebibyte = std::uint64_t { 1024 } * 1024;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " bytes";
}

} // namespace

void AttachmentBudget::keep(const std::vector<std::filesystem::path>& files)
{
    std::size_t added = 0;
    for (const auto& file : files) {
        struct stat status { };
        // lstat does not follow links, so a symbolic link is skipped like a missing file or a
        // folder.
        if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        m_kept.push_back({ file, static_cast<std::uint64_t>(status.st_size) });
        m_bytes += static_cast<std::uint64_t>(status.st_size);
        ++added;
    }
    // The first condition spares this call's files. With a limit of 64, 63 kept and 3 added, the
    // two oldest go.
    while (m_kept.size() > added && (m_kept.size() > m_limits.files || m_bytes > m_limits.bytes)) {
        if (!m_removedAny) {
            m_removedAny = true;
            static const auto& logger = *new OSLog::Logger("Sumora_Notification_Service", "Attachments");
            logger.log(OSLog::LogType::default_,
                "A run keeps at most " + std::to_string(m_limits.files) + " attached files and "
                    + bytesText(m_limits.bytes)
                    + " of them: from now on the files of the oldest answers are removed.",
                OSLog::Privacy::public_);
        }
        std::error_code ignored;
        std::filesystem::remove(m_kept.front().file, ignored);
        m_bytes -= m_kept.front().bytes;
        m_kept.pop_front();
    }
}

} // namespace Sumora_Notification_Service
