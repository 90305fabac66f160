#pragma once

#include "Platform/UIKit/Input/GestureRecognizer.h"
#include "Platform/UIKit/Views/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace QVFrameworkCoreUI {

// A tap recognizer that runs closures instead of target-action pairs: every recognised tap runs the
// actions in the order they were added, over the list as it was when the tap was recognised (an
// action added or removed by an action counts from the next tap on). Main thread.
class TapRecognizer : public UIKit::TapGestureRecognizer {
public:
    using Action = std::function<void(TapRecognizer&)>;

    static std::shared_ptr<TapRecognizer> create(Action action = nullptr);

    const std::vector<Action>& actions() const noexcept { return m_actions; }
    // Returns this recognizer, so that calls chain.
    TapRecognizer& add(Action action);
    void removeAllActions() { m_actions.clear(); }

    // The recognizer's own action.
    void tappedWith(UIKit::GestureRecognizer& recognizer);

protected:
    TapRecognizer() = default;

private:
    std::vector<Action> m_actions;
};

// Makes a TapRecognizer with the action and adds it to the view's recognizers. Main thread.
std::shared_ptr<TapRecognizer> addTapRecognizer(UIKit::View& view, TapRecognizer::Action action);

} // namespace QVFrameworkCoreUI
