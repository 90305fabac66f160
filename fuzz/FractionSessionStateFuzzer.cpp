// Any bytes as the fraction host session's saved state, through its real restore: the session
// restores the state or sets the file aside and starts afresh, and then takes keys and shows its
// equation; never an escaping exception or a crash.

#include "CalculatorHost/FractionSession.h"
#include "Platform/Foundation/Text/Locale.h"
#include "Platform/Testing/TemporaryDirectory.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        Foundation::Locale::setCurrent(Foundation::Locale("en_US"));
        return true;
    }();
    (void)ready;
    // One folder for the run, removed when it ends.
    static const Testing::TemporaryDirectory folder("orvane-fuzz-fraction");
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::remove_all(entry.path(), ignored);
    auto file = folder.path() / "fraction.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::ostringstream out;
    std::ostringstream err;
    CalculatorHost::FractionSession session(file, nullptr, out, err);
    session.restore();
    session.perform("1_2/3 + 3/4 =");
    session.show();
    session.save();
    return 0;
}
