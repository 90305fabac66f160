/*
 * Runs blocks once per token by recording the used tokens in one process-wide pair of sets. A
 * token that is valid UTF-8 is looked up by its NFC form in one set, and other tokens by their
 * bytes in the other. The lock is held from the lookup to the end of the block, so a caller that
 * loses the race returns only after that block has finished.
 */
#include "QVFrameworkCoreLogic/Dispatch/QVMacros.h"

#include "Platform/Foundation/Runtime/RuntimeClass.h"

#include <mutex>
#include <unicode/normalizer2.h>
#include <unicode/utf8.h>
#include <unordered_set>

namespace QVFrameworkCoreLogic {

namespace {

const Foundation::RuntimeClassRegistration s_qvMacrosRuntimeClass(
    "QVFrameworkCoreLogic.QVMacros", [] { return QVMacros::create(); });

struct Tokens {
    std::recursive_mutex lock;
    std::unordered_set<std::string> normalized; // valid UTF-8, in NFC
    std::unordered_set<std::string> raw; // tokens that are not valid UTF-8, by their bytes
};

Tokens& tokens()
{
    // Never deleted, so runOnce keeps working while static objects are destroyed at exit.
    static auto* t = new Tokens;
    return *t;
}

bool isValidUTF8(const std::string& text)
{
    auto length = static_cast<int32_t>(text.size());
    // ICU takes 32-bit lengths, so a token too long for one is compared by its bytes.
    if (static_cast<std::size_t>(length) != text.size())
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// The token's NFC form, or none when ICU cannot normalise it.
bool normalize(const std::string& token, std::string& out)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(token.size()));
    nfc->normalizeUTF8(
        0, icu::StringPiece(token.data(), static_cast<int32_t>(token.size())), sink, nullptr, status);
    return U_SUCCESS(status);
}

} // namespace

std::shared_ptr<QVMacros> QVMacros::create()
{
    return std::shared_ptr<QVMacros>(new QVMacros);
}

void QVMacros::runOnce(const std::string& token, Dispatch::Block block)
{
    auto& t = tokens();
    std::lock_guard guard(t.lock);
    std::string key;
    bool inserted = isValidUTF8(token) && normalize(token, key) ? t.normalized.insert(std::move(key)).second
                                                                : t.raw.insert(token).second;
    // The token is already recorded here, so a block that calls runOnce with its own token does
    // not run again.
    if (inserted && block)
        block();
}

} // namespace QVFrameworkCoreLogic
