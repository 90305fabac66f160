#pragma once

#include "Platform/Dispatch/Queue.h"

#include <memory>
#include <string>

namespace Foundation {

// An operation queue: where notification callbacks and other operations are run. The main operation
// queue runs on the main thread; others are serial dispatch queues of their own.
class OperationQueue {
public:
    static const std::shared_ptr<OperationQueue>& main();
    static std::shared_ptr<OperationQueue> create(std::string name);

    const std::string& name() const { return m_queue->label(); }
    const std::shared_ptr<Dispatch::Queue>& underlyingQueue() const { return m_queue; }
    bool isCurrent() const { return m_queue->isCurrent(); }

    void addOperation(Dispatch::Block block) { m_queue->async(std::move(block)); }
    // Runs the operation there and waits for it (at once when already on that queue).
    void addOperationAndWait(Dispatch::Block block);

private:
    explicit OperationQueue(std::shared_ptr<Dispatch::Queue> queue)
        : m_queue(std::move(queue))
    { }
    std::shared_ptr<Dispatch::Queue> m_queue;
};

} // namespace Foundation
