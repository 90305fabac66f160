/*
 * Turns a byte stream into lines: fill() appends one chunk to m_buffer, nextBuffered() cuts lines
 * out of it from m_position on, and next() alternates the two until there is a line or the end. No
 * lock guards this state, so calls must not overlap.
 */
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
    // Lines already given are cut off here, once per read; m_position must go back to zero with
    // them.
    m_buffer.erase(0, m_position);
    m_position = 0;
    char chunk[65536];
    for (;;) {
        ssize_t got = read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return true;
        if (got <= 0) {
            m_ended = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<InputLineReader::Line> InputLineReader::nextBuffered()
{
    auto newline = m_buffer.find('\n', m_position);
    if (newline == std::string::npos) {
        // A line longer than the limit is dropped as it comes: nothing more of it is kept.
        if (m_buffer.size() - m_position > m_maximumLength)
            m_skipping = true;
        // The flag outlives this call: with a limit of 4, "abcde" is discarded, and a later "f\n"
        // still ends an overlong line although its length is 1.
        if (m_skipping) {
            m_buffer.clear();
            m_position = 0;
        }
        // At the end, leftover bytes or a skipped line make one last line; an empty remainder does
        // not, so "a\n" gives one line.
        if (!m_ended || (!m_skipping && m_position == m_buffer.size()))
            return std::nullopt;
        newline = m_buffer.size();
    }
    Line line;
    auto length = newline - m_position;
    line.overlong = m_skipping || length > m_maximumLength;
    if (!line.overlong)
        line.text.assign(m_buffer, m_position, length);
    m_skipping = false;
    m_position = newline < m_buffer.size() ? newline + 1 : newline;
    return line;
}

bool InputLineReader::atEnd() const noexcept
{
    return m_ended && !m_skipping && m_position == m_buffer.size();
}

std::optional<InputLineReader::Line> InputLineReader::next()
{
    for (;;) {
        if (auto line = nextBuffered())
            return line;
        if (atEnd() || (!fill() && atEnd()))
            return std::nullopt;
    }
}

} // namespace Sumora_Notification_Service
