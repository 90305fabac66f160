#pragma once

#include <functional>
#include <memory>

namespace SwiftUI {

// A two-way connection to a value another view owns: reading asks the owner, writing tells it.
template<class T> class Binding {
public:
    Binding(std::function<T()> get, std::function<void(T)> set)
        : m_get(std::move(get))
        , m_set(std::move(set))
    { }

    T wrappedValue() const { return m_get(); }
    void setWrappedValue(T value) const { m_set(std::move(value)); }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
};

// A value a host screen owns (the toolkit's State): copies share the one value, and its binding
// reads and writes it.
template<class T> class State {
public:
    explicit State(T initialValue = T())
        : m_value(std::make_shared<T>(std::move(initialValue)))
    { }

    const T& wrappedValue() const noexcept { return *m_value; }
    void setWrappedValue(T value) const { *m_value = std::move(value); }
    Binding<T> projectedValue() const
    {
        return Binding<T>(
            [value = m_value] { return *value; }, [value = m_value](T v) { *value = std::move(v); });
    }

private:
    std::shared_ptr<T> m_value;
};

} // namespace SwiftUI
