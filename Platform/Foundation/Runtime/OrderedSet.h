#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace Foundation {

// The platform's ordered set: distinct elements in the order they were added or inserted. Elements
// are told apart by Equal and Hash (for shared pointers: identity). Out-of-range positions throw
// std::out_of_range, as the platform raises its range exception.
template<class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>> class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> elements)
    {
        for (const T& element : elements)
            addObject(element);
    }

    std::size_t count() const { return m_elements.size(); }
    bool containsObject(const T& element) const { return m_members.contains(element); }
    const T& objectAtIndex(std::size_t index) const { return m_elements.at(index); }
    // The first position of an element equal to `element`; none when there is no such element.
    std::optional<std::size_t> indexOfObject(const T& element) const
    {
        if (!containsObject(element))
            return std::nullopt;
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            if (Equal {}(m_elements[i], element))
                return i;
        }
        return std::nullopt;
    }
    const std::vector<T>& array() const { return m_elements; }

    // An element already in the set leaves it unchanged.
    void addObject(const T& element)
    {
        if (m_members.insert(element).second)
            m_elements.push_back(element);
    }
    // index may equal count() (append). An element already in the set leaves it unchanged.
    void insertObject(const T& element, std::size_t index)
    {
        if (index > m_elements.size())
            throw std::out_of_range("OrderedSet index beyond its bounds");
        if (m_members.insert(element).second)
            m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), element);
    }
    void removeObjectAtIndex(std::size_t index)
    {
        if (index >= m_elements.size())
            throw std::out_of_range("OrderedSet index beyond its bounds");
        m_members.erase(m_elements[index]);
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void removeObject(const T& element)
    {
        if (auto index = indexOfObject(element))
            removeObjectAtIndex(*index);
    }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

    bool operator==(const OrderedSet& other) const { return m_elements == other.m_elements; }

private:
    std::vector<T> m_elements;
    std::unordered_set<T, Hash, Equal> m_members;
};

} // namespace Foundation
