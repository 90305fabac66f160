/*
 * Builds a scroll view that writes its offset into a binding as it scrolls, in one of two ways
 * chosen by system version. Both bodies copy what their closures need, build the scroll view and
 * hand it to withProxy, which adds the proxy reader when asked. Offset and proxy only flow
 * outward: nothing here reads either binding to move the scroll view.
 */
#include "QVFrameworkCoreUI/Declarative/OffsetTrackingScrollView.h"

#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/SwiftUI/Availability.h"
#include "Platform/SwiftUI/Color.h"
#include "Platform/SwiftUI/Views.h"

namespace QVFrameworkCoreUI {

using SwiftUI::AnyView;
using SwiftUI::ConditionalContent;
using SwiftUI::ScrollViewProxy;

namespace {

constexpr const char* s_legacyFile = "QVFrameworkCoreUI/LegacyImplementation";
constexpr const char* s_modernFile = "QVFrameworkCoreUI/ModernImplementation";

// The plain scroll view when no proxy binding was given; else a reader around it that writes its
// proxy into the binding whenever the scroll view comes on screen.
AnyView withProxy(
    const AnyView& scrollView, const std::optional<ScrollViewProxyBinding>& binding, const char* file)
{
    // The two cases are different branches of conditional content, so SwiftUI treats a change
    // between them as a new view.
    if (!binding)
        return AnyView(ConditionalContent::falseContent(scrollView));
    return AnyView(ConditionalContent::trueContent(
        AnyView(SwiftUI::ScrollViewReader([scrollView, binding, file](ScrollViewProxy proxy) {
            Dispatch::MainActor::checkIsolated(file);
            // The proxy is written on appearance, not while the reader's content is being built,
            // because SwiftUI does not allow state changes during a view update.
            return scrollView.onAppear([binding, proxy, file] {
                Dispatch::MainActor::checkIsolated(file);
                binding->setWrappedValue(proxy);
            });
        }))));
}

} // namespace

SwiftUI::AnyView LegacyImplementation::body() const
{
    Dispatch::MainActor::checkIsolated(s_legacyFile);
    std::string space = configuration.coordinateSpace();
    // The reader fills the overlay, so its frame is the content's.
    AnyView measured
        = content.overlay(AnyView(SwiftUI::GeometryReader([space](const SwiftUI::GeometryProxy& geometry) {
              Dispatch::MainActor::checkIsolated(s_legacyFile);
              // The clear view draws nothing; it is there to carry the frame upward as a
              // preference, and an overlay leaves the content's own layout unchanged.
              return SwiftUI::Color::clear().preference<ScrollViewOffsetPreferenceKey>(
                  geometry.frameIn(SwiftUI::CoordinateSpace::named(space)));
          })));
    auto offset = scrollOffset;
    AnyView scrollView
        = AnyView(SwiftUI::ScrollView(configuration.axis(), configuration.showsIndicators(), measured))
              .onPreferenceChange<ScrollViewOffsetPreferenceKey>([offset](CoreGraphics::Rect frame) {
                  Dispatch::MainActor::checkIsolated(s_legacyFile);
                  // With the space fixed around the scroll view, scrolling down by 120 puts the
                  // content's top edge at y = -120; negating gives 120, the same sign as a content
                  // offset.
                  offset.setWrappedValue({ -frame.minX(), -frame.minY() });
              });
    return withProxy(scrollView, scrollViewProxy, s_legacyFile);
}

SwiftUI::AnyView ModernImplementation::body() const
{
    Dispatch::MainActor::checkIsolated(s_modernFile);
    auto offset = scrollOffset;
    AnyView scrollView
        = AnyView(SwiftUI::ScrollView(configuration.axis(), configuration.showsIndicators(), content))
              .onScrollGeometryChange<CoreGraphics::Point>(
                  [](const SwiftUI::ScrollGeometry& geometry) {
                      Dispatch::MainActor::checkIsolated(s_modernFile);
                      return geometry.contentOffset;
                  },
                  [offset](CoreGraphics::Point, CoreGraphics::Point newValue) {
                      // Runs when the offset extracted above changes, so geometry changes that
                      // leave it alone write nothing.
                      Dispatch::MainActor::checkIsolated(s_modernFile);
                      offset.setWrappedValue(newValue);
                  })
              .coordinateSpace(configuration.coordinateSpace());
    return withProxy(scrollView, scrollViewProxy, s_modernFile);
}

SwiftUI::AnyView OffsetTrackingScrollView::body() const
{
    // Neither struct adds data to the shared base, so the braces copy every field into whichever
    // is chosen.
    if (SwiftUI::available(18, 0))
        return AnyView(ModernImplementation { m_fields });
    return AnyView(LegacyImplementation { m_fields });
}

} // namespace QVFrameworkCoreUI
