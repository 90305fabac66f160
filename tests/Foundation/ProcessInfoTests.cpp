/*
 * Checks how a kernel release text becomes a three-part version, and that ProcessInfo reports the
 * system's own version unless another has been set.
 */
#include "Platform/Foundation/Runtime/ProcessInfo.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/utsname.h>

using Foundation::OperatingSystemVersion;
using Foundation::ProcessInfo;

namespace {

TEST(ProcessInfo, ReadsTheLeadingNumbersOfAReleaseText)
{
    // Missing parts count as zero, and reading stops where a number is expected but none stands:
    // "3..2" gives 3, 0, 0. A number too large for 64 bits is held at INT64_MAX, and the parts
    // after it are still read.
    const std::pair<const char*, OperatingSystemVersion> cases[] = {
        { "6.1.0-18-amd64", { 6, 1, 0 } },
        { "5.10", { 5, 10, 0 } },
        { "16.4.1", { 16, 4, 1 } },
        { "17", { 17, 0, 0 } },
        { "4.19.0.1", { 4, 19, 0 } },
        { "3..2", { 3, 0, 0 } },
        { "v6.1", { 0, 0, 0 } },
        { "", { 0, 0, 0 } },
        { "99999999999999999999.1.2", { INT64_MAX, 1, 2 } },
    };
    for (const auto& [release, version] : cases) {
        SCOPED_TRACE(release);
        EXPECT_EQ(ProcessInfo::versionFromRelease(release), version);
    }
}

TEST(ProcessInfo, TheSystemsVersionUnlessOneIsSet)
{
    auto& info = ProcessInfo::processInfo();
    struct utsname system { };
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(info.operatingSystemVersion(), ProcessInfo::versionFromRelease(system.release));
    info.setOperatingSystemVersion({ { 16, 4, 1 } });
    EXPECT_EQ(info.operatingSystemVersion(), (OperatingSystemVersion { 16, 4, 1 }));
    // Clearing the override also keeps it from leaking into later tests, since info refers to a
    // shared object.
    info.setOperatingSystemVersion(std::nullopt);
    EXPECT_EQ(info.operatingSystemVersion(), ProcessInfo::versionFromRelease(system.release));
}

} // namespace
