#include "Sumora_Notification_Service/InputLineReader.h"

#include <cerrno>
#include <unistd.h>

namespace Sumora_Notification_Service {

InputLineReader::InputLineReader(int fd, std::size_t maximumLength)
    : m_fd(fd)
    , m_maximumLength(maximumLength)
{ }

bool InputLineReader::fill()
{
    if (m_ended)
        return false;
    m_buffer.erase(0, m_position);
    m_position = 0;
    char chunk[65536];
    for (;;) {
        ssize_t got = read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            m_ended = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<InputLineReader::Line> InputLineReader::next()
{
    Line line;
    for (;;) {
        auto newline = m_buffer.find('\n', m_position);
        auto end = newline == std::string::npos ? m_buffer.size() : newline;
        if (!line.overlong) {
            line.text.append(m_buffer, m_position, end - m_position);
            if (line.text.size() > m_maximumLength) {
                line.overlong = true;
                line.text.clear();
            }
        }
        if (newline != std::string::npos) {
            m_position = newline + 1;
            return line;
        }
        m_position = m_buffer.size();
        if (!fill()) {
            if (line.overlong || !line.text.empty())
                return line;
            return std::nullopt;
        }
    }
}

} // namespace Sumora_Notification_Service
