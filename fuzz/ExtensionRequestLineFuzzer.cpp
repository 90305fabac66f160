// Any bytes as one line of the notification extension's input: the reader gives a request, an
// expiry, a blank or a refusal, never an escaping exception or a crash; a request it read writes
// its delivered line (one line, no newline in it) without failing.

#include "Sumora_Notification_Service/ExtensionProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

using namespace Sumora_Notification_Service;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    auto input = ExtensionProtocol::parse(line);
    if (auto* request = std::get_if<ExtensionProtocol::Request>(&input)) {
        if (!request->request)
            std::abort();
        auto delivered = ExtensionProtocol::deliveredLine(
            request->request->identifier(), *request->request->content(), request->numberTexts);
        if (delivered.find('\n') != std::string::npos)
            std::abort();
    } else if (auto* malformed = std::get_if<ExtensionProtocol::Malformed>(&input)) {
        if (ExtensionProtocol::errorLine(malformed->message).find('\n') != std::string::npos)
            std::abort();
    }
    return 0;
}
