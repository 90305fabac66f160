/*
 * Loads a controller's view on first request and maintains the link between them: the controller
 * owns the view, which refers back only weakly.
 */
#include "Platform/UIKit/ViewController.h"

namespace UIKit {

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        if (m_view)
            viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // A view already linked to another controller keeps that link.
    if (m_view && m_view->m_viewController.lock().get() == this)
        m_view->m_viewController.reset();
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = std::static_pointer_cast<ViewController>(weak_from_this().lock());
}

TraitCollection ViewController::traitCollection() const
{
    // Does not trigger loading.
    return m_view ? m_view->traitCollection() : TraitCollection();
}

std::shared_ptr<Responder> ViewController::next() const
{
    return m_view ? m_view->superview() : nullptr;
}

void ViewController::loadView()
{
    setView(View::create());
}

} // namespace UIKit
