#pragma once

// Element access, insertion and removal on arrays, ordered sets and sets that check their arguments and
// answer nothing or false instead of raising. Arrays are the standard sequence containers (vector,
// deque); "absent" objects are empty pointers or optionals (Detail::Nullable). Every index operation
// takes signed and unsigned indexes: an unsigned index reads as the signed one of the same bits, so an
// index that does not fit the signed range is out of range. A receiver answering false is unchanged.

#include "Platform/Foundation/Runtime/OrderedSet.h"
#include "QVFrameworkCoreLogic/Extensions/ExtensionSupport.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <type_traits>

namespace QVFrameworkCoreLogic {

namespace Detail {
template<class C>
concept MutableArray = std::ranges::random_access_range<C> && requires(C& array, typename C::value_type value)
{
    array.insert(array.begin(), value);
    array.erase(array.begin());
    array.push_back(value);
};

template<class S>
concept MutableSet = requires(S& set, typename S::key_type key)
{
    set.insert(key);
    set.erase(key);
    {
        set.contains(key)
        } -> std::convertible_to<bool>;
};

template<class C> bool inRange(const C& collection, std::int64_t index)
{
    return index >= 0
        && static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(std::ranges::size(collection));
}
} // namespace Detail

// Arrays.

// qvObjectAtIndex: the element at the index when 0 <= index < count, else nothing.
template<std::ranges::random_access_range C, std::integral I>
requires std::ranges::sized_range<C> Detail::Absentable<std::ranges::range_value_t<C>> qvObject(
    const C& array, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (!Detail::inRange(array, signedIndex))
        return {};
        // GCC 12 warns about the element read for constant out-of-range indexes that the check above has
        // already turned away.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return std::ranges::begin(array)[static_cast<std::ranges::range_difference_t<C>>(signedIndex)];
#pragma GCC diagnostic pop
}

// qvInsertObject:atIndex: false for an absent object or a negative index; an index beyond the count
// appends; otherwise inserts at the index.
template<Detail::MutableArray C, std::integral I>
bool qvInsert(C& array, const typename C::value_type& object, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (Detail::isAbsent(object) || signedIndex < 0)
        return false;
    if (static_cast<std::uint64_t>(signedIndex) >= array.size())
        array.push_back(object);
    else
        array.insert(array.begin() + static_cast<typename C::difference_type>(signedIndex), object);
    return true;
}

// qvRemoveObjectAtIndex: removes the element when the index is in range.
template<Detail::MutableArray C, std::integral I> bool qvRemoveObject(C& array, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (!Detail::inRange(array, signedIndex))
        return false;
    array.erase(array.begin() + static_cast<typename C::difference_type>(signedIndex));
    return true;
}

// qvAddObject: appends a present object.
template<Detail::MutableArray C> bool qvAdd(C& array, const typename C::value_type& object)
{
    if (Detail::isAbsent(object))
        return false;
    array.push_back(object);
    return true;
}

// qvInsertObject:beforeObject: inserts at the position of the first element equal to the reference.
template<Detail::MutableArray C>
bool qvInsertBefore(C& array, const typename C::value_type& object, const typename C::value_type& reference)
{
    if (Detail::isAbsent(object) || Detail::isAbsent(reference))
        return false;
    auto found = std::find(array.begin(), array.end(), reference);
    if (found == array.end())
        return false;
    return qvInsert(array, object, static_cast<std::int64_t>(found - array.begin()));
}

// qvInsertObject:afterObject: inserts after the first element equal to the reference (after the last
// element this appends).
template<Detail::MutableArray C>
bool qvInsertAfter(C& array, const typename C::value_type& object, const typename C::value_type& reference)
{
    if (Detail::isAbsent(object) || Detail::isAbsent(reference))
        return false;
    auto found = std::find(array.begin(), array.end(), reference);
    if (found == array.end())
        return false;
    return qvInsert(array, object, static_cast<std::int64_t>(found - array.begin()) + 1);
}

// Ordered sets.

// qvObjectAtIndex: as qvObject.
template<class T, class H, class E, std::integral I>
Detail::Absentable<T> objectAtIndex(const Foundation::OrderedSet<T, H, E>& set, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (signedIndex < 0 || static_cast<std::uint64_t>(signedIndex) >= set.count())
        return {};
    return set.objectAtIndex(static_cast<std::size_t>(signedIndex));
}

// qvAddObject: true for any present object, also when the set already held it (and stays unchanged).
template<class T, class H, class E>
bool addObject(Foundation::OrderedSet<T, H, E>& set, const std::type_identity_t<T>& object)
{
    if (Detail::isAbsent(object))
        return false;
    set.addObject(object);
    return true;
}

// qvInsertObject:atIndex: as the array's qvInsert; an object the set already holds leaves it unchanged.
template<class T, class H, class E, std::integral I>
bool insertObject(Foundation::OrderedSet<T, H, E>& set, const std::type_identity_t<T>& object, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (Detail::isAbsent(object) || signedIndex < 0)
        return false;
    set.insertObject(object, std::min<std::size_t>(static_cast<std::uint64_t>(signedIndex), set.count()));
    return true;
}

// qvInsertObject:beforeObject:
template<class T, class H, class E>
bool insertObjectBefore(Foundation::OrderedSet<T, H, E>& set, const std::type_identity_t<T>& object,
    const std::type_identity_t<T>& reference)
{
    if (Detail::isAbsent(object) || Detail::isAbsent(reference))
        return false;
    auto index = set.indexOfObject(reference);
    if (!index)
        return false;
    return insertObject(set, object, *index);
}

// qvInsertObject:afterObject:
template<class T, class H, class E>
bool insertObjectAfter(Foundation::OrderedSet<T, H, E>& set, const std::type_identity_t<T>& object,
    const std::type_identity_t<T>& reference)
{
    if (Detail::isAbsent(object) || Detail::isAbsent(reference))
        return false;
    auto index = set.indexOfObject(reference);
    if (!index)
        return false;
    return insertObject(set, object, *index + 1);
}

// qvRemoveObjectAtIndex: removes the element when the index is in range.
template<class T, class H, class E, std::integral I>
bool removeObject(Foundation::OrderedSet<T, H, E>& set, I index)
{
    std::int64_t signedIndex = Detail::signedIndex(index);
    if (signedIndex < 0 || static_cast<std::uint64_t>(signedIndex) >= set.count())
        return false;
    set.removeObjectAtIndex(static_cast<std::size_t>(signedIndex));
    return true;
}

// Sets (std::set, std::unordered_set).

// qvAddObject: true for any present object.
template<Detail::MutableSet S> bool addObject(S& set, const typename S::key_type& object)
{
    if (Detail::isAbsent(object))
        return false;
    set.insert(object);
    return true;
}

// qvRemoveObject: removes a present member.
template<Detail::MutableSet S> bool removeObject(S& set, const typename S::key_type& object)
{
    if (Detail::isAbsent(object) || !set.contains(object))
        return false;
    set.erase(object);
    return true;
}

} // namespace QVFrameworkCoreLogic
