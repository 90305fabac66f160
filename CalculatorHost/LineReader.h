#pragma once

#include "Platform/Dispatch/MainLoop.h"

#include <optional>
#include <string>
#include <utility>

namespace CalculatorHost {

// Reads input lines: with line editing and history on a terminal, plainly from a pipe or file.
class LineReader {
public:
    explicit LineReader(std::string prompt);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its newline, or none at end of input.
    std::optional<std::string> readLine();

private:
    std::string m_prompt;
    bool m_interactive;
};

// Reads lines under `prompt` and gives each to the session, saving its state after every line,
// until the input ends or a line asks to quit. Between lines the main queue's blocks run (what
// services and the system posted meanwhile). The exit status: 0 when every save succeeded, 1 when
// any failed (each failure is told when it happens).
template<class Session> int runSession(Session& session, std::string prompt)
{
    bool saved = true;
    LineReader reader(std::move(prompt));
    while (auto line = reader.readLine()) {
        bool goOn = session.perform(*line);
        saved = session.save() && saved;
        Dispatch::MainLoop::runUntilIdle();
        if (!goOn)
            break;
    }
    return saved ? 0 : 1;
}

} // namespace CalculatorHost
