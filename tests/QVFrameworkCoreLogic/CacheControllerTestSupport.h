#pragma once

// The cache controller's tests: a controller over a temporary directory with a notification center,
// an application and a cache clock of the test's own, and a gate that holds the controller's queue.

#include "CacheTestSupport.h"
#include "FakeApplication.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Foundation/Runtime/NotificationCenter.h"
#include "QVFrameworkCoreLogic/Cache/CacheClock.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Cache/CachesDirectory.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>

namespace CacheTesting {

// The folder of the process's shared controller: made with the process's first test that needs it
// and removed when the process ends.
inline const std::filesystem::path& sharedControllerFolder()
{
    static const TemporaryDirectory folder;
    return folder.path();
}

// The process's shared controller. It is made once, in the caches directory of that moment, so
// every test that reaches it comes here first: whichever test runs first, it lives in
// sharedControllerFolder() (never in the user's caches), made while `application` is in the
// background. The caches directory goes back to the user's after.
inline const std::shared_ptr<QVFrameworkCoreLogic::CacheController>& sharedController(
    const std::shared_ptr<Fakes::FakeApplication>& application)
{
    QVFrameworkCoreLogic::CachesDirectory::setOverride(sharedControllerFolder());
    auto state = application->applicationState();
    application->setState(UIKit::ApplicationState::background);
    const auto& shared = Fakes::withApplication(
        application, []() -> const std::shared_ptr<QVFrameworkCoreLogic::CacheController>& {
            return QVFrameworkCoreLogic::CacheController::sharedInstance();
        });
    application->setState(state);
    QVFrameworkCoreLogic::CachesDirectory::setOverride(std::nullopt);
    return shared;
}

// The cache clock's date, set by the test.
class TestCacheClock {
public:
    TestCacheClock()
    {
        QVFrameworkCoreLogic::CacheClock::setDateProvider([this] {
            std::lock_guard lock(m_mutex);
            return m_now;
        });
    }
    ~TestCacheClock() { QVFrameworkCoreLogic::CacheClock::setDateProvider(nullptr); }

    Foundation::Date now() const
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void advance(double seconds)
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addingTimeInterval(seconds);
    }

private:
    mutable std::mutex m_mutex;
    Foundation::Date m_now = Foundation::Date::fromTimeIntervalSince1970(1700000000);
};

// Holds a serial queue: while held, a block waits at its head, so everything queued after it waits
// too, and a test can see what reads give while that work is still to run.
class QueueGate {
public:
    explicit QueueGate(std::shared_ptr<Dispatch::Queue> queue)
        : m_queue(std::move(queue))
    { }
    // Lets the queue run out, so that no work outlives the test's files.
    ~QueueGate()
    {
        release();
        m_queue->sync([] {});
    }

    const std::shared_ptr<Dispatch::Queue>& queue() const { return m_queue; }

    void hold()
    {
        {
            std::lock_guard lock(m_mutex);
            m_holding = true;
        }
        m_queue->async([this] {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_holding; });
        });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        m_changed.notify_all();
    }

private:
    std::shared_ptr<Dispatch::Queue> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
};

class CacheControllerTestBase : public testing::Test {
protected:
    CacheControllerTestBase()
        : m_application(Fakes::FakeApplication::create())
        , m_services(QVFrameworkCoreLogic::Services::create())
    {
        m_services->register_(
            m_application, OrvaneContracts::ServiceType::of<OrvaneContracts::Application>());
    }

    std::shared_ptr<QVFrameworkCoreLogic::CacheController> makeController(
        QVFrameworkCoreLogic::CacheDatabaseOptions options = {})
    {
        QVFrameworkCoreLogic::CacheController::Environment environment;
        environment.cachesDirectory = m_caches;
        environment.databaseOptions = options;
        environment.notificationCenter = &m_center;
        environment.services = m_services;
        environment.queue = m_gate.queue();
        return QVFrameworkCoreLogic::CacheController::create(
            "centralcache.db", "QVCentralCacheController", environment);
    }

    std::filesystem::path databasePath() const { return m_caches / "centralcache.db"; }
    std::filesystem::path basePath() const { return m_caches / "QVCentralCacheController"; }
    std::filesystem::path payloadPath(
        const std::string& key, const std::optional<std::string>& group = {}) const
    {
        if (group && !group->empty())
            return basePath() / QVFrameworkCoreLogic::hashSha1(*group) / QVFrameworkCoreLogic::hashSha1(key);
        return basePath() / QVFrameworkCoreLogic::hashSha1(key);
    }

    std::int64_t rowCount(const std::string& where = "1")
    {
        RawDatabase raw(databasePath());
        return raw.integer("SELECT COUNT(*) FROM cache WHERE " + where + ";");
    }
    bool hasRow(const std::string& key)
    {
        RawDatabase raw(databasePath());
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw.handle(), "SELECT 1 FROM cache WHERE id = ?;", -1, &statement, nullptr);
        Swift::SQLiteStatementHandle owner(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return sqlite3_step(statement) == SQLITE_ROW;
    }

    TemporaryDirectory m_directory;
    // The controllers' cache directory (a test may put it elsewhere before making one).
    std::filesystem::path m_caches = m_directory.path();
    Foundation::NotificationCenter m_center;
    std::shared_ptr<Fakes::FakeApplication> m_application;
    std::shared_ptr<QVFrameworkCoreLogic::Services> m_services;
    TestCacheClock m_clock;
    QueueGate m_gate { Dispatch::Queue::create("test.cache") };
};

inline std::shared_ptr<QVFrameworkCoreLogic::CacheItemConfiguration> configuration(bool retainInBackStore,
    bool retainInMemory = true, std::optional<std::string> group = std::nullopt, double maximumAge = 0)
{
    auto result = QVFrameworkCoreLogic::CacheItemConfiguration::create(maximumAge);
    result->setRetainInBackStore(retainInBackStore);
    result->setRetainInMemory(retainInMemory);
    result->setGroupName(std::move(group));
    return result;
}

inline std::shared_ptr<QVFrameworkCoreLogic::CacheItem> textItem(
    const std::string& text, std::shared_ptr<QVFrameworkCoreLogic::CacheItemConfiguration> settings)
{
    return QVFrameworkCoreLogic::CacheItem::create(Foundation::ArchiveValue(text), std::move(settings));
}

inline std::shared_ptr<QVFrameworkCoreLogic::CacheItem> dataItem(
    const std::string& bytes, std::shared_ptr<QVFrameworkCoreLogic::CacheItemConfiguration> settings)
{
    return QVFrameworkCoreLogic::CacheItem::create(
        Foundation::ArchiveValue(Foundation::dataFromString(bytes)), std::move(settings),
        QVFrameworkCoreLogic::CacheItemType::rawDataToFile);
}

// The item's value as text: a string, or bytes read as text; none without one.
inline std::optional<std::string> valueText(const std::shared_ptr<QVFrameworkCoreLogic::CacheItem>& item)
{
    if (!item)
        return std::nullopt;
    if (const auto* data = item->data())
        return std::string(Foundation::stringView(*data));
    if (const auto* value = item->archiveValue(); value && value->string())
        return *value->string();
    return std::nullopt;
}

} // namespace CacheTesting
