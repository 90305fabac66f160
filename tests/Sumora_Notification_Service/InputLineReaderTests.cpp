/*
 * Feeds a pipe to an InputLineReader and checks how bytes become lines. next() waits for input by
 * itself, while fill() reads and nextBuffered() only hands out what has been read. A line over the
 * limit comes out once, marked overlong, and the lines after it are unaffected.
 */
#include "Sumora_Notification_Service/InputLineReader.h"

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using Sumora_Notification_Service::InputLineReader;

TEST(InputLineReader, SplitsLinesAndSkipsTheRestOfOverlongOnes)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string input = "first\n" + std::string(100000, 'x') + "\nthird\n\nlast without newline";
    // The input is larger than a pipe usually holds, so writing it all before reading would block
    // for good.
    std::thread writer([&] {
        // Written in pieces, so lines cross the reader's reads.
        for (std::size_t at = 0; at < input.size(); at += 7000)
            ASSERT_GT(write(ends[1], input.data() + at, std::min<std::size_t>(7000, input.size() - at)), 0);
        close(ends[1]);
    });
    InputLineReader reader(ends[0], 25);
    std::vector<std::string> lines;
    while (auto line = reader.next())
        lines.push_back(line->overlong ? "<overlong>" : line->text);
    writer.join();
    close(ends[0]);
    EXPECT_EQ(
        lines, (std::vector<std::string> { "first", "<overlong>", "third", "", "last without newline" }));
}

TEST(InputLineReader, GivesOnlyWholeLinesOfWhatWasReadUntilTheInputEnds)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    auto put = [&](std::string_view text) {
        ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    InputLineReader reader(ends[0], 10);
    // The pipe is still empty and open, so a read here would wait forever: nextBuffered() must not
    // read.
    EXPECT_FALSE(reader.nextBuffered());
    put("one\ntw");
    ASSERT_TRUE(reader.fill());
    EXPECT_EQ(reader.nextBuffered()->text, "one");
    EXPECT_FALSE(reader.nextBuffered()); // "tw" waits for the rest of its line
    put("o\nan overlong line");
    ASSERT_TRUE(reader.fill());
    EXPECT_EQ(reader.nextBuffered()->text, "two");
    // The 16 characters already exceed the limit of 10, but the line is reported only once it
    // ends, here by the end of input.
    EXPECT_FALSE(reader.nextBuffered());
    EXPECT_FALSE(reader.atEnd());
    close(ends[1]);
    EXPECT_FALSE(reader.fill());
    auto last = reader.nextBuffered();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->overlong);
    EXPECT_FALSE(reader.nextBuffered());
    EXPECT_TRUE(reader.atEnd());
    close(ends[0]);
}
