/*
 * Builds a self-signed server certificate and its key in memory with OpenSSL and keeps both as PEM
 * text. The constructor does the work in order: make the key, fill in the certificate, sign it,
 * then print both through memory BIOs. A checked step that fails throws std::runtime_error with
 * the step's name, so no half-made object reaches a test. Afterwards the two strings stay as they
 * are, and writeCertificate copies one of them out.
 */
#include "Platform/Testing/TestCertificate.h"

#include "Platform/Swift/CHandlesOpenSSL.h"

#include <fstream>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace Testing {

namespace {

using Key = Swift::EVPKeyHandle;
using Certificate = Swift::X509Handle;
using Extension = Swift::X509ExtensionHandle;
using Bio = Swift::BIOHandle;

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("making the test certificate failed: ") + what);
}

std::string text(BIO* bio)
{
    // BIO_get_mem_data points into the BIO's own buffer, which has no terminating zero, so the
    // text is copied by length while the BIO still exists.
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

void addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    check(extension.get() != nullptr, "extension");
    check(X509_add_ext(certificate, extension.get(), -1) == 1, "add extension");
}

} // namespace

TestCertificate::TestCertificate()
{
    Key key(EVP_EC_gen("P-256"));
    check(key.get() != nullptr, "key");
    Certificate certificate(X509_new());
    // X.509 counts versions from zero: 2 means version 3, the one that may carry extensions.
    check(certificate && X509_set_version(certificate.get(), 2) == 1, "version");
    unsigned char serial[8];
    check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit keeps the number below 2^63, so it fits in eight bytes as a positive
    // DER integer.
    serial[0] &= 0x7f;
    std::uint64_t number = 0;
    // The first byte becomes the highest: 0x01 then 0x02 gives 0x0102.
    for (auto byte : serial)
        number = number << 8 | byte;
    check(ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate.get()), number) == 1, "serial");
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86400);
    check(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(certificate.get());
    check(X509_NAME_add_entry_by_txt(
              name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0)
            == 1,
        "name");
    // An issuer equal to the subject lets a verifier treat the certificate as its own root.
    check(X509_set_issuer_name(certificate.get(), name) == 1, "issuer");
    addExtension(certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's size, hence the test for more than 0 instead of for 1.
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    Bio certificateText(BIO_new(BIO_s_mem()));
    Bio keyText(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(certificateText.get(), certificate.get()) == 1, "certificate PEM");
    // With no cipher given, the key is written unencrypted and can be loaded without a passphrase.
    check(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key PEM");
    m_certificate = text(certificateText.get());
    m_privateKey = text(keyText.get());
}

void TestCertificate::writeCertificate(const std::filesystem::path& path) const
{
    std::ofstream(path, std::ios::binary) << m_certificate;
}

} // namespace Testing
