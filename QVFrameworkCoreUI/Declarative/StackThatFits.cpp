/*
 * Builds a horizontal and a vertical stack from one content builder and lets ViewThatFits choose
 * between them.
 */
#include "QVFrameworkCoreUI/Declarative/StackThatFits.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/SwiftUI/Views.h"

namespace QVFrameworkCoreUI {

using SwiftUI::AnyView;
using SwiftUI::Axis;

namespace {
constexpr const char* s_file = "QVFrameworkCoreUI/StackThatFits";
}

SwiftUI::AnyView StackThatFits::body() const
{
    auto stackContent = [this](Axis axis) {
        Dispatch::MainActor::checkIsolated(s_file);
        return m_content(axis);
    };
    // List order is preference order; when neither stack fits, ViewThatFits falls back to the last
    // one, the vertical stack.
    return AnyView(SwiftUI::ViewThatFits(m_axes,
        { AnyView(SwiftUI::HStack(m_hStackAlignment, m_horizontalSpacing, stackContent(Axis::horizontal))),
            AnyView(SwiftUI::VStack(m_vStackAlignment, m_verticalSpacing, stackContent(Axis::vertical))) }));
}

} // namespace QVFrameworkCoreUI
