#pragma once

#include "Platform/CoreGraphics/Size.h"
#include "Platform/SwiftUI/View.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SwiftUI {

// One element assistive technologies read: from a Text (its text, the static-text trait) or from a
// view made into one element, with the accessibility modifiers around it applied from the innermost
// out (an outer one replaces what an inner one set).
struct AccessibilityElement {
    std::optional<std::string> label;
    std::optional<std::string> value;
    std::optional<std::string> hint;
    AccessibilityTraits traits;
    std::string identity;
    bool operator==(const AccessibilityElement&) const = default;
};

// The toolkit's evaluation of a root view in a space of a given size (what a hosting view does,
// without drawing). Each update evaluates the root's body afresh (so it reads the host's current
// state), lays the tree out, and then runs, in tree order, the appearance actions of the views that
// are new since the last update (new identities) and the preference and scroll-geometry observers.
// The state of a node (a scroll view's offset, an observer's last value, a reader's proxy) is kept
// while its identity stays and dropped when it leaves. An action that updates the graph (or scrolls
// it) is served once the running pass is over. Main thread only.
class ViewGraph {
public:
    // Runs the first update.
    ViewGraph(AnyView root, CoreGraphics::Size size, EnvironmentValues environment = {});

    void update();
    const ResolvedView& root() const noexcept { return m_tree; }
    std::vector<AccessibilityElement> accessibilityElements() const;

    // The user scrolls the scroll view with that identity to the offset (taken as given, so a bounce
    // past an edge too); then the graph updates. An identity that names no scroll view changes nothing.
    void scroll(const std::string& identity, CoreGraphics::Point contentOffset);
    // The offset of the scroll view with that identity (zero for an unknown one).
    CoreGraphics::Point contentOffset(const std::string& identity) const;

    void setSize(CoreGraphics::Size size);
    void setEnvironment(EnvironmentValues environment);

private:
    static constexpr int s_maximumRounds = 8;
    void pass();
    NodeState& state(const std::string& identity) { return m_states[identity]; }

    AnyView m_root;
    CoreGraphics::Size m_size;
    EnvironmentValues m_environment;
    ResolvedView m_tree;
    std::map<std::string, NodeState> m_states;
    std::set<std::string> m_present;
    bool m_updating = false;
    bool m_updateAgain = false;
};

} // namespace SwiftUI
