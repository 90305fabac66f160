#pragma once

#include "Platform/QuartzCore/Animation.h"

#include <functional>

namespace QuartzCore {

class Layer;

// The platform's implicit transaction: changes made during a main-loop turn are committed at its
// end. Here a commit lays out the trees shown on screen (context roots) that some change marked;
// the commit is a block on the main queue, queued by the first mark of a turn. Main thread only.
//
// Explicit transactions (begin ... commit, nested) carry animation parameters: while one with a
// duration above 0 is open and actions are not disabled, a change of an animatable layer property
// adds an animation of that property to the layer (the model value changes at once). Unlike the
// platform, a layer changed outside such a transaction does not animate at all.
class Transaction {
public:
    Transaction() = delete;

    // Commits now: lays out every context root's tree that needs it.
    static void flush();

    // A nested transaction starts with its enclosing one's parameters.
    static void begin();
    // Ends the innermost transaction; its completion block runs once every animation it added has
    // stopped (at once on the next main-loop turn when it added none).
    static void commit();
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static void setAnimationTimingFunction(TimingFunction function);
    // Seconds before the added animations start (they show their from-values until then).
    static void setAnimationDelay(double seconds);
    // Repeating animations never finish, so a completion waiting on one runs only when it is removed.
    static void setAnimationRepeats(bool repeats, bool autoreverses);
    static bool disableActions();
    static void setDisableActions(bool disable);
    // `finished` is false when some animation of the transaction was removed before its end.
    static void setCompletionBlock(std::function<void(bool finished)> completion);

private:
    friend class Layer;
    static bool isAnimating();
    static void addImplicitAnimation(
        Layer& layer, const char* keyPath, AnimatableValue from, AnimatableValue to);
    static void layerNeedsCommit(const Layer& root);
    static void addContextRoot(Layer& root);
    static void removeContextRoot(const Layer& root);
};

} // namespace QuartzCore
