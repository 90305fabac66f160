#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"

#include "Platform/Foundation/Files/StoredFile.h"
#include "Platform/Swift/CHandlesOpenSSL.h"

#include <algorithm>
#include <openssl/pem.h>

namespace RichMediaNotificationService {

namespace {

constexpr std::uintmax_t kMaximumCertificatesFileSize = std::uintmax_t { 4 } * 1024 * 1024;

// Whether the bytes hold at least one PEM certificate that parses.
bool holdsCertificate(const Foundation::Data& bytes)
{
    Swift::BIOHandle bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    if (!bio)
        return false;
    Swift::X509Handle certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    return certificate.get() != nullptr;
}

} // namespace

std::chrono::milliseconds MediaDownloadPolicy::transferLimit() const
{
    auto budget = std::chrono::duration_cast<std::chrono::milliseconds>(timeBudget);
    auto reserve = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), budget / 10);
    return std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), budget - reserve);
}

std::chrono::milliseconds MediaDownloadPolicy::connectLimit() const
{
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(10), transferLimit());
}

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
    return std::nullopt;
}

} // namespace RichMediaNotificationService
