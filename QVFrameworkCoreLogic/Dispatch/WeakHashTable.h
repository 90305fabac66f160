#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace QVFrameworkCoreLogic {

// A lock-guarded list of weakly held objects: the container of observer and delegate lists. The
// table never keeps an object alive; an object that goes away drops out at the next compacting
// operation. Objects are compared by identity. Iteration and allObjects work on a snapshot of the
// live objects taken under the lock, so the objects may be called freely while walking it, and the
// table may be changed (or its objects released) meanwhile.
template<class T> class WeakHashTable {
public:
    class Iterator;

    WeakHashTable() = default;
    WeakHashTable(const WeakHashTable&) = delete;
    WeakHashTable& operator=(const WeakHashTable&) = delete;

    // Appends the object unless it is already listed.
    void add(const std::shared_ptr<T>& object)
    {
        if (!object)
            return;
        std::lock_guard guard(m_lock);
        trimNilValues();
        if (findLocked(object.get()) == m_items.end())
            m_items.push_back(WeakWrapper { object, object.get() });
    }

    // Removes the entry holding this object; nothing when it is not listed.
    void remove(const std::shared_ptr<T>& object) { remove(object.get()); }
    void remove(const T* object)
    {
        std::lock_guard guard(m_lock);
        trimNilValues();
        if (auto found = findLocked(object); found != m_items.end())
            m_items.erase(found);
    }

    void removeAll()
    {
        std::lock_guard guard(m_lock);
        std::vector<WeakWrapper>().swap(m_items);
    }

    bool contains(const std::shared_ptr<T>& object) const { return contains(object.get()); }
    bool contains(const T* object) const
    {
        std::lock_guard guard(m_lock);
        trimNilValues();
        return findLocked(object) != m_items.end();
    }

    // The number of live entries.
    std::size_t count() const
    {
        std::lock_guard guard(m_lock);
        trimNilValues();
        return m_items.size();
    }

    // The live objects in table order (the table itself is not compacted).
    std::vector<std::shared_ptr<T>> allObjects() const
    {
        std::lock_guard guard(m_lock);
        return snapshotLocked();
    }

    // Compacts the table, then walks a snapshot of its objects.
    Iterator begin() const
    {
        std::lock_guard guard(m_lock);
        trimNilValues();
        return Iterator(std::make_shared<const std::vector<std::shared_ptr<T>>>(snapshotLocked()));
    }
    std::default_sentinel_t end() const noexcept { return {}; }

    class Iterator {
    public:
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        const std::shared_ptr<T>& operator*() const { return (*m_snapshot)[m_index]; }
        const std::shared_ptr<T>* operator->() const { return &(*m_snapshot)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(std::default_sentinel_t) const noexcept
        {
            return !m_snapshot || m_index >= m_snapshot->size();
        }

    private:
        friend class WeakHashTable;
        explicit Iterator(std::shared_ptr<const std::vector<std::shared_ptr<T>>> snapshot)
            : m_snapshot(std::move(snapshot))
        { }
        std::shared_ptr<const std::vector<std::shared_ptr<T>>> m_snapshot;
        std::size_t m_index = 0;
    };

private:
    // The address is kept beside the weak reference so that identity checks never need a strong
    // reference under the lock (dropping the last one there would run a destructor inside it).
    struct WeakWrapper {
        std::weak_ptr<T> value;
        const T* address;

        bool holds(const T* object) const { return object && address == object && !value.expired(); }
    };

    typename std::vector<WeakWrapper>::const_iterator findLocked(const T* object) const
    {
        return std::find_if(
            m_items.begin(), m_items.end(), [object](const WeakWrapper& w) { return w.holds(object); });
    }

    std::vector<std::shared_ptr<T>> snapshotLocked() const
    {
        std::vector<std::shared_ptr<T>> objects;
        objects.reserve(m_items.size());
        for (const auto& item : m_items) {
            if (auto object = item.value.lock())
                objects.push_back(std::move(object));
        }
        return objects;
    }

    // Drops the entries whose object has gone, keeping the order of the rest.
    void trimNilValues() const
    {
        std::erase_if(m_items, [](const WeakWrapper& w) { return w.value.expired(); });
    }

    mutable std::vector<WeakWrapper> m_items;
    mutable std::mutex m_lock;
};

} // namespace QVFrameworkCoreLogic
