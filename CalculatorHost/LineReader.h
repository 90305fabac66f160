#pragma once

#include <optional>
#include <string>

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

} // namespace CalculatorHost
