#pragma once

#include "Platform/Testing/TestCertificate.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Testing {

// An HTTP/1.1 server on 127.0.0.1 for tests and benchmarks, plain or over TLS with a test
// certificate. Each connection gets one response to one GET, then is closed. Answers come from routes
// set by path (with its query); other paths get 404. Nothing here waits on a timer: tests wait for
// requests to arrive, and stalled responses wait for a release or for the client to go.
class LoopbackServer {
public:
    enum class Scheme { http, https };

    struct Response {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers; // "Content-Type", "Location", ...
        std::string body;
        // declared: Content-Length is the body's size; none: no length, the end is the close;
        // overstated: Content-Length is 1000 more than is sent (a truncated body).
        enum class Length { declared, none, overstated } length = Length::declared;
        // Sends the head and half the body, then waits for releaseStalls() or the client to go.
        bool stall = false;
    };

    // https needs the certificate it presents.
    explicit LoopbackServer(Scheme scheme, const TestCertificate* certificate = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const noexcept { return m_port; }
    // "http(s)://<host>:<port><path>".
    std::string url(std::string_view path, std::string_view host = "127.0.0.1") const;

    void route(std::string path, Response response);

    // Blocks until `count` requests for the path have arrived.
    void waitForRequests(const std::string& path, std::size_t count = 1);
    std::size_t requestCount(const std::string& path) const;
    // Lets every stalled response (also later ones) finish.
    void releaseStalls();
    // Blocks until `count` stalled responses for the path ended because their client went away.
    void waitForAbandonedStalls(const std::string& path, std::size_t count = 1);

private:
    struct State;
    void acceptLoop();
    void serve(int fd);

    Scheme m_scheme;
    std::uint16_t m_port = 0;
    int m_listener = -1;
    int m_wake[2] = { -1, -1 };
    std::shared_ptr<State> m_state;
    std::thread m_acceptor;
};

} // namespace Testing
