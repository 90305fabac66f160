#pragma once

#include <memory>
#include <typeinfo>

namespace SwiftUI {

// A declarative view of any type, with its type erased. Views are values; the copy is shared.
class AnyView {
public:
    template<class V>
    explicit AnyView(V view)
        : m_view(std::make_shared<const V>(std::move(view)))
        , m_type(&typeid(V))
    { }

    const std::type_info& type() const noexcept { return *m_type; }
    // The wrapped view when it is a V; none otherwise.
    template<class V> const V* as() const noexcept
    {
        return *m_type == typeid(V) ? static_cast<const V*>(m_view.get()) : nullptr;
    }

private:
    std::shared_ptr<const void> m_view;
    const std::type_info* m_type;
};

} // namespace SwiftUI
