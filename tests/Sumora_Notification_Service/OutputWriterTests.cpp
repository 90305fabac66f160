/*
 * Checks an OutputWriter that writes queued lines to a file descriptor and reports each outcome
 * through handlers called from its own thread. write() takes a line and, for an answer, the
 * identifier of its request. finish() returns the identifiers of the answers that were not
 * written. The three tests cover a reader that keeps up, a descriptor that fails and a reader that
 * stalls past the deadline.
 */
#include "Sumora_Notification_Service/OutputWriter.h"

#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

using Sumora_Notification_Service::OutputWriter;

namespace {

// What the writer's handlers were told, from its thread.
struct Told {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> written;
    std::optional<int> error;
    int drained = 0;

    // The handlers hold a pointer to this object, so a Told has to be declared before the writer
    // that uses it.
    OutputWriter::Handlers handlers()
    {
        return {
            .written =
                [this](const std::optional<std::string>& request) {
                    std::lock_guard lock(mutex);
                    // "-" stands for a line without a request, such as an error line.
                    written.push_back(request.value_or("-"));
                    changed.notify_all();
                },
            .failed =
                [this](int number) {
                    std::lock_guard lock(mutex);
                    error = number;
                    changed.notify_all();
                },
            .drained =
                [this] {
                    std::lock_guard lock(mutex);
                    ++drained;
                    changed.notify_all();
                },
        };
    }
};

// Returns only at the end of the stream, so every write end of a pipe has to be closed first.
std::string readAll(int fd)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

} // namespace

TEST(OutputWriter, WritesEachLineWholeInOrderAndTellsEach)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    Told told;
    {
        OutputWriter writer(ends[1], told.handlers());
        writer.write("first", "a");
        writer.write("{\"error\":\"x\"}", std::nullopt);
        writer.write(std::string(100000, 'b'), "b");
        std::string text;
        char chunk[65536];
        // 6 for "first" and its newline, 14 for the error line and 100001 for the long one.
        // Reading has to go on before finish(), because the long line is more than a pipe usually
        // holds.
        while (text.size() < 6 + 14 + 100001) {
            ssize_t got = read(ends[0], chunk, sizeof chunk);
            ASSERT_GT(got, 0);
            text.append(chunk, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(text, "first\n{\"error\":\"x\"}\n" + std::string(100000, 'b') + "\n");
        EXPECT_TRUE(writer.finish().empty());
        EXPECT_TRUE(writer.isDrained());
    }
    close(ends[1]);
    EXPECT_EQ(readAll(ends[0]), "");
    close(ends[0]);
    EXPECT_EQ(told.written, (std::vector<std::string> { "a", "-", "b" }));
    EXPECT_FALSE(told.error);
    // Not an exact count, since the queue may also run empty between two writes, depending on how
    // the threads are scheduled.
    EXPECT_GE(told.drained, 1);
}

TEST(OutputWriter, AFailedWriteIsToldOnceAndTheLinesItLeavesAreDroppedAndNamed)
{
    // Every write to this Linux device fails with ENOSPC, as on a full disk.
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    Told told;
    OutputWriter writer(full, told.handlers());
    writer.write("lost", "a");
    {
        std::unique_lock lock(told.mutex);
        ASSERT_TRUE(
            told.changed.wait_for(lock, std::chrono::seconds(60), [&] { return told.error.has_value(); }));
    }
    writer.write("dropped", "b");
    writer.write("{\"error\":\"x\"}", std::nullopt);
    EXPECT_TRUE(writer.isDrained());
    // The error line was dropped as well, but it has no identifier to be named by.
    EXPECT_EQ(writer.finish(), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(told.error, ENOSPC);
    EXPECT_TRUE(told.written.empty());
    close(full);
}

TEST(OutputWriter, AtItsDeadlineFinishNamesTheAnswersNotWrittenAndLeavesTheWriteBehind)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    constexpr std::size_t kBig = std::size_t { 1 } << 20;
    Told told;
    std::vector<std::string> unwritten;
    {
        OutputWriter writer(ends[1], told.handlers());
        // Larger than the pipe holds: its write blocks until the test reads.
        writer.write(std::string(kBig, 'x'), "big");
        writer.write("error line", std::nullopt);
        writer.write("next", "next");
        char first = 0;
        // This byte can only come from the big line, so the writer is now inside that write and,
        // with 1 MiB to go, stuck there.
        ASSERT_EQ(read(ends[0], &first, 1), 1); // the write has begun
        EXPECT_FALSE(writer.isDrained());
        // The deadline has already come, so finish() must return without waiting for the blocked
        // write.
        unwritten = writer.finish(OutputWriter::Clock::now());
        // Queued after finish(), so it must never reach the pipe. The empty read further down
        // confirms that.
        writer.write("after", "after");
    }
    EXPECT_EQ(unwritten, (std::vector<std::string> { "big", "next" }));
    // The write left behind ends once the pipe is read; nothing more is written, no handler is told.
    std::string text(1, 'x');
    char chunk[65536];
    while (text.size() < kBig + 1) {
        ssize_t got = read(ends[0], chunk, sizeof chunk);
        ASSERT_GT(got, 0);
        text.append(chunk, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(text, std::string(kBig, 'x') + "\n");
    // The write end is still open, so an empty pipe gives -1 in this mode, where a blocking read
    // would hang.
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_EQ(read(ends[0], chunk, sizeof chunk), -1);
    close(ends[0]);
    close(ends[1]);
    std::lock_guard lock(told.mutex);
    EXPECT_TRUE(told.written.empty());
}
