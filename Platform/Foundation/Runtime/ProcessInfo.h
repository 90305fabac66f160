#pragma once

#include "Platform/Foundation/Runtime/OperatingSystemVersion.h"

#include <mutex>
#include <optional>
#include <string_view>

namespace Foundation {

// Facts of the running process and its system. Safe to use from any thread.
class ProcessInfo {
public:
    static ProcessInfo& processInfo();

    ProcessInfo(const ProcessInfo&) = delete;
    ProcessInfo& operator=(const ProcessInfo&) = delete;

    // The running system's version: the one set with setOperatingSystemVersion, otherwise the leading
    // "major.minor.patch" numbers of the kernel release that uname reports (missing parts read 0).
    OperatingSystemVersion operatingSystemVersion() const;
    // Lets a host (or a test) state the version the app should see; none goes back to the system's.
    void setOperatingSystemVersion(std::optional<OperatingSystemVersion> version);

    // The leading numbers of a release text: "6.1.0-18-amd64" is 6.1.0, "5.10" is 5.10.0, "" is 0.0.0.
    static OperatingSystemVersion versionFromRelease(std::string_view release);

private:
    ProcessInfo() = default;

    mutable std::mutex m_mutex;
    std::optional<OperatingSystemVersion> m_operatingSystemVersion;
};

} // namespace Foundation
