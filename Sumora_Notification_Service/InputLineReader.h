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

    // The next line, reading as needed; none at end of input (a last line without newline still
    // counts) or on a read error.
    std::optional<Line> next();

    // The next line among the bytes read so far (the last one, too, once the input has ended); none
    // when more must be read first, or at the end.
    std::optional<Line> nextBuffered();
    // Reads once (waiting for input unless the descriptor is non-blocking); false once the input has
    // ended or failed.
    bool fill();
    // The input has ended and every line of it was given.
    bool atEnd() const noexcept;

private:
    int m_fd;
    std::size_t m_maximumLength;
    std::string m_buffer;
    std::size_t m_position = 0;
    bool m_skipping = false; // in an overlong line, whose bytes are dropped as they come
    bool m_ended = false;
};

} // namespace Sumora_Notification_Service
