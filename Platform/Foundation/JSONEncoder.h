#pragma once

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Encoder.h"

namespace Foundation {

// Encodes values as compact JSON documents (UTF-8). A single value is a document of its own.
class JSONEncoder {
public:
    // Throws EncodingError.
    template<class T> Data encode(const T& value) const
    {
        Encoder encoder = root();
        encoder.encode(value);
        return finish(encoder);
    }

private:
    Encoder root() const;
    Data finish(const Encoder& root) const;
};

} // namespace Foundation
