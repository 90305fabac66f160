#pragma once

#include "Platform/Testing/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Testing {

// Where a test writes a picture for people to look at: the folder $ORVANE_RENDERS names, where the
// files stay (made when missing); else a temporary folder removed with this object, so that a run
// leaves nothing behind.
class RenderFolder {
public:
    RenderFolder()
    {
        if (const char* kept = std::getenv("ORVANE_RENDERS"); kept && *kept) {
            m_path = kept;
            std::filesystem::create_directories(m_path);
        } else {
            m_temporary.emplace("orvane-renders");
            m_path = m_temporary->path();
        }
    }
    RenderFolder(const RenderFolder&) = delete;
    RenderFolder& operator=(const RenderFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::optional<TemporaryDirectory> m_temporary;
    std::filesystem::path m_path;
};

} // namespace Testing
