// The child process of the cache's crash test: it writes, rewrites and removes payload entries
// through the database and file layers in an endless loop until it is killed.
//
//   CacheCrashWriter <caches directory> <rollback|wal|controller> <seed>
//
// With "controller" the same steps go through a cache controller (write-ahead log) and its queue: a
// step counts as completed once waitForBackgroundTasks() has returned after it, which is what a
// caller may take as acknowledged.
//
// Writes go file first, then row; removals row first, then file; so every row always has its whole
// payload file. Each payload is self-checking: random bytes followed by the 40 hexadecimal digits of
// their SHA-1. After each completed step the writer appends a line to "<caches directory>/log":
//   W <key> <group or "-">   the entry was written (row and file)
//   r <key>, then R <key>    the entry is about to be removed, then was removed (row and file)
//   g <group>, then G <group> the group is about to be wiped, then was wiped (rows and folder)
// and writes one byte to standard output, so that the test knows how far it got. Keys and groups are
// never used again once removed.

#include "../FakeApplication.h"
#include "QVFrameworkCoreLogic/Cache/CacheController.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerDatabase.h"
#include "QVFrameworkCoreLogic/Cache/CacheControllerFileStorage.h"
#include "QVFrameworkCoreLogic/Cache/CacheItem.h"
#include "QVFrameworkCoreLogic/Extensions/DataExtensions.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace QVFrameworkCoreLogic;

namespace {

void appendLine(int log, const std::string& line)
{
    std::string text = line + "\n";
    if (::write(log, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        std::_Exit(3);
}

void reportStep()
{
    if (::write(STDOUT_FILENO, "x", 1) != 1)
        std::_Exit(4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: CacheCrashWriter <caches directory> <rollback|wal|controller> <seed>\n");
        return 2;
    }
    std::filesystem::path directory = argv[1];
    std::string mode = argv[2];
    CacheControllerDatabase::Options options;
    options.journalMode = mode == "rollback" ? CacheControllerDatabase::JournalMode::rollback
                                             : CacheControllerDatabase::JournalMode::wal;
    std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    std::mt19937_64 random(seed);

    std::shared_ptr<CacheController> controller;
    std::shared_ptr<CacheControllerDatabase> database;
    std::shared_ptr<CacheControllerFileStorage> files;
    if (mode == "controller") {
        auto services = Services::create();
        auto application = Fakes::FakeApplication::create();
        application->setState(UIKit::ApplicationState::background);
        services->register_(application, OrvaneContracts::ServiceType::of<OrvaneContracts::Application>());
        CacheController::Environment environment;
        environment.cachesDirectory = directory;
        environment.databaseOptions = options;
        environment.services = services;
        controller = CacheController::create("centralcache.db", "QVCentralCacheController", environment);
        database = controller->database();
        files = controller->fileStorage();
    } else {
        database = CacheControllerDatabase::create("centralcache.db", directory, options);
        database->openDatabase();
        files = CacheControllerFileStorage::create("QVCentralCacheController", directory);
    }
    if (!database->isOpen())
        return 5;
    int log = ::open((directory / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0)
        return 6;

    // What earlier runs left: every payload row is live.
    std::map<std::string, std::optional<std::string>> live;
    for (auto& row : database->getFileCacheItemsOldestFirst())
        live.emplace(row.key, row.groupName);
    std::vector<std::string> groups;
    int nextGroup = 0;
    auto newGroup = [&] {
        groups.push_back(
            std::string("g").append(std::to_string(seed)).append("-").append(std::to_string(nextGroup++)));
    };
    newGroup();

    auto pickLive = [&]() -> std::map<std::string, std::optional<std::string>>::iterator {
        auto it = live.begin();
        std::advance(it, static_cast<long>(random() % live.size()));
        return it;
    };
    auto write = [&](const std::string& key, const std::optional<std::string>& group) {
        std::size_t size = random() % (16 * 1024);
        Foundation::Data payload(size);
        for (auto& byte : payload)
            byte = static_cast<std::uint8_t>(random());
        std::string digest = hashSha1(payload);
        payload.insert(payload.end(), digest.begin(), digest.end());
        if (controller) {
            auto configuration = CacheItemConfiguration::create();
            configuration->setRetainInBackStore(true);
            configuration->setRetainInMemory(false);
            configuration->setGroupName(group);
            controller->set(CacheItem::create(Foundation::ArchiveValue(std::move(payload)), configuration,
                                CacheItemType::rawDataToFile),
                key);
            controller->waitForBackgroundTasks();
            appendLine(log, "W " + key + " " + group.value_or("-"));
            return;
        }
        if (!files->set(payload, key, group))
            std::_Exit(7);
        auto item = CacheItem::create();
        item->setCacheType(CacheItemType::rawDataToFile);
        item->cacheConfiguration()->setGroupName(group);
        database->insert(*item, Foundation::dataFromString(key), key);
        appendLine(log, "W " + key + " " + group.value_or("-"));
    };

    for (std::uint64_t step = 0;; ++step) {
        unsigned choice = random() % 100;
        // New entries while the store is small, more removals once it holds a hundred.
        if (live.size() > 100)
            choice = 70 + choice % 30;
        if (choice < 50 || live.empty()) {
            std::string key
                = std::string("k").append(std::to_string(seed)).append("-").append(std::to_string(step));
            std::optional<std::string> group;
            switch (random() % 3) {
            case 0:
                break;
            case 1:
                group = "";
                break;
            default:
                group = groups[random() % groups.size()];
            }
            write(key, group);
            live.emplace(key, group);
        } else if (choice < 70) {
            auto it = pickLive();
            write(it->first, it->second);
        } else if (choice < 96) {
            auto it = pickLive();
            appendLine(log, "r " + it->first);
            if (controller) {
                controller->removeCacheItem(it->first);
                controller->waitForBackgroundTasks();
            } else {
                database->removeCacheItem(it->first);
                files->removeFile(it->first, it->second);
            }
            appendLine(log, "R " + it->first);
            live.erase(it);
        } else {
            // Wipes the oldest group, including its VACUUM, and starts a new one.
            std::string group = groups.front();
            appendLine(log, "g " + group);
            if (controller) {
                controller->wipeCompleteCache(group);
                controller->waitForBackgroundTasks();
            } else {
                database->removeAllCacheItems(group);
                files->removeAllFiles(group);
            }
            appendLine(log, "G " + group);
            std::erase_if(live, [&](const auto& entry) { return entry.second == group; });
            groups.erase(groups.begin());
            newGroup();
        }
        reportStep();
    }
}
