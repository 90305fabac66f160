#include "CalculatorHost/LineReader.h"

#include <cstdlib>
#include <editline/readline.h>
#include <iostream>
#include <unistd.h>

namespace CalculatorHost {

LineReader::LineReader(std::string prompt)
    : m_prompt(std::move(prompt))
    , m_interactive(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
{ }

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::readLine()
{
    if (!m_interactive) {
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return line;
    }
    char* raw = readline(m_prompt.c_str());
    if (!raw) {
        std::cout << '\n';
        return std::nullopt;
    }
    std::string line(raw);
    std::free(raw);
    if (!line.empty())
        add_history(line.c_str());
    return line;
}

} // namespace CalculatorHost
