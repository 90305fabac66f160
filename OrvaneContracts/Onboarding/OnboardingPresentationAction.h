#pragma once

#include "Platform/Dispatch/MainLoop.h"
#include "Platform/SwiftUI/AnyView.h"
#include "Platform/SwiftUI/HostingController.h"
#include "Platform/UIKit/Presentation/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace OrvaneContracts {

// How an onboarding flow puts itself on screen: a builder that, on the main thread, gets the
// completion the flow calls when it ends and gives the view controller to present.
class OnboardingPresentationAction {
public:
    enum class CompletionResult { success, failure };

    // success(T) or failure. With T = std::monostate (the empty type), success() needs no value.
    template<class T> class ActionResult {
    public:
        static ActionResult success(T value) { return ActionResult(std::move(value)); }
        static ActionResult success() requires std::is_same_v<T, std::monostate>
        {
            return ActionResult(std::monostate {});
        }
        static ActionResult failure() { return ActionResult(); }

        bool isSuccess() const noexcept { return m_value.has_value(); }
        // The success value; none for failure.
        const std::optional<T>& successValue() const noexcept { return m_value; }

    private:
        ActionResult() = default;
        explicit ActionResult(T value)
            : m_value(std::move(value))
        { }
        std::optional<T> m_value;
    };

    // Called on the main thread when the flow ends.
    using Completion = std::function<void(CompletionResult)>;
    // Runs on the main thread (and may block it while it builds).
    using ViewControllerBuilder
        = std::function<ActionResult<std::shared_ptr<UIKit::ViewController>>(Completion)>;
    template<class View> using ViewBuilder = std::function<ActionResult<View>(Completion)>;

    // The one case.
    static OnboardingPresentationAction viewController(ViewControllerBuilder builder)
    {
        return OnboardingPresentationAction(std::move(builder));
    }

    // A view controller action over a declarative view: the view the builder gives is wrapped in an
    // AnyView and becomes the root view of a hosting controller. A failure stays a failure, and no
    // view controller is made.
    template<class View> static OnboardingPresentationAction view(ViewBuilder<View> builder)
    {
        return viewController(
            [builder = std::move(builder)](
                Completion completion) -> ActionResult<std::shared_ptr<UIKit::ViewController>> {
                Dispatch::MainActor::preconditionIsolated();
                ActionResult<View> result = builder(std::move(completion));
                if (!result.isSuccess())
                    return ActionResult<std::shared_ptr<UIKit::ViewController>>::failure();
                auto controller = SwiftUI::HostingController<SwiftUI::AnyView>::create(
                    SwiftUI::AnyView(*result.successValue()));
                return ActionResult<std::shared_ptr<UIKit::ViewController>>::success(std::move(controller));
            });
    }

    // The payload of `viewController`.
    const ViewControllerBuilder& viewControllerBuilder() const noexcept { return m_builder; }

private:
    explicit OnboardingPresentationAction(ViewControllerBuilder builder)
        : m_builder(std::move(builder))
    { }
    ViewControllerBuilder m_builder;
};

} // namespace OrvaneContracts
