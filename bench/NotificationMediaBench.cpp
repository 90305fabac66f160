// The extension's request path with a 200 KB image from a loopback HTTPS server (the viewed event,
// the checked download, the attachment moved into the data store, the delivery), against a bare
// libcurl download of the same file into a new file. Each download makes its own connection, as
// each request of the extension does. Like with like: both download on a thread of the global
// queue while the benchmark thread waits, both write a new file (the previous one is removed
// outside the timer), and the server's threads run off the cores the benchmark may use when it is
// pinned (`taskset -c 3 NotificationMediaBench`), so that the server never competes with the side
// being measured.
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/Files/Bundle.h"
#include "Platform/Swift/CHandlesCurl.h"
#include "Platform/Testing/LoopbackServer.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UserNotifications/MutableNotificationContent.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Sumora_Notification_Service/NotificationService.h"
#include "Vendor/CleverTapSDK/CleverTap.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <sys/sysinfo.h>

namespace {

// Moves the calling thread to the cores it may not use now, where there are any, until restored:
// threads it starts meanwhile keep to those cores.
class OffTheBenchmarkCores {
public:
    OffTheBenchmarkCores()
    {
        if (sched_getaffinity(0, sizeof m_saved, &m_saved) != 0)
            return;
        cpu_set_t others;
        CPU_ZERO(&others);
        for (int core = 0; core < CPU_SETSIZE && core < get_nprocs_conf(); ++core) {
            if (!CPU_ISSET(core, &m_saved))
                CPU_SET(core, &others);
        }
        m_moved = CPU_COUNT(&others) > 0 && sched_setaffinity(0, sizeof others, &others) == 0;
    }
    ~OffTheBenchmarkCores() { restore(); }
    OffTheBenchmarkCores(const OffTheBenchmarkCores&) = delete;
    OffTheBenchmarkCores& operator=(const OffTheBenchmarkCores&) = delete;
    void restore()
    {
        if (m_moved)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
        m_moved = false;
    }

private:
    cpu_set_t m_saved {};
    bool m_moved = false;
};

struct Fixture {
    Testing::TemporaryDirectory folder { "orvane-media-bench" };
    Testing::TestCertificate certificate;
    OffTheBenchmarkCores serverCores; // while the server starts its threads
    Testing::LoopbackServer server { Testing::LoopbackServer::Scheme::https, &certificate };
    std::filesystem::path trusted = folder.path() / "trusted.pem";
    std::string url;

    Fixture()
    {
        serverCores.restore();
        certificate.writeCertificate(trusted);
        std::string image = "\x89PNG\r\n\x1a\n";
        image.resize(std::size_t { 200 } * 1024, 'i');
        server.route("/image.png", { 200, { { "Content-Type", "image/png" } }, image });
        url = server.url("/image.png");
        UserNotifications::NotificationAttachment::setDataStoreDirectory(folder.path() / "store");
        RichMediaNotificationService::MediaDownloadPolicy policy;
        policy.trustedCertificatesFile = trusted;
        policy.allowLoopbackHTTP = true; // the server is on loopback
        RichMediaNotificationService::MediaNotificationServiceExtension::setDefaultDownloadPolicy(policy);
        Foundation::Bundle::main()->setInfoDictionary(Foundation::Bundle::InfoDictionary {
            { "engagementAccountId", "BENCH-000-001" }, { "engagementAccountToken", "bench-1" } });
    }
};

Fixture& fixture()
{
    // Never destroyed (its server's threads run until the process ends); its folder goes at exit.
    static auto* shared = new Fixture;
    static const int removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(shared->folder.path(), ignored);
    });
    (void)removedAtExit;
    return *shared;
}

void BM_RequestWithImageThroughTheWholePath(benchmark::State& state)
{
    auto& f = fixture();
    auto content = UserNotifications::MutableNotificationContent::create();
    content->setTitle("Image");
    content->setUserInfo({ { "ct_mediaUrl", f.url }, { "ct_mediaType", "image" } });
    auto request = UserNotifications::NotificationRequest::requestWithIdentifier("bench", content);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::promise<std::shared_ptr<UserNotifications::NotificationContent>> delivered;
        auto service = Sumora_Notification_Service::NotificationService::create();
        service->didReceiveNotificationRequest(
            request, [&](auto given) { delivered.set_value(std::move(given)); });
        auto result = delivered.get_future().get();
        state.PauseTiming();
        if (result->attachments().size() != 1)
            state.SkipWithError("no attachment");
        else
            std::filesystem::remove(*result->attachments()[0]->url().filePath());
        // The SDK's journal grows with every call: start each request with an empty one.
        CleverTapSDK::CleverTap::reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * 200 * 1024);
}
BENCHMARK(BM_RequestWithImageThroughTheWholePath)->UseRealTime()->Unit(benchmark::kMillisecond);

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

CURLcode download(const Fixture& f, const std::filesystem::path& target)
{
    FILE* file = std::fopen(target.c_str(), "wb");
    if (!file)
        return CURLE_WRITE_ERROR;
    Swift::CurlEasyHandle handle(curl_easy_init());
    CURL* easy = handle.get();
    curl_easy_setopt(easy, CURLOPT_URL, f.url.c_str());
    // The same trust as the extension's: only the test certificate.
    curl_easy_setopt(easy, CURLOPT_CAINFO, f.trusted.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
    CURLcode code = curl_easy_perform(easy);
    handle.reset();
    std::fclose(file);
    return code;
}

void BM_BareLibcurlDownload(benchmark::State& state)
{
    auto& f = fixture();
    auto target = f.folder.path() / "bare.png";
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's variable
        std::promise<CURLcode> done;
        Dispatch::Queue::global()->async([&] { done.set_value(download(f, target)); });
        CURLcode code = done.get_future().get();
        state.PauseTiming();
        if (code != CURLE_OK)
            state.SkipWithError(curl_easy_strerror(code));
        std::filesystem::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * 200 * 1024);
}
BENCHMARK(BM_BareLibcurlDownload)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
