// Any bytes as the notification extension's Info file, read through its real reader (a file, XML or
// binary property list): each is read into a checked ExtensionInfo or refused with
// ExtensionInfoError, never another exception or a crash.

#include "Platform/Testing/TemporaryDirectory.h"
#include "Sumora_Notification_Service/ExtensionInfo.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

using namespace Sumora_Notification_Service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder for the run, removed when it ends.
    static const Testing::TemporaryDirectory folder("orvane-fuzz-info");
    auto path = folder.path() / "Info.plist";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        auto info = ExtensionInfo::fromFile(path);
        if (info.principalClass.empty() && info.dictionary.empty())
            std::abort(); // a checked file has its principal class
    } catch (const ExtensionInfoError&) { }
    return 0;
}
