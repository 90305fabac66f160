#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <vector>

namespace Sumora_Notification_Service {

// How many attached files a run keeps, and how many bytes of them.
struct AttachmentLimits {
    std::size_t files = 64;
    std::uint64_t bytes = std::uint64_t { 64 } * 1024 * 1024;
};

// The attached files a run keeps. Delivered notifications keep their files in the data store after
// their answer, but a run keeps at most `AttachmentLimits::files` of them and `bytes` in all: past
// either, the files of the oldest answers are removed first (those of the newest answer always
// stay; no attachment is larger than the byte limit). The first removal is said in the log, once.
// Main thread only, as the runner that keeps it.
class AttachmentBudget {
public:
    explicit AttachmentBudget(AttachmentLimits limits = {})
        : m_limits(limits)
    { }

    // The files of one answer, just written.
    void keep(const std::vector<std::filesystem::path>& files);

    std::size_t fileCount() const noexcept { return m_kept.size(); }
    std::uint64_t byteCount() const noexcept { return m_bytes; }

private:
    struct Kept {
        std::filesystem::path file;
        std::uint64_t bytes = 0;
    };

    AttachmentLimits m_limits;
    std::deque<Kept> m_kept; // oldest answer first
    std::uint64_t m_bytes = 0;
    bool m_removedAny = false;
};

} // namespace Sumora_Notification_Service
