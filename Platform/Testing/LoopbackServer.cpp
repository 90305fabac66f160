/*
 * Accepts connections on a loopback socket and answers them on their own threads from a table of
 * routes. The acceptor passes a new socket to serve, which reads one request head, counts its
 * path, copies the route and writes the response. Test and connection threads meet in State: its
 * mutex guards the tables and flags, and its condition variable announces new counts. A pipe wakes
 * stalled responses, because they sit in poll, where a condition variable cannot reach them. The
 * destructor ends the acceptor first, then joins the connections, and closes the shared
 * descriptors last.
 */
#include "Platform/Testing/LoopbackServer.h"

#include "Platform/Swift/CHandlesOpenSSL.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

// The TLS context is the one member read without the mutex: it is set before the acceptor starts
// and freed after the last connection thread is joined.
struct LoopbackServer::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Response> routes;
    std::map<std::string, std::size_t> requests;
    std::map<std::string, std::size_t> abandoned;
    bool released = false;
    bool stopping = false;
    std::vector<std::thread> connections;
    Swift::SSLContextHandle tls;
};

namespace {

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// One connection, plain or TLS.
class Connection {
public:
    // Takes over the descriptor, which the destructor closes. The TLS handshake runs here, on the
    // connection's own thread, so a slow client does not hold up the acceptor.
    Connection(int fd, SSL_CTX* tls)
        : m_fd(fd)
    {
        if (tls) {
            m_ssl.reset(SSL_new(tls));
            SSL_set_fd(m_ssl.get(), fd);
            if (SSL_accept(m_ssl.get()) != 1)
                m_failed = true;
        }
    }
    ~Connection()
    {
        // A failed session gets no closing alert, as OpenSSL forbids SSL_shutdown after a fatal
        // error.
        if (m_ssl && !m_failed)
            SSL_shutdown(m_ssl.get());
        m_ssl.reset();
        close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool failed() const { return m_failed; }
    int fd() const { return m_fd; }

    bool send(std::string_view data)
    {
        // One call may take only part of the data, so the loop drops what was written and goes on.
        // TLS writes are capped at 1 MiB because SSL_write takes an int length: 2.5 MiB needs at
        // least three calls.
        while (!data.empty() && !m_failed) {
            int put = m_ssl ? SSL_write(m_ssl.get(), data.data(),
                          static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)))
                            : static_cast<int>(::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL));
            if (put <= 0) {
                if (!m_ssl && put < 0 && errno == EINTR)
                    continue;
                m_failed = true;
                break;
            }
            data.remove_prefix(static_cast<std::size_t>(put));
        }
        return !m_failed;
    }

    // The request head (up to the blank line); empty when the client sends none.
    std::string readHead()
    {
        std::string head;
        char buffer[4096];
        // The blank line may be split between two reads, so the whole head is searched each time.
        // The size is tested before a read, so the result can reach 65535 + 4096 = 69631 bytes.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !m_failed) {
            int got = m_ssl ? SSL_read(m_ssl.get(), buffer, sizeof buffer)
                            : static_cast<int>(recv(m_fd, buffer, sizeof buffer, 0));
            if (got <= 0) {
                if (!m_ssl && got < 0 && errno == EINTR)
                    continue;
                m_failed = true;
                break;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        return head;
    }

private:
    int m_fd;
    Swift::SSLHandle m_ssl;
    bool m_failed = false;
};

} // namespace

LoopbackServer::LoopbackServer(Scheme scheme, const TestCertificate* certificate)
    : m_scheme(scheme)
    , m_state(std::make_shared<State>())
{
    if (scheme == Scheme::https) {
        if (!certificate)
            throw std::invalid_argument("an HTTPS loopback server needs a certificate");
        m_state->tls.reset(SSL_CTX_new(TLS_server_method()));
        // The BIOs read the PEM text in place, so it must stay alive until both parses are done.
        // The context takes its own references to the certificate and key, so the local handles
        // may go.
        Swift::BIOHandle certificateText(BIO_new_mem_buf(
            certificate->certificatePEM().data(), static_cast<int>(certificate->certificatePEM().size())));
        Swift::BIOHandle keyText(BIO_new_mem_buf(
            certificate->privateKeyPEM().data(), static_cast<int>(certificate->privateKeyPEM().size())));
        Swift::X509Handle x509(PEM_read_bio_X509(certificateText.get(), nullptr, nullptr, nullptr));
        Swift::EVPKeyHandle key(PEM_read_bio_PrivateKey(keyText.get(), nullptr, nullptr, nullptr));
        bool loaded = x509 && key && SSL_CTX_use_certificate(m_state->tls.get(), x509.get()) == 1
            && SSL_CTX_use_PrivateKey(m_state->tls.get(), key.get()) == 1;
        if (!loaded)
            throw std::runtime_error("the loopback server's certificate could not be loaded");
    }
    // OpenSSL writes to the socket without MSG_NOSIGNAL: a client that goes away mid-response must not
    // end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0, from the zeroed address, lets the kernel choose a free port, so servers can run side
    // by side; getsockname then tells which one it was.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 64) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the loopback server could not listen");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        // Set before the wake-ups, so that a thread that wakes finds the flags already true.
        // Setting released lets stalled responses finish rather than hold up the joins.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        m_state->released = true;
    }
    m_state->changed.notify_all();
    // Wakes the acceptor and every stalled response.
    char wake = 1;
    (void)!write(m_wake[1], &wake, 1);
    shutdown(m_listener, SHUT_RDWR);
    // With the acceptor gone, no thread can be added to the list taken below.
    m_acceptor.join();
    std::vector<std::thread> connections;
    {
        // The list is moved out and joined without the lock, since serve takes the same mutex and
        // the two would deadlock.
        std::lock_guard lock(m_state->mutex);
        connections = std::move(m_state->connections);
    }
    for (auto& connection : connections)
        connection.join();
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
    m_state->tls.reset();
}

