/*
 * Lets a test read the assertion failures that the code it runs has reported. install puts a
 * recorder into the shared coordinator and remembers the strategy found there, and uninstall puts
 * that one back, so calls must be paired and nested installs undone in reverse order.
 */
#pragma once

#include "OrvaneContracts/Assertions/AssertionCoordinator.h"

#include <memory>
#include <string>
#include <vector>

namespace CodingTesting {

// Records assertion failures while it is installed as the shared coordinator's strategy.
class RecordingAssertions final : public OrvaneContracts::AssertionStrategy {
public:
    struct Failure {
        std::string message;
        std::string file;
        std::uint64_t line;
    };

    static std::shared_ptr<RecordingAssertions> install()
    {
        auto strategy = std::make_shared<RecordingAssertions>();
        strategy->m_previous = OrvaneContracts::AssertionCoordinator::default_()->assertionStrategy();
        OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(strategy);
        return strategy;
    }
    void uninstall() { OrvaneContracts::AssertionCoordinator::default_()->setAssertionStrategy(m_previous); }

    void strategiseAssertionFailure(
        std::string_view message, OrvaneContracts::StaticString file, std::uint64_t line) override
    {
        // Copied into strings, because the record outlives the call and a view need not.
        failures.push_back({ std::string(message), std::string(file.view()), line });
    }
    // Plain asserts are dropped, so `failures` holds reported failures only.
    void strategiseAssert(bool, std::string_view, OrvaneContracts::StaticString, std::uint64_t) override { }

    std::vector<Failure> failures;

private:
    std::shared_ptr<OrvaneContracts::AssertionStrategy> m_previous;
};

} // namespace CodingTesting
