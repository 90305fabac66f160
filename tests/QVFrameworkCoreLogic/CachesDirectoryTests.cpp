/*
 * Checks where the caches directory is looked up and how it is created. The lookup runs against
 * the real process environment, which a scoped guard changes for one case and then puts back, and
 * after that against an override set for the whole process. Creation runs inside a temporary
 * directory, and the resulting mode is read back with stat.
 */
#include "CacheTestSupport.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using QVFrameworkCoreLogic::CachesDirectory;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value)
        : m_name(name)
    {
        // Copied into a string, because the pointer from getenv may no longer hold the old value
        // once setenv or unsetenv has run.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // A variable that was unset must be unset again: setting it to "" would leave it present
        // but empty.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Borrowed, not copied, and used again in the destructor, so the name must outlive the object;
    // string literals do.
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(CachesDirectory, FollowsTheXdgRulesUnlessOverridden)
{
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        { "XDG_CACHE_HOME", "/var/cache/me", "/home/me", "/var/cache/me" },
        { "a relative XDG_CACHE_HOME is ignored", "relative/cache", "/home/me", "/home/me/.cache" },
        { "no XDG_CACHE_HOME", nullptr, "/home/me", "/home/me/.cache" },
        { "an empty XDG_CACHE_HOME", "", "/home/me", "/home/me/.cache" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with each pass of the loop, so every case starts from the original
        // environment.
        ScopedEnvironment xdg("XDG_CACHE_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(CachesDirectory::url(), c.expected);
    }
    CachesDirectory::setOverride("/tmp/elsewhere");
    EXPECT_EQ(CachesDirectory::url(), std::filesystem::path("/tmp/elsewhere"));
    // The override is static and would otherwise reach the tests that run later in the same
    // process.
    CachesDirectory::setOverride(std::nullopt);
}

TEST(CachesDirectory, MissingDirectoriesAreMadePrivateToTheUser)
{
    CacheTesting::TemporaryDirectory directory;
    auto nested = directory.path() / "home" / ".cache";
    EXPECT_TRUE(CachesDirectory::createIfNeeded(nested));
    // The second call finds the directory already there, which counts as success.
    EXPECT_TRUE(CachesDirectory::createIfNeeded(nested));
    struct stat status { };
    ASSERT_EQ(stat(nested.c_str(), &status), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A file in the way cannot become a directory.
    CacheTesting::writeFile(directory.path() / "file", "x");
    EXPECT_FALSE(CachesDirectory::createIfNeeded(directory.path() / "file"));
    EXPECT_FALSE(CachesDirectory::createIfNeeded(directory.path() / "file" / "below"));
}
