/*
 * Works out the time limits of a media download from its budget, and checks in advance whether a
 * certificates file can be used. The file check goes from cheap to strict: reading within a size
 * limit, then finding one certificate, then reading every PEM block. The first step that fails
 * gives the answer.
 */
#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"

#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Swift/CHandlesOpenSSL.h"

#include <algorithm>
#include <openssl/err.h>
#include <openssl/pem.h>

namespace RichMediaNotificationService {

namespace {

// The cap also keeps the size within the int that memoryBIO casts to; the "4 MiB" in the message
// below has to change with it.
constexpr std::uintmax_t kMaximumCertificatesFileSize = std::uintmax_t { 4 } * 1024 * 1024;

// Frees the entries as well as the stack, in the one-argument form used as the handle's template
// argument.
void freeInfos(STACK_OF(X509_INFO) * infos)
{
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
}
using X509InfosHandle = Swift::CHandle<STACK_OF(X509_INFO), freeInfos>;

// The BIO reads the bytes in place without copying, so they must outlive it.
Swift::BIOHandle memoryBIO(const Foundation::Data& bytes)
{
    return Swift::BIOHandle(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

// Whether the bytes hold at least one PEM certificate that parses, whatever else they hold.
bool holdsCertificate(const Foundation::Data& bytes)
{
    // Reading ends at the first certificate block, so damage after it goes unnoticed here and is
    // left to loadsAsTrustedCertificates.
    auto bio = memoryBIO(bytes);
    Swift::X509Handle certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    return certificate.get() != nullptr;
}

// Whether the download's TLS library takes the whole file as trusted certificates: it reads every
// PEM block the way this does (X509_STORE_load_file), and one block it cannot read refuses the file.
bool loadsAsTrustedCertificates(const Foundation::Data& bytes)
{
    auto bio = memoryBIO(bytes);
    X509InfosHandle infos(bio ? PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // OpenSSL's error queue belongs to the thread, so errors left by this parsing could be taken
    // for those of a later call.
    ERR_clear_error();
    if (!infos)
        return false;
    // An entry may hold only a key or a revocation list, so one with a certificate is looked for.
    for (int i = 0; i < sk_X509_INFO_num(infos.get()); ++i) {
        if (sk_X509_INFO_value(infos.get(), i)->x509)
            return true;
    }
    return false;
}

} // namespace

// A budget of 30 s keeps back 1 s and gives 29 s; one of 5 s keeps back 500 ms and gives 4.5 s.
// The result is at least 1 ms, even for a budget of zero.
std::chrono::milliseconds MediaDownloadPolicy::transferLimit() const
{
    auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(timeBudget);
    auto reserve = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), budget / 10);
    return std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), budget - reserve);
}

std::chrono::milliseconds MediaDownloadPolicy::connectLimit() const
{
    // With 30 s this is 10 s; with 5 s the transfer limit of 4.5 s is the smaller.
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(10), transferLimit());
}

// Each answer is a phrase without a subject, which the caller has to supply.
std::optional<std::string> MediaDownloadPolicy::trustedCertificatesProblem(const std::filesystem::path& path)
{
    auto reading = Foundation::StoredFile::read(path, kMaximumCertificatesFileSize);
    using Outcome = Foundation::StoredFile::Reading::Outcome;
    switch (reading.outcome) {
    case Outcome::contents:
        break;
    case Outcome::missing:
        return "cannot be read (it does not exist)";
    case Outcome::tooLarge:
        return "is larger than 4 MiB";
    case Outcome::notAFile:
        return reading.problem + ", not a regular file";
    case Outcome::inaccessible:
        return "cannot be read (" + reading.problem + ")";
    }
    if (!holdsCertificate(reading.bytes))
        return "holds no PEM certificate";
    if (!loadsAsTrustedCertificates(reading.bytes))
        return "cannot be loaded as trusted certificates (a PEM block in it cannot be read)";
    return std::nullopt;
}

} // namespace RichMediaNotificationService
