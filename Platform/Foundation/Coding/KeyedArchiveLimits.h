#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace Foundation {

// Bounds on an archive read from outside; both ways of unarchiving apply all of them.
struct KeyedArchiveLimits {
    std::size_t maximumInputSize = std::size_t { 16 } * 1024 * 1024;
    // Entries of "$objects", and references followed while decoding (a value referred to many
    // times is read each time).
    std::size_t maximumObjectCount = 200'000;
    // Objects being decoded inside one another.
    std::size_t maximumDepth = 100;

    // The values of the property list under the archive that its reader takes: an archive's
    // entries hold a few keys each, so a bound in step with the object count.
    std::size_t maximumPropertyListValues() const { return maximumObjectCount * 32 + 64; }
};

// What a reader of an archive takes in, counted by the archiver as it writes (KeyedArchiver), so
// that a writer knows whether its readers will take an archive without reading it back.
struct KeyedArchiveCounts {
    // Entries of "$objects", "$null" included.
    std::size_t objects = 0;
    // References a reader follows: every reference to an entry (nil and class references aside), the
    // root's included; a value referred to twice is written, and read, twice.
    std::size_t references = 0;
    // Entries written inside one another at the deepest (the root's is 1).
    std::size_t depth = 0;
    // Values of the property list with its keys, each container counting itself.
    std::size_t propertyListValues = 0;
    std::size_t bytes = 0;
};

// Why an unarchiver with these limits would refuse an archive of these counts, in words ("it makes
// more than 200000 references"); none when it would read it.
std::optional<std::string> refusal(const KeyedArchiveLimits& limits, const KeyedArchiveCounts& counts);

} // namespace Foundation
