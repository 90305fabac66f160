#pragma once

#include <filesystem>
#include <string>

namespace Testing {

// A self-signed certificate made at run time (P-256 key, valid from an hour ago for a day) for
// "localhost" and 127.0.0.1, with its key: what a loopback HTTPS server presents and what a client
// that should trust it is given as its only trusted certificate.
class TestCertificate {
public:
    TestCertificate();

    const std::string& certificatePEM() const noexcept { return m_certificate; }
    const std::string& privateKeyPEM() const noexcept { return m_privateKey; }
    // Writes the certificate (only) to a PEM file.
    void writeCertificate(const std::filesystem::path& path) const;

private:
    std::string m_certificate;
    std::string m_privateKey;
};

} // namespace Testing
