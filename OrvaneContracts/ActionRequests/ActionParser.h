#pragma once

namespace OrvaneContracts {

// Turns a host's action text into something to carry out. Its one method is not settled yet; nothing
// in the shared modules implements or calls it.
class ActionParser {
public:
    virtual ~ActionParser() = default;

protected:
    ActionParser() = default;
    ActionParser(const ActionParser&) = default;
    ActionParser& operator=(const ActionParser&) = default;
};

} // namespace OrvaneContracts
