#pragma once

namespace OrvaneContracts {

// Asks another part of the app to carry out a named action. Its one method is not settled yet;
// nothing in the shared modules implements or calls it.
class ActionRequester {
public:
    virtual ~ActionRequester() = default;

protected:
    ActionRequester() = default;
    ActionRequester(const ActionRequester&) = default;
    ActionRequester& operator=(const ActionRequester&) = default;
};

} // namespace OrvaneContracts
