/*
 * Keeps the sizes of plain texts in a least-recently-used cache, one per thread, so no locking is
 * needed. A request first has its width normalised; keys unfit for caching are measured directly,
 * and the others are looked up and laid out on a miss. A list holds the entries in order of use,
 * and a hash map points into it.
 */
#include "Platform/UIKit/Text/TextMeasurementCache.h"

#include "Platform/UIKit/Text/AttributedString.h"
#include "Platform/UIKit/Text/TextLayout.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace UIKit::TextMeasurementCache {

namespace {

std::size_t mixed(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashOf(double value)
{
    // Adding 0 makes -0 the +0 it equals.
    return std::hash<std::uint64_t>()(std::bit_cast<std::uint64_t>(value + 0.0));
}

// Keys that compare equal must hash alike, or the map would miss an entry it holds.
struct KeyHash {
    std::size_t operator()(const Key& key) const
    {
        std::size_t hash = std::hash<std::string_view>()(key.text);
        hash = mixed(hash, hashOf(key.pointSize));
        hash = mixed(hash, hashOf(key.weight.rawValue()));
        hash = mixed(hash, static_cast<std::size_t>(key.alignment));
        hash = mixed(hash, static_cast<std::size_t>(key.lineBreakMode));
        hash = mixed(hash, key.wrapsAlways ? 1 : 0);
        hash = mixed(hash, static_cast<std::size_t>(key.maximumNumberOfLines));
        return mixed(hash, key.width ? hashOf(*key.width) : 0);
    }
};

CoreGraphics::Size measured(const Key& key)
{
    auto style = MutableParagraphStyle::create();
    style->setAlignment(key.alignment);
    AttributedString text(key.text,
        { { AttributedStringKey::font(), Font::systemFont(key.pointSize, key.weight) },
            { AttributedStringKey::paragraphStyle(), std::shared_ptr<ParagraphStyle>(style) } });
    TextLayout layout(text,
        { .width = key.width,
            .lineBreakMode = key.lineBreakMode,
            .wrapsAlways = key.wrapsAlways,
            .maximumNumberOfLines = key.maximumNumberOfLines });
    return layout.size();
}

// The most recently used size first; the map finds a key's place in the list.
class Cache {
public:
    CoreGraphics::Size size(const Key& key)
    {
        if (auto found = m_places.find(key); found != m_places.end()) {
            // Splicing relinks the node without moving it, so the iterator in the map stays valid.
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            return found->second->second;
        }
        // Measured before anything is evicted, so an exception here leaves the cache as it was.
        CoreGraphics::Size size = measured(key);
        if (m_entries.size() >= capacity) {
            // The map goes first: its lookup reads the key inside the list entry that pop_back
            // destroys.
            m_places.erase(m_entries.back().first);
            m_entries.pop_back();
        }
        m_entries.emplace_front(key, size);
        m_places.emplace(m_entries.front().first, m_entries.begin());
        return size;
    }
    std::size_t count() const { return m_entries.size(); }
    void clear()
    {
        m_places.clear();
        m_entries.clear();
    }

private:
    using Entries = std::list<std::pair<Key, CoreGraphics::Size>>;
    Entries m_entries;
    std::unordered_map<Key, Entries::iterator, KeyHash> m_places;
};

Cache& threadCache()
{
    thread_local Cache cache;
    return cache;
}

} // namespace

CoreGraphics::Size size(const Key& key)
{
    // Widths that bound nothing are one key, as they are one layout.
    std::optional<double> width = key.width ? TextSystem::boundedLength(*key.width) : std::nullopt;
    if (key.text.empty())
        return {};
    // A NaN is unequal even to itself, so a key with one could be neither found again nor erased
    // on eviction. Very long texts stay out to bound the memory held.
    if (key.text.size() > longestCachedText || !std::isfinite(key.pointSize)
        || !std::isfinite(key.weight.rawValue())) {
        Key uncached = key;
        uncached.width = width;
        return measured(uncached);
    }
    // Skips copying the key and its text when the width is already normal: 320 passes as it is,
    // while 0 becomes none and needs the copy.
    if (width == key.width)
        return threadCache().size(key);
    Key bounded = key;
    bounded.width = width;
    return threadCache().size(bounded);
}

std::size_t count()
{
    return threadCache().count();
}

// Empties the calling thread's cache; those of other threads keep their entries.
void clear()
{
    threadCache().clear();
}

} // namespace UIKit::TextMeasurementCache
