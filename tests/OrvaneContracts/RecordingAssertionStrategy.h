/*
 * Lets tests see which assertions reach the shared AssertionCoordinator. A fixture saves the
 * coordinator's strategy before a test and restores it afterwards; in between, record() swaps in a
 * strategy that turns incoming calls into comparable, printable entries. The test keeps the
 * returned pointer and reads calls from it.
 */
#pragma once

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace OrvaneContractsTesting {

// One call that reached a strategy.
struct AssertionCall {
    std::string kind; // "assert" or "failure"
    bool condition;
    std::string message;
    std::string file;
    std::uint64_t line;
    bool operator==(const AssertionCall&) const = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print a mismatch as
    // readable text instead of raw bytes.
    friend void PrintTo(const AssertionCall& call, std::ostream* os)
    {
        *os << call.kind << "(" << (call.condition ? "true" : "false") << ", \"" << call.message << "\", "
            << call.file << ":" << call.line << ")";
    }
};

class RecordingStrategy : public OrvaneContracts::AssertionStrategy {
public:
    void strategiseAssertionFailure(
        std::string_view message, OrvaneContracts::StaticString file, std::uint64_t line) override
    {
        // A failure carries no condition, so false is stored in its place. The texts are copied
        // into strings because a string_view does not keep its characters alive.
        calls.push_back({ "failure", false, std::string(message), std::string(file.view()), line });
    }
    void strategiseAssert(bool condition, std::string_view message, OrvaneContracts::StaticString file,
        std::uint64_t line) override
    {
        calls.push_back({ "assert", condition, std::string(message), std::string(file.view()), line });
    }
    std::vector<AssertionCall> calls;
};

// Puts the shared coordinator's strategy back after each test.
class SharedCoordinatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Derived fixtures that override SetUp must call this one, or TearDown would pass on a
        // null strategy.
        m_previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
    }
    void TearDown() override
    {
        OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(m_previous);
    }

    // Installs a new recording strategy on the shared coordinator and gives it.
    std::shared_ptr<RecordingStrategy> record()
    {
        auto strategy = std::make_shared<RecordingStrategy>();
        OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(strategy);
        return strategy;
    }

private:
    std::shared_ptr<OrvaneContracts::AssertionStrategy> m_previous;
};

} // namespace OrvaneContractsTesting
