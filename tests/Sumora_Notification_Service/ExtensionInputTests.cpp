#include "Platform/Dispatch/MainLoop.h"
#include "Sumora_Notification_Service/ExtensionInput.h"

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using Sumora_Notification_Service::ExtensionInput;
namespace Protocol = Sumora_Notification_Service::ExtensionProtocol;

namespace {

// What a test sees of a line handed over: a request's identifier, "expire <identifier>" or "error".
std::string describe(const Protocol::Input& input)
{
    if (const auto* request = std::get_if<Protocol::Request>(&input))
        return request->request->identifier();
    if (const auto* expire = std::get_if<Protocol::Expire>(&input))
        return "expire " + expire->identifier;
    return std::holds_alternative<Protocol::Malformed>(input) ? "error" : "blank";
}

std::string request(const std::string& identifier)
{
    return R"({"identifier":")" + identifier + "\"}\n";
}

// An ExtensionInput over a pipe the test writes, with a pipe standing in for the stop signals.
class ExtensionInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(m_input), 0);
        ASSERT_EQ(pipe(m_signals), 0);
    }
    void TearDown() override
    {
        m_reader.reset();
        for (int fd : { m_input[0], m_input[1], m_signals[0], m_signals[1] }) {
            if (fd >= 0)
                close(fd);
        }
    }

    void start(std::size_t maximumWaiting)
    {
        m_reader = std::make_unique<ExtensionInput>(m_input[0], m_signals[0], maximumWaiting,
            ExtensionInput::Handlers {
                .input = [this](Protocol::Input input) { m_lines.push_back(describe(input)); },
                .endOfInput = [this] { m_ended = true; },
                .signalled = [this](int signal) { m_signal = signal; },
            });
    }
    void write(const std::string& text)
    {
        ASSERT_EQ(::write(m_input[1], text.data(), text.size()), ssize_t(text.size()));
    }
    void closeInput()
    {
        close(m_input[1]);
        m_input[1] = -1;
    }
    // Waits (pumping the main loop) until the condition holds.
    static void waitFor(const std::function<bool()>& condition)
    {
        ASSERT_TRUE(Dispatch::MainLoop::runUntil(condition, std::chrono::seconds(60)));
    }

    int m_input[2] = { -1, -1 };
    int m_signals[2] = { -1, -1 };
    std::unique_ptr<ExtensionInput> m_reader;
    std::vector<std::string> m_lines;
    bool m_ended = false;
    int m_signal = 0;
};

} // namespace

TEST_F(ExtensionInputTest, NeverHandsOverMoreLinesThanMayWait)
{
    start(2);
    for (int line = 0; line < 9; ++line)
        write(request("line " + std::to_string(line)));
    write("not json\n"); // its error is an answer too
    closeInput();
    std::size_t released = 0;
    while (!m_ended) {
        waitFor([&] { return m_lines.size() == released + 2 || m_ended; });
        // Looked at again after the main loop ran whatever was handed over meanwhile.
        Dispatch::MainLoop::runUntilIdle();
        EXPECT_LE(m_lines.size(), released + 2);
        if (m_lines.size() > released) {
            ++released;
            m_reader->release();
        }
    }
    ASSERT_EQ(m_lines.size(), 10u);
    EXPECT_EQ(m_lines.front(), "line 0");
    EXPECT_EQ(m_lines.back(), "error");
}

TEST_F(ExtensionInputTest, AStopSignalHandsOverTheWholeLinesReadThenStops)
{
    // Written before the reader starts, so that its first read takes all of it.
    write(request("first") + request("second") + request("third") + R"({"identifier":"partial")");
    start(1);
    waitFor([&] { return m_lines.size() == 1; });
    unsigned char signal = SIGTERM;
    ASSERT_EQ(::write(m_signals[1], &signal, 1), 1);
    waitFor([&] { return m_signal != 0; });
    EXPECT_EQ(m_signal, SIGTERM);
    // Beyond the limit of waiting lines: what was read whole is answered.
    EXPECT_EQ(m_lines, (std::vector<std::string> { "first", "second", "third" }));
    EXPECT_FALSE(m_ended);
    // Nothing more is read, and a later signal is not acted on.
    write(request("more"));
    ASSERT_EQ(::write(m_signals[1], &signal, 1), 1);
    m_reader->release();
    m_reader.reset();
    Dispatch::MainLoop::runUntilIdle();
    EXPECT_EQ(m_lines.size(), 3u);
}

TEST_F(ExtensionInputTest, SignalsAreWatchedAfterTheEndOfInputUntilStopped)
{
    start(4);
    write(request("only"));
    closeInput();
    waitFor([&] { return m_ended; });
    EXPECT_EQ(m_lines, (std::vector<std::string> { "only" }));
    unsigned char signal = SIGHUP;
    ASSERT_EQ(::write(m_signals[1], &signal, 1), 1);
    waitFor([&] { return m_signal != 0; });
    EXPECT_EQ(m_signal, SIGHUP);
}

TEST_F(ExtensionInputTest, ExpireLinesPassTheRequestsThatWait)
{
    start(2);
    write(request("a") + request("b") + request("c") + "\n" + R"({"expire":"a"})" + "\n");
    waitFor([&] { return m_lines.size() == 4; });
    // c is held until an answer is out; the expire line and the blank one are not.
    EXPECT_EQ(m_lines, (std::vector<std::string> { "a", "b", "blank", "expire a" }));
    m_reader->release();
    waitFor([&] { return m_lines.size() == 5; });
    EXPECT_EQ(m_lines.back(), "c");
}

TEST_F(ExtensionInputTest, ReadingAheadStopsAtItsLimit)
{
    // One request may wait; the next ones fill the read-ahead, and the expire line behind them is
    // read only once the read-ahead has room again.
    std::string lines;
    for (std::size_t line = 0; line <= ExtensionInput::maximumReadAhead; ++line)
        lines += request("r" + std::to_string(line));
    write(lines + R"({"expire":"r0"})" + "\n");
    start(1);
    waitFor([&] { return m_lines.size() == 1; });
    m_reader->release();
    waitFor([&] { return m_lines.size() == 3; });
    EXPECT_EQ(m_lines, (std::vector<std::string> { "r0", "r1", "expire r0" }));
}
