#pragma once

#include "OrvaneContracts/RemoteConfig/RemoteConfigServiceCore.h"
#include "Platform/Foundation/Coding/Data.h"
#include "Platform/Foundation/Coding/JSONDecoder.h"
#include "Platform/Foundation/Runtime/Number.h"

#include <any>
#include <optional>
#include <string>

namespace OrvaneContracts {

// Reads remote values by key.
class RemoteConfigService : public virtual RemoteConfigServiceCore {
public:
    ~RemoteConfigService() override = default;

    virtual bool hasValue(const std::string& key) = 0;
    virtual std::optional<std::string> string(const std::string& key) = 0;
    virtual std::optional<Foundation::Number> number(const std::string& key) = 0;
    // Never absent: empty when there is nothing.
    virtual Foundation::Data data(const std::string& key) = 0;
    virtual bool bool_(const std::string& key) = 0;
    // The parsed JSON value.
    virtual std::optional<std::any> json(const std::string& key) = 0;

    // Decodes a T from data(key) with a JSON decoder set to the two strategies; the decoder's error
    // (Foundation::DecodingError) propagates unchanged, also for empty bytes.
    template<class T>
    T decodedJson(const std::string& key, Foundation::JSONDecoder::DateDecodingStrategy dateDecodingStrategy,
        Foundation::JSONDecoder::KeyDecodingStrategy keyDecodingStrategy)
    {
        Foundation::JSONDecoder decoder;
        decoder.dateDecodingStrategy = std::move(dateDecodingStrategy);
        decoder.keyDecodingStrategy = std::move(keyDecodingStrategy);
        return decoder.decode<T>(data(key));
    }

protected:
    RemoteConfigService() = default;
};

} // namespace OrvaneContracts
