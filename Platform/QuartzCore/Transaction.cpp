#include "Platform/QuartzCore/Transaction.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/QuartzCore/Layer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace QuartzCore {

namespace {

// Main-thread state: the trees shown on screen and whether a commit is queued.
struct CommitState {
    std::vector<std::weak_ptr<Layer>> roots;
    bool isQueued = false;
};

CommitState& commitState()
{
    static CommitState state;
    return state;
}

} // namespace

void Transaction::flush()
{
    auto& state = commitState();
    state.isQueued = false;
    std::vector<std::shared_ptr<Layer>> roots;
    for (const auto& weak : state.roots) {
        if (auto root = weak.lock())
            roots.push_back(std::move(root));
    }
    for (const auto& root : roots) {
        if (root->isContextRoot() && !root->superlayer())
            root->layoutIfNeeded();
    }
}

void Transaction::layerNeedsCommit(const Layer& root)
{
    if (!root.isContextRoot() || !Dispatch::MainLoop::isMainThread())
        return;
    auto& state = commitState();
    if (state.isQueued)
        return;
    state.isQueued = true;
    Dispatch::Queue::main()->async([] { flush(); });
}

void Transaction::addContextRoot(Layer& root)
{
    auto& roots = commitState().roots;
    std::erase_if(roots, [](const std::weak_ptr<Layer>& weak) { return weak.expired(); });
    roots.push_back(root.weak_from_this());
}

void Transaction::removeContextRoot(const Layer& root)
{
    std::erase_if(commitState().roots, [&](const std::weak_ptr<Layer>& weak) {
        auto layer = weak.lock();
        return !layer || layer.get() == &root;
    });
}

} // namespace QuartzCore
