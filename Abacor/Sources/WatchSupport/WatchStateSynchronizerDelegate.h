#pragma once

#include "Abacor/AbacorExport.h"

#include <memory>

namespace Abacor {

class QVAbacorState;
class WatchStateSynchronizer;

// What the synchronizer needs of the engine: the state to send, a place to hand a received state
// to, and, optionally, a way to show the current value again.
class ABACOR_EXPORT WatchStateSynchronizerDelegate {
public:
    virtual ~WatchStateSynchronizerDelegate() = default;

    // A state received from the watch (the engine applies it by its own rule, setEngineState).
    virtual void watchStateSynchronizerSetAbacorState(
        WatchStateSynchronizer& synchronizer, std::shared_ptr<QVAbacorState> state)
        = 0;
    // The state to send; none when there is nothing to send.
    virtual std::shared_ptr<QVAbacorState> watchStateSynchronizerRetrieveAbacorState() = 0;
    // Optional: false when the delegate does not implement it.
    virtual bool watchStateSynchronizerBroadcastCurrentValue(WatchStateSynchronizer&) { return false; }
};

} // namespace Abacor
