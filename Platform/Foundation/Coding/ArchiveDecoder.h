#pragma once

#include "Platform/Foundation/Coding/Coding.h"

#include <functional>
#include <memory>

namespace Foundation {

// Builds one object from the unarchiver, which is positioned on the object's keys. Null means the
// archive gives no object there (it decodes as nil).
using ArchiveDecoder = std::function<std::shared_ptr<Coding>(KeyedUnarchiver&)>;

template<ArchivableClass T> ArchiveDecoder archiveDecoder()
{
    return [](KeyedUnarchiver& coder) -> std::shared_ptr<Coding> {
        if constexpr (DecodableByInitWithCoder<T>)
            return T::initWithCoder(coder);
        else
            return std::make_shared<T>(coder);
    };
}

} // namespace Foundation
