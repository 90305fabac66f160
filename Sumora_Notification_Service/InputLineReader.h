#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Sumora_Notification_Service {

// Reads newline-separated lines from a file descriptor without ever holding more than `maximumLength`
// bytes of one line: the rest of a longer line is skipped and the line reported as overlong.
class InputLineReader {
public:
    struct Line {
        std::string text; // without the newline; empty when overlong
        bool overlong = false;
    };

    InputLineReader(int fd, std::size_t maximumLength);

    // The next line; none at end of input (a last line without newline still counts) or on a read error.
    std::optional<Line> next();

private:
    bool fill();

    int m_fd;
    std::size_t m_maximumLength;
    std::string m_buffer;
    std::size_t m_position = 0;
    bool m_ended = false;
};

} // namespace Sumora_Notification_Service
