#pragma once

#include "Abacor/AbacorExport.h"
#include "Platform/Foundation/Object.h"

#include <memory>

namespace Abacor {

class WatchStateSynchronizerDelegate;

// Keeps the engine state of the phone and of a paired watch alike. The engine makes one, is its
// delegate, and asks it to push the archived state after every key press.
//
// This base has no watch session: nothing is ever reachable, so a push sends nothing. The session
// side (activation, pulling the watch's state, answering its messages) overrides these members;
// tests and benchmarks give the engine their own synchronizer the same way.
class ABACOR_EXPORT WatchStateSynchronizer : public Foundation::Object {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<WatchStateSynchronizer> create();
    explicit WatchStateSynchronizer(Token) { }
    ~WatchStateSynchronizer() override;

    // Held weakly.
    std::shared_ptr<WatchStateSynchronizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WatchStateSynchronizerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    // Sends the delegate's archived state to the watch when it is reachable at this moment;
    // otherwise nothing. Main thread.
    virtual void pushAbacorState();

protected:
    WatchStateSynchronizer() = default;

private:
    std::weak_ptr<WatchStateSynchronizerDelegate> m_delegate;
};

} // namespace Abacor
