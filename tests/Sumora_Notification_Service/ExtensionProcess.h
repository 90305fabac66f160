#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ExtensionTesting {

// The built extension program as a child process: its standard input and output are pipes the test
// holds (or its output is closed, or /dev/full), its standard error goes to a file.
class ExtensionProcess {
public:
    enum class StandardOutput { pipe, closed, deviceFull };

    ExtensionProcess(std::vector<std::string> arguments, const std::string& errorPath,
        const std::vector<std::string>& extraEnvironment = {},
        StandardOutput standardOutput = StandardOutput::pipe)
    {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        if (standardOutput == StandardOutput::pipe)
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        else if (standardOutput == StandardOutput::closed)
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The extra variables replace the inherited ones of their names (the first of a name wins
        // in a program's lookups, so an inherited TMPDIR would otherwise win over the test's).
        std::vector<std::string> environment = extraEnvironment;
        for (char** variable = environ; *variable; ++variable) {
            std::string_view inherited(*variable);
            auto name = inherited.substr(0, inherited.find('=') + 1);
            bool replaced = std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                [name](const std::string& extra) { return extra.starts_with(name); });
            if (!replaced)
                environment.emplace_back(inherited);
        }
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (auto& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        m_output = out[0];
        if (spawned != 0)
            throw std::runtime_error("the extension program could not be started");
    }
    ~ExtensionProcess()
    {
        closeInput();
        if (m_output >= 0)
            close(m_output);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ExtensionProcess(const ExtensionProcess&) = delete;
    ExtensionProcess& operator=(const ExtensionProcess&) = delete;

    pid_t pid() const noexcept { return m_pid; }

    void writeLine(const std::string& line)
    {
        std::string text = line + "\n";
        for (std::size_t done = 0; done < text.size();) {
            ssize_t put = write(m_input, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw std::runtime_error("the extension program stopped reading");
            done += static_cast<std::size_t>(put);
        }
    }
    void closeInput()
    {
        if (m_input >= 0)
            close(m_input);
        m_input = -1;
    }
    // Our end of its standard output: a write of the program's then fails (a broken pipe).
    void closeOutput()
    {
        if (m_output >= 0)
            close(m_output);
        m_output = -1;
    }
    void signal(int number) { kill(m_pid, number); }

    // Waits for the program to end, its input left open; its exit status (or 128 + its signal). A
    // program that has not ended after a minute is taken as hung: the test fails instead of waiting
    // for ever.
    int waitForExit()
    {
        int exited = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
        if (exited >= 0) {
            pollfd ready { exited, POLLIN, 0 };
            int polled = 0;
            do
                polled = poll(&ready, 1, 60'000);
            while (polled < 0 && errno == EINTR);
            close(exited);
            if (polled == 0)
                throw std::runtime_error("the extension program did not end within a minute");
        }
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The next output line; none at the end of output. A program that says nothing for a minute is
    // taken as hung: the test fails instead of waiting for ever.
    std::optional<std::string> readLine()
    {
        if (m_output < 0)
            return std::nullopt;
        for (;;) {
            if (auto newline = m_buffer.find('\n'); newline != std::string::npos) {
                auto line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                return line;
            }
            pollfd ready { m_output, POLLIN, 0 };
            int polled = poll(&ready, 1, 60'000);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                throw std::runtime_error("the extension program wrote nothing for a minute");
            char chunk[65536];
            ssize_t got = read(m_output, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

    // Every remaining output line, then the exit status (or 128 + the signal that ended it).
    int finish(std::vector<std::string>& rest)
    {
        closeInput();
        return finishOutput(rest);
    }
    // Every remaining output line, then the exit status, its input left as it is.
    int finishOutput(std::vector<std::string>& rest)
    {
        while (auto line = readLine())
            rest.push_back(*line);
        return waitForExit();
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffer;
};

} // namespace ExtensionTesting