std::string LoopbackServer::url(std::string_view path, std::string_view host) const
{
    return std::string(m_scheme == Scheme::https ? "https://" : "http://") + std::string(host) + ":"
        + std::to_string(m_port) + std::string(path);
}

void LoopbackServer::route(std::string path, Response response)
{
    std::lock_guard lock(m_state->mutex);
    m_state->routes.insert_or_assign(std::move(path), std::move(response));
}

void LoopbackServer::waitForRequests(const std::string& path, std::size_t count)
{
    std::unique_lock lock(m_state->mutex);
    // The index operator adds a zero entry for an unseen path. The count rises once the request
    // head is parsed, so the response may still be unsent when this returns.
    m_state->changed.wait(lock, [&] { return m_state->requests[path] >= count; });
}

std::size_t LoopbackServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(m_state->mutex);
    auto found = m_state->requests.find(path);
    return found == m_state->requests.end() ? 0 : found->second;
}

void LoopbackServer::releaseStalls()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
    }
    // The byte is never read, so the pipe stays readable and one write wakes every poll, even
    // those that start later.
    char wake = 1;
    (void)!write(m_wake[1], &wake, 1);
}

void LoopbackServer::waitForAbandonedStalls(const std::string& path, std::size_t count)
{
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [&] { return m_state->abandoned[path] >= count; });
}

void LoopbackServer::acceptLoop()
{
    for (;;) {
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // The accept blocks without the lock. Taking it now makes the stopping check and the list
        // insertion one step as the destructor sees them.
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopping) {
            if (fd >= 0)
                close(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        m_state->connections.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd)
{
    Connection connection(fd, m_state->tls.get());
    if (connection.failed())
        return;
    auto head = connection.readHead();
    auto lineEnd = head.find("\r\n");
    auto firstSpace = head.find(' ');
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // 4. A second space beyond the line's end means the version is missing, and the connection
    // closes with no answer and no count.
    auto secondSpace = firstSpace == std::string::npos ? std::string::npos : head.find(' ', firstSpace + 1);
    if (lineEnd == std::string::npos || secondSpace == std::string::npos || secondSpace > lineEnd)
        return;
    std::string path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    Response response;
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->requests[path];
        auto found = m_state->routes.find(path);
        if (found != m_state->routes.end())
            response = found->second;
        else
            response = Response { 404, { { "Content-Type", "text/plain" } }, "not found" };
    }
    m_state->changed.notify_all();

    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        text.append(name).append(": ").append(value).append("\r\n");
    // For a 5-byte body the head says 5 when declared and 1005 when overstated.
    if (response.length == Response::Length::declared)
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    else if (response.length == Response::Length::overstated)
        text += "Content-Length: " + std::to_string(response.body.size() + 1000) + "\r\n";
    text += "Connection: close\r\n\r\n";
    std::string_view body = response.body;
    if (!response.stall) {
        connection.send(text + response.body);
        return;
    }
    auto abandon = [&] {
        {
            std::lock_guard lock(m_state->mutex);
            ++m_state->abandoned[path];
        }
        m_state->changed.notify_all();
    };
    // An odd size puts the larger part last: 5 bytes go as 2, then 3.
    auto half = body.size() / 2;
    // A client may go before the stall even begins.
    if (!connection.send(text) || !connection.send(body.substr(0, half))) {
        abandon();
        return;
    }
    // Waits for a release, the server's end, or the client closing its end.
    for (;;) {
        {
            // Checked before each poll, so an earlier release ends the wait at once, even if the
            // client has closed too.
            std::lock_guard lock(m_state->mutex);
            if (m_state->released)
                break;
        }
        // There is no timeout. A byte in the wake pipe only leads back to the flag check above; an
        // interrupted poll leaves revents at zero and does the same.
        pollfd fds[2] = { { connection.fd(), POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0) {
            // Whatever the client still sends (a TLS alert) is dropped; its end of the stream means it went.
            char discard[512];
            ssize_t got = recv(connection.fd(), discard, sizeof discard, MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0 || (fds[0].revents & (POLLHUP | POLLERR))) {
                abandon();
                return;
            }
        }
    }
    connection.send(body.substr(half));
}

} // namespace Testing
