#pragma once

#include "OrvaneContracts/Storage/KeyedStorageService.h"
#include "Platform/Foundation/Coding/AnyValue.h"
#include "QVFrameworkCoreLogic/Dispatch/Synchronized.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace QVFrameworkCoreLogic {

// Keyed storage in memory; nothing is persisted. Every value keeps its own kind, and typed reads
// convert nothing: a double 2.0 reads as 0 from `integer`, an integer 1 as none from `string`.
//
// Safe from any thread: the dictionary sits behind a Synchronized wrapper on a private queue, reads
// take a snapshot, and each write is one exclusive read-modify-write step, so concurrent writers of
// different keys never lose each other's values.
class DictionaryStorage final : public OrvaneContracts::KeyedStorageService {
public:
    using Content = std::map<std::string, Foundation::AnyValue>;

    static std::shared_ptr<DictionaryStorage> create(Content content = {});

    // A snapshot of the whole dictionary.
    Content content() const { return m_content.wrappedValue(); }
    // Replaces the whole dictionary in one write.
    void setContent(Content content) { m_content.setWrappedValue(std::move(content)); }

    using KeyedStorageService::object;
    using KeyedStorageService::set;
    void set(std::optional<Foundation::AnyValue> value, const std::string& key) override;
    void set(std::int64_t value, const std::string& key) override;
    void set(float value, const std::string& key) override;
    void set(double value, const std::string& key) override;
    void set(bool value, const std::string& key) override;
    void removeObject(const std::string& key) override;
    std::optional<Foundation::AnyValue> object(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    std::int64_t integer(const std::string& key) const override;
    float float_(const std::string& key) const override;
    double double_(const std::string& key) const override;
    bool bool_(const std::string& key) const override;
    // Nothing to write: true.
    bool synchronize() override { return true; }

private:
    explicit DictionaryStorage(Content content);

    mutable Synchronized<Content> m_content;
};

} // namespace QVFrameworkCoreLogic
