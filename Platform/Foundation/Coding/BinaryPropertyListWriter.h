#pragma once

#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/PropertyList.h"

namespace Foundation {

// Writes a property-list tree in the platform's binary form ("bplist00"): each object once
// (equal strings, numbers, dates, data and UIDs share one entry, containers never), references
// and offsets in as few bytes as the file needs, strings in ASCII or UTF-16 as the form has them,
// integers of 1, 2 or 4 bytes unsigned and of 8 bytes signed. Linear in the tree. (libplist's
// writer, which reads both forms here, takes a time that grows with the square of the objects.)
//
// Throws a Foundation::Error of code propertyListWriteInvalid for what the readers could not read
// back exactly: a string with a NUL character or that is not UTF-8, a date outside the years
// 1933 to 2068, a UID beyond 32 bits.
Data binaryPropertyListData(const PropertyList& root);

} // namespace Foundation
