#pragma once

#include "Platform/Foundation/Coding/Coding.h"
#include "Platform/UIKit/Drawing/Color.h"
#include "Platform/UIKit/Presentation/ViewController.h"
#include "Platform/UIKit/Views/View.h"

#include <memory>
#include <vector>

namespace UIKit {

// How a navigation bar looks in one of its states (reference type: a bar's appearances may be one
// object). Main thread only.
class NavigationBarAppearance : public Foundation::Object {
public:
    static std::shared_ptr<NavigationBarAppearance> create()
    {
        return std::make_shared<NavigationBarAppearance>();
    }
    // A copy that changes apart from this one.
    std::shared_ptr<NavigationBarAppearance> copy() const
    {
        return std::make_shared<NavigationBarAppearance>(*this);
    }

    const std::shared_ptr<Color>& backgroundColor() const noexcept { return m_backgroundColor; }
    void setBackgroundColor(std::shared_ptr<Color> color) { m_backgroundColor = std::move(color); }
    const std::shared_ptr<Color>& shadowColor() const noexcept { return m_shadowColor; }
    void setShadowColor(std::shared_ptr<Color> color) { m_shadowColor = std::move(color); }
    // Default, opaque or transparent background, as the platform's configure... operations.
    void configureWithDefaultBackground() { m_backgroundColor = nullptr; }
    void configureWithOpaqueBackground() { m_backgroundColor = Color::create(1, 1, 1, 1); }
    void configureWithTransparentBackground()
    {
        m_backgroundColor = Color::create(0, 0, 0, 0);
        m_shadowColor = Color::create(0, 0, 0, 0);
    }

private:
    std::shared_ptr<Color> m_backgroundColor;
    std::shared_ptr<Color> m_shadowColor;
};

// The bar at the top of a navigation controller: its appearances for the standard state, the
// scroll-edge state (none: the standard one is used) and the compact state.
class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(CoreGraphics::Rect frame = CoreGraphics::Rect::zero())
    {
        return std::shared_ptr<NavigationBar>(new NavigationBar(frame));
    }

    // Never null.
    const std::shared_ptr<NavigationBarAppearance>& standardAppearance() const noexcept { return m_standard; }
    void setStandardAppearance(std::shared_ptr<NavigationBarAppearance> appearance)
    {
        m_standard = appearance ? std::move(appearance) : NavigationBarAppearance::create();
    }
    const std::shared_ptr<NavigationBarAppearance>& scrollEdgeAppearance() const noexcept
    {
        return m_scrollEdge;
    }
    void setScrollEdgeAppearance(std::shared_ptr<NavigationBarAppearance> appearance)
    {
        m_scrollEdge = std::move(appearance);
    }
    const std::shared_ptr<NavigationBarAppearance>& compactAppearance() const noexcept { return m_compact; }
    void setCompactAppearance(std::shared_ptr<NavigationBarAppearance> appearance)
    {
        m_compact = std::move(appearance);
    }
    bool isTranslucent() const noexcept { return m_isTranslucent; }
    void setTranslucent(bool translucent) noexcept { m_isTranslucent = translucent; }

    // The platform's bar height.
    static constexpr CoreGraphics::Float defaultHeight = 44;

protected:
    explicit NavigationBar(CoreGraphics::Rect frame)
        : View(frame)
    { }

private:
    std::shared_ptr<NavigationBarAppearance> m_standard = NavigationBarAppearance::create();
    std::shared_ptr<NavigationBarAppearance> m_scrollEdge;
    std::shared_ptr<NavigationBarAppearance> m_compact;
    bool m_isTranslucent = true;
};

// A stack of controllers, the top one's view shown under a navigation bar. Pushing and popping change
// the stack at once (the appearance hooks run as the views change); the controllers are its children.
//
// Archivable as "UINavigationController" (in the archive class registry): it keeps whether its bar is
// hidden ("UINavigationBarHidden"). The stack is not archived, since controllers are not archivable
// here; one made from an archive starts empty. A subclass archived under its own name overrides
// archiveClass and classForCoder and registers itself.
class NavigationController : public ViewController, public Foundation::Coding {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
    NavigationController() = default;

    static const Foundation::ArchiveClass& archiveClass();
    const Foundation::ArchiveClass& classForCoder() const override { return archiveClass(); }
    void encodeWithCoder(Foundation::KeyedArchiver& coder) const override;
    static std::shared_ptr<NavigationController> initWithCoder(Foundation::KeyedUnarchiver& coder);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const noexcept { return m_stack; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const
    {
        return m_stack.empty() ? nullptr : m_stack.back();
    }
    // What it presents on top, else the top controller.
    std::shared_ptr<ViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The popped controller; none at the root.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The popped ones, bottom to top.
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);

    // The bar (made with the controller, so it exists before the view is loaded).
    const std::shared_ptr<NavigationBar>& navigationBar() const noexcept { return m_navigationBar; }
    bool isNavigationBarHidden() const noexcept { return m_navigationBar->isHidden(); }
    void setNavigationBarHidden(bool hidden, bool animated);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

protected:
    // Reads the platform's keys; a subclass's constructor reads its own after it.
    explicit NavigationController(Foundation::KeyedUnarchiver& coder);

private:
    void show(const std::shared_ptr<ViewController>& incoming,
        const std::shared_ptr<ViewController>& outgoing, bool animated);
    void layoutContent();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_navigationBar = NavigationBar::create();
};

} // namespace UIKit
