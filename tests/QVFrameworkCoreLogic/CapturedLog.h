#pragma once

// The unified log of the core-logic tests: what the module's own failure reports (CoreLogicLog) and
// the platform layers under it wrote while a test ran.

#include "Platform/OSLog/Configuration.h"
#include "Platform/OSLog/Sink.h"
#include "Platform/Testing/RecordingLogSink.h"
#include "QVFrameworkCoreLogic/Cache/CacheLog.h"
#include "QVFrameworkCoreLogic/Logging/CoreLogicLog.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CoreLogicTesting {

// The unified log's entries while the object lives (at the default level at least); the sink and
// the level in use before come back when it goes.
class CapturedLog {
public:
    CapturedLog()
        : m_sink(std::make_shared<Testing::RecordingLogSink>())
        , m_previousSink(OSLog::Sink::replace(m_sink))
        , m_previousLevel(OSLog::Configuration::level())
    {
        if (m_previousLevel == OSLog::Configuration::Level::off)
            OSLog::Configuration::setLevel(OSLog::Configuration::Level::default_);
    }
    ~CapturedLog()
    {
        OSLog::Configuration::setLevel(m_previousLevel);
        OSLog::Sink::replace(m_previousSink);
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The texts of the errors of one subsystem and category, in order.
    std::vector<std::string> errors(std::string_view subsystem, std::string_view category) const
    {
        std::vector<std::string> texts;
        for (const auto& entry : m_sink->entries()) {
            if (entry.subsystem == subsystem && entry.category == category
                && entry.type == OSLog::LogType::error)
                texts.push_back(entry.message);
        }
        return texts;
    }
    // The module's own errors of one category ("Keychain").
    std::vector<std::string> moduleErrors(std::string_view category) const
    {
        return errors(QVFrameworkCoreLogic::CoreLogicLog::subsystem, category);
    }
    // The texts of the cache's errors.
    std::vector<std::string> cacheErrors() const
    {
        return moduleErrors(QVFrameworkCoreLogic::CacheLog::category);
    }
    // How many of the cache's errors hold every one of the texts.
    std::size_t cacheErrorsWith(std::initializer_list<std::string_view> parts) const
    {
        auto errors = cacheErrors();
        return static_cast<std::size_t>(
            std::count_if(errors.begin(), errors.end(), [&](const std::string& text) {
                return std::all_of(parts.begin(), parts.end(),
                    [&](std::string_view part) { return text.find(part) != std::string::npos; });
            }));
    }

private:
    std::shared_ptr<Testing::RecordingLogSink> m_sink;
    std::shared_ptr<OSLog::Sink> m_previousSink;
    OSLog::Configuration::Level m_previousLevel;
};

} // namespace CoreLogicTesting
