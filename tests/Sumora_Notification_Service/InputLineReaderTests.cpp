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
