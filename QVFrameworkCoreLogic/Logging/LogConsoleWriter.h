#pragma once

#include "QVFrameworkCoreLogic/Logging/LockedDateFormatter.h"
#include "QVFrameworkCoreLogic/Logging/LogWriter.h"

#include <memory>
#include <mutex>
#include <string>

namespace QVFrameworkCoreLogic {

// Prints records to standard output, one line each:
//   [<date> ]<mark>: [<line %04d> <file> (<function>): ]<message>
// The date pattern is the options' dateFormat when the writer is made (later changes of it are not
// seen); the two prefix switches are read from the current options at every line.
class LogConsoleWriter : public LogWriter {
public:
    static std::shared_ptr<LogConsoleWriter> create(
        std::shared_ptr<LogDefinitions::FormatOptions> formatOptions);

    std::shared_ptr<LogDefinitions::FormatOptions> formatOptions() const override;
    void setFormatOptions(std::shared_ptr<LogDefinitions::FormatOptions> formatOptions) override;
    void log(const LogDefinitions::LogData& data) override;

    // The line `log` prints, without its newline.
    std::string line(const LogDefinitions::LogData& data) const;

protected:
    explicit LogConsoleWriter(std::shared_ptr<LogDefinitions::FormatOptions> formatOptions);

private:
    mutable std::mutex m_formatOptionsLock;
    std::shared_ptr<LogDefinitions::FormatOptions> m_formatOptions;
    LockedDateFormatter m_dateFormatter;
};

} // namespace QVFrameworkCoreLogic
