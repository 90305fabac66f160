#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace UIKit::Layout {

// One unknown of a layout: an edge or a size of a view or a guide. A handle: copies name the same
// unknown, and a solver tells unknowns apart by that identity, never by name. Cheap to copy.
class Variable {
public:
    // The name is only for descriptions ("label.width"); two variables may share one.
    explicit Variable(std::string name = {});

    const std::string& name() const noexcept { return m_data->name; }

    bool operator==(const Variable& other) const noexcept { return m_data == other.m_data; }
    const void* identity() const noexcept { return m_data.get(); }

private:
    struct Data {
        std::string name;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace UIKit::Layout

template<> struct std::hash<UIKit::Layout::Variable> {
    std::size_t operator()(const UIKit::Layout::Variable& variable) const noexcept
    {
        return std::hash<const void*>()(variable.identity());
    }
};
