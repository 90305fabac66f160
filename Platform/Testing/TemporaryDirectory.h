#pragma once

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace Testing {

// A fresh folder (0700, "<prefix>-XXXXXX") under the temporary directory ($TMPDIR, else /tmp) or under
// the parent given, removed with everything in it at the end, even where a test took its owner's
// permissions away. Throws std::runtime_error when the folder cannot be made.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::string& prefix = "orvane-test",
        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed under " + parent.string());
        m_path = pattern;
    }
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::permissions(
            m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of an entry of the folder (made by nobody: the caller makes it or not).
    std::filesystem::path child(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace Testing
