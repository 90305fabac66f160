#pragma once

namespace QuartzCore {

class Layer;

// The platform's implicit transaction: changes made during a main-loop turn are committed at its
// end. Here a commit lays out the trees shown on screen (context roots) that some change marked;
// the commit is a block on the main queue, queued by the first mark of a turn. Main thread only.
class Transaction {
public:
    Transaction() = delete;

    // Commits now: lays out every context root's tree that needs it.
    static void flush();

private:
    friend class Layer;
    static void layerNeedsCommit(const Layer& root);
    static void addContextRoot(Layer& root);
    static void removeContextRoot(const Layer& root);
};

} // namespace QuartzCore
