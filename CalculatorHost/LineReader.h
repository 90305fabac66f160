#pragma once

#include "Platform/Dispatch/MainLoop.h"

#include <optional>
#include <string>
#include <utility>

namespace CalculatorHost {

// Reads input lines: with line editing and history on a terminal, plainly from a pipe or file. At a
// terminal Ctrl-C while a line is typed drops that line and prompts again (as bc and Python do);
// the input ends with Ctrl-D (end of input). Outside the prompt Ctrl-C keeps its usual effect.
class LineReader {
public:
    explicit LineReader(std::string prompt);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its newline, or none at end of input.
    std::optional<std::string> readLine();

private:
    std::optional<std::string> readPlainLineAtTerminal();

    std::string m_prompt;
    bool m_interactive;
    // What a plain read at the terminal has read past the line it gave.
    std::string m_pending;
};

// Reads lines under `prompt` and gives each to the session, saving its state after every line,
// until the input ends or a line asks to quit. Between lines the main queue's blocks run (what
// services and the system posted meanwhile). The exit status: 0 when every save succeeded, 1 when
// any failed (each failure is told when it happens). `linesRead`, when given, counts the lines.
template<class Session> int runSession(Session& session, std::string prompt, int* linesRead = nullptr)
{
    bool saved = true;
    LineReader reader(std::move(prompt));
    while (auto line = reader.readLine()) {
        if (linesRead)
            ++*linesRead;
        bool goOn = session.perform(*line);
        saved = session.save() && saved;
        Dispatch::MainLoop::runUntilIdle();
        if (!goOn)
            break;
    }
    return saved ? 0 : 1;
}

} // namespace CalculatorHost
