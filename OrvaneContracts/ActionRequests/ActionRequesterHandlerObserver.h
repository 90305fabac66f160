#pragma once

#include <string>
#include <utility>
#include <vector>

namespace OrvaneContracts {

// Told about requested actions, each a (type, variant) pair. Every operation does nothing unless
// the observer implements it.
class ActionRequesterHandlerObserver {
public:
    using Request = std::pair<std::string, std::string>; // type, variant

    virtual ~ActionRequesterHandlerObserver() = default;

    virtual void willRequest(const std::string& type, const std::string& variant)
    {
        (void)type, (void)variant;
    }
    virtual void willRequest(const std::vector<Request>& requests) { (void)requests; }
    virtual void didRequest(const std::string& type, const std::string& variant)
    {
        (void)type, (void)variant;
    }
    virtual void didRequest(const std::vector<Request>& requests) { (void)requests; }

protected:
    ActionRequesterHandlerObserver() = default;
    ActionRequesterHandlerObserver(const ActionRequesterHandlerObserver&) = default;
    ActionRequesterHandlerObserver& operator=(const ActionRequesterHandlerObserver&) = default;
};

} // namespace OrvaneContracts
