/*
 * Keeps two pieces of main-thread state: the registered root layers with a flag for a queued
 * layout commit, and a stack of open transactions. A marked root queues one block that calls flush
 * to lay the roots out. For a property change, addImplicitAnimation builds an animation from the
 * innermost frame's parameters and counts it in the completion group of every open frame. Each
 * stop lowers those counts, and a group's completion waits for a zero count and its transaction's
 * commit.
 */
#include "Platform/QuartzCore/Transaction.h"

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/QuartzCore/Layer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace QuartzCore {

namespace {

// Main-thread state: the trees shown on screen and whether a commit is queued.
struct CommitState {
    std::vector<std::weak_ptr<Layer>> roots;
    bool isQueued = false;
};

// Never destroyed: a shown window that outlives main (the application's key window) still
// unregisters its layer during exit.
CommitState& commitState()
{
    static auto* state = new CommitState;
    return *state;
}

// The completion of one explicit transaction: it runs when the transaction was committed and the
// last of its animations stopped.
struct CompletionGroup {
    std::function<void(bool)> completion;
    int pending = 0;
    bool committed = false;
    // One animation stopped early turns this false for good; with no animations the completion
    // gets true.
    bool finished = true;

    static void stopped(const std::shared_ptr<CompletionGroup>& group, bool finished)
    {
        group->finished = group->finished && finished;
        --group->pending;
        runIfDone(group);
    }
    static void runIfDone(const std::shared_ptr<CompletionGroup>& group)
    {
        if (!group->committed || group->pending > 0 || !group->completion)
            return;
        // Detached before the call, so one completion runs at most once, even if it leads back to
        // this group.
        auto completion = std::exchange(group->completion, nullptr);
        completion(group->finished);
    }
};

struct Frame {
    double duration = 0;
    double delay = 0;
    TimingFunction timing = TimingFunction::easeInOut;
    bool repeats = false;
    bool autoreverses = false;
    bool disableActions = false;
    std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

std::vector<Frame>& frames()
{
    static auto* stack = new std::vector<Frame>;
    return *stack;
}

Frame* innermost()
{
    auto& stack = frames();
    return stack.empty() ? nullptr : &stack.back();
}

} // namespace

void Transaction::begin()
{
    Frame frame;
    if (auto* outer = innermost()) {
        frame = *outer;
        // The copied frame shares the outer group; without a new one, an inner completion would
        // overwrite the outer's.
        frame.group = std::make_shared<CompletionGroup>();
    }
    frames().push_back(std::move(frame));
}

void Transaction::commit()
{
    auto& stack = frames();
    if (stack.empty())
        return;
    auto group = std::move(stack.back().group);
    stack.pop_back();
    group->committed = true;
    if (group->pending == 0 && group->completion) {
        // As the platform, a completion never runs inside the commit that ends its transaction.
        Dispatch::Queue::main()->async([group] { CompletionGroup::runIfDone(group); });
        return;
    }
    CompletionGroup::runIfDone(group);
}

double Transaction::animationDuration()
{
    auto* frame = innermost();
    return frame ? frame->duration : 0;
}

void Transaction::setAnimationDuration(double seconds)
{
    if (auto* frame = innermost())
        frame->duration = seconds;
}

void Transaction::setAnimationTimingFunction(TimingFunction function)
{
    if (auto* frame = innermost())
        frame->timing = function;
}

void Transaction::setAnimationDelay(double seconds)
{
    if (auto* frame = innermost())
        frame->delay = seconds;
}

void Transaction::setAnimationRepeats(bool repeats, bool autoreverses)
{
    if (auto* frame = innermost()) {
        frame->repeats = repeats;
        frame->autoreverses = autoreverses;
    }
}

bool Transaction::disableActions()
{
    auto* frame = innermost();
    return frame && frame->disableActions;
}

void Transaction::setDisableActions(bool disable)
{
    if (auto* frame = innermost())
        frame->disableActions = disable;
}

void Transaction::setCompletionBlock(std::function<void(bool finished)> completion)
{
    if (auto* frame = innermost())
        frame->group->completion = std::move(completion);
}

bool Transaction::isAnimating()
{
    // Transactions belong to the main thread; a layer changed elsewhere never animates (and must not
    // read the main thread's stack).
    if (!Dispatch::MainLoop::isMainThread())
        return false;
    auto* frame = innermost();
    // Only the innermost frame decides: a nested duration of 0 inside an outer 0.3 turns implicit
    // animation off until the nested transaction ends.
    return frame && frame->duration > 0 && !frame->disableActions;
}

// Call only while isAnimating holds: the innermost frame is used without a null test.
void Transaction::addImplicitAnimation(
    Layer& layer, const char* keyPath, AnimatableValue from, AnimatableValue to)
{
    const Frame& frame = *innermost();
    auto animation = Animation::create(keyPath, std::move(from), std::move(to));
    animation->beginTime = Dispatch::Clock::now() + Dispatch::Clock::fromSeconds(frame.delay);
    animation->duration = Dispatch::Clock::fromSeconds(frame.duration);
    animation->timingFunction = frame.timing;
    animation->repeats = frame.repeats;
    animation->autoreverses = frame.autoreverses;
    // Every open transaction waits for it, as an enclosing completion covers its nested ones.
    std::vector<std::shared_ptr<CompletionGroup>> groups;
    // Counts rise before the layer receives the animation, so no stop can arrive uncounted. With
    // two nested transactions, one animation makes both counts 1; its stop brings both to 0, and
    // the outer completion still waits for its own commit.
    for (auto& open : frames()) {
        ++open.group->pending;
        groups.push_back(open.group);
    }
    animation->didStop = [groups](bool finished) {
        for (const auto& group : groups)
            CompletionGroup::stopped(group, finished);
    };
    // The property name is also the key, so a second change to the same property replaces the
    // running animation.
    layer.addAnimation(std::move(animation), keyPath);
}

void Transaction::flush()
{
    auto& state = commitState();
    // Cleared before the layouts, so a root marked during them can queue another commit.
    state.isQueued = false;
    // Strong copies keep the loop valid if a layout adds or removes a context root.
    std::vector<std::shared_ptr<Layer>> roots;
    for (const auto& weak : state.roots) {
        if (auto root = weak.lock())
            roots.push_back(std::move(root));
    }
    for (const auto& root : roots) {
        // Tested at each root's turn, as an earlier layout may have changed either condition.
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
    // The layer must already be owned by a shared_ptr, or weak_from_this yields an empty entry
    // that flush skips.
    roots.push_back(root.weak_from_this());
}

void Transaction::removeContextRoot(const Layer& root)
{
    std::erase_if(commitState().roots, [&](const std::weak_ptr<Layer>& weak) {
        auto layer = weak.lock();
        // A layer in its destructor no longer locks, so its entry goes as expired, not by address.
        return !layer || layer.get() == &root;
    });
}

} // namespace QuartzCore
