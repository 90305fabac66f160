// The process-wide hooks of Platform/UserNotifications a test may change only for its own length.
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/UserNotifications/NotificationAttachment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

using UserNotifications::NotificationAttachment;

// The attachments' data store of a program outlives it, as delivered notifications keep their
// files; a test run's is a folder of the run, made by the first attachment and removed when the run
// ends. A test that wants another sets it with a scope object and puts this one back.
class UserNotificationsHooksStore final : public testing::Environment {
public:
    void SetUp() override
    {
        m_folder
            = std::filesystem::temp_directory_path() / ("orvane-attachments-" + std::to_string(getpid()));
        NotificationAttachment::setDataStoreDirectory(m_folder);
    }
    void TearDown() override
    {
        NotificationAttachment::setDataStoreDirectory(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

testing::Environment* const s_userNotificationsHooksEnvironment
    = testing::AddGlobalTestEnvironment(new UserNotificationsHooksStore);

const Testing::WatchedProcessHook s_userNotificationsHooksDataStore(
    "UserNotifications::NotificationAttachment::dataStoreDirectoryOverride", [] {
        auto directory = NotificationAttachment::dataStoreDirectoryOverride();
        return directory ? directory->string() : std::string("none");
    });

} // namespace
