// Any bytes through the keyed unarchiver, both ways (an allow-list of the test classes, and the
// registry), and through the property-list reader: each input is refused with Foundation::Error or
// read; a property list that was read must write and read back to the same tree.

#include "Platform/Foundation/Coding/ArchiveClassRegistry.h"
#include "Platform/Foundation/Coding/KeyedUnarchiver.h"
#include "Platform/Foundation/Coding/PropertyListSerialization.h"
#include "tests/Foundation/ArchiveTestClasses.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace Foundation;

namespace {

// Equal trees, with NaN equal to NaN (a real NaN is the one value that does not equal itself) and
// dates equal to the microsecond.
bool sameTree(const PropertyList& a, const PropertyList& b)
{
    if (a.kind() != b.kind())
        return false;
    if (auto* entries = a.dictionary()) {
        const auto& other = *b.dictionary();
        if (entries->size() != other.size())
            return false;
        for (auto left = entries->begin(), right = other.begin(); left != entries->end(); ++left, ++right) {
            if (left->first != right->first || !sameTree(left->second, right->second))
                return false;
        }
        return true;
    }
    if (auto* items = a.array()) {
        const auto& other = *b.array();
        if (items->size() != other.size())
            return false;
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (!sameTree((*items)[i], other[i]))
                return false;
        }
        return true;
    }
    if (a.isReal() && std::isnan(*a.real()))
        return std::isnan(*b.real());
    // libplist keeps dates to the microsecond and truncates when it reads one back.
    if (a.isDate())
        return std::abs(
                   a.date()->timeIntervalSinceReferenceDate() - b.date()->timeIntervalSinceReferenceDate())
            < 2e-6;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ArchiveClassSet allowed = FoundationTesting::testClasses();
    static const bool registered = [] {
        ArchiveClassRegistry::shared().registerClass<FoundationTesting::TestItem>();
        ArchiveClassRegistry::shared().registerClass<FoundationTesting::TestGroup>();
        return true;
    }();
    (void)registered;
    std::span<const std::uint8_t> input(data, size);

    try {
        KeyedUnarchiver::unarchivedObjectOfClass<FoundationTesting::TestGroup>(input, allowed);
    } catch (const Error&) { }
    try {
        KeyedUnarchiver::safeUnarchiveObject(input);
    } catch (const Error&) { }

    PropertyList tree;
    try {
        tree = PropertyListSerialization::propertyList(input);
    } catch (const Error&) {
        return 0;
    }
    PropertyList again = PropertyListSerialization::propertyList(PropertyListSerialization::data(tree));
    if (!sameTree(tree, again))
        std::abort();
    return 0;
}
