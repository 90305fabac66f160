/*
 * Wraps dispatch queues as shared operation queues and runs blocking operations on them.
 */
#include "Platform/Foundation/Runtime/OperationQueue.h"

namespace Foundation {

const std::shared_ptr<OperationQueue>& OperationQueue::main()
{
    static const std::shared_ptr<OperationQueue> queue(new OperationQueue(Dispatch::Queue::main()));
    return queue;
}

std::shared_ptr<OperationQueue> OperationQueue::create(std::string name)
{
    return std::shared_ptr<OperationQueue>(new OperationQueue(Dispatch::Queue::create(std::move(name))));
}

void OperationQueue::addOperationAndWait(Dispatch::Block block)
{
    // A serial queue that waits for itself never gets to the block, so a caller already on it runs
    // the block directly.
    if (m_queue->isCurrent()) {
        block();
        return;
    }
    m_queue->sync([&] { block(); });
}

} // namespace Foundation
