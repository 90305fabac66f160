#pragma once

#include "Platform/SwiftUI/AnyView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvaneEngagement {

// Builds one section of the debug window. Builders are listed together, so a section is handed out
// type-erased.
class OrvaneEngagementDebugSectionBuilder {
public:
    using Content = SwiftUI::AnyView;
    using List = std::vector<std::shared_ptr<const OrvaneEngagementDebugSectionBuilder>>;

    virtual ~OrvaneEngagementDebugSectionBuilder() = default;

    virtual std::string title() const = 0;
    // None when the builder has nothing to show.
    virtual std::optional<Content> createSection() const = 0;

    // The module's list, made once on first use (from any thread): one
    // CleverTapEngagementDebugSectionBuilder. Every read gives the same list object.
    static const List& default_();

protected:
    OrvaneEngagementDebugSectionBuilder() = default;
    OrvaneEngagementDebugSectionBuilder(const OrvaneEngagementDebugSectionBuilder&) = default;
    OrvaneEngagementDebugSectionBuilder& operator=(const OrvaneEngagementDebugSectionBuilder&) = default;
};

// The engagement SDK's section: titled "CleverTap", with nothing to show in this build.
class CleverTapEngagementDebugSectionBuilder final : public OrvaneEngagementDebugSectionBuilder {
public:
    std::string title() const override { return "CleverTap"; }
    std::optional<Content> createSection() const override { return std::nullopt; }
};

} // namespace OrvaneEngagement
