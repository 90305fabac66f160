/*
 * Checks two decisions made around a media download: which scope an IP address belongs to, and
 * whether a file can serve as the list of trusted certificates. The address table is written as
 * text and turned into socket addresses by a helper, with neighbours on both sides of several
 * range edges. The certificate test writes one file for each kind of content and compares the
 * exact problem text, where no text means the file is accepted.
 */
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/Testing/TestCertificate.h"
#include "Vendor/RichMediaNotificationService/MediaAddressScope.h"
#include "Vendor/RichMediaNotificationService/MediaDownloadPolicy.h"

#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/stat.h>

using RichMediaNotificationService::MediaAddressScope;
using RichMediaNotificationService::MediaDownloadPolicy;

namespace {

// The three pointers view the same zeroed storage. inet_pton writes only the address bytes, so the
// family has to be set afterwards, according to which of the two parsers accepted the text.
MediaAddressScope scopeOf(const char* text)
{
    sockaddr_storage storage {};
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
    } else {
        // A misspelt address in the table fails here with its text, and does not pass as some
        // other address.
        EXPECT_EQ(inet_pton(AF_INET6, text, &v6->sin6_addr), 1) << text;
        v6->sin6_family = AF_INET6;
    }
    return RichMediaNotificationService::mediaAddressScope(*address);
}

} // namespace

TEST(MediaAddressScope, TellsLoopbackAndLocalAddressesFromGlobalOnes)
{
    struct Case {
        const char* address;
        MediaAddressScope scope;
    };
    using enum MediaAddressScope;
    const Case cases[] = {
        { "127.0.0.1", loopback },
        { "127.255.3.4", loopback },
        { "::1", loopback },
        { "::ffff:127.0.0.1", loopback },
        { "0.0.0.0", local },
        { "10.1.2.3", local },
        { "100.64.0.1", local },
        { "169.254.169.254", local },
        { "172.16.0.1", local },
        { "172.31.255.255", local },
        { "192.168.1.1", local },
        { "::", local },
        { "fe80::1", local },
        { "fd12:3456::1", local },
        { "fc00::1", local },
        { "::ffff:10.0.0.1", local },
        { "::ffff:169.254.1.1", local },
        { "224.0.0.1", local },
        { "239.255.255.250", local },
        { "240.0.0.1", local },
        { "255.255.255.255", local },
        { "198.18.0.1", local },
        { "198.19.255.255", local },
        { "ff02::1", local },
        { "ff0e::1", local },
        { "64:ff9b::7f00:1", local },
        { "64:ff9b::808:808", local },
        { "::ffff:224.0.0.251", local },
        { "198.17.255.255", global },
        { "198.20.0.1", global },
        { "223.255.255.255", global },
        { "8.8.8.8", global },
        { "172.32.0.1", global },
        { "100.128.0.1", global },
        { "192.0.2.1", global },
        { "2001:db8::1", global },
        { "::ffff:93.184.216.34", global },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(scopeOf(c.address), c.scope);
    }
    sockaddr other {};
    // A family that is neither IPv4 nor IPv6 counts as local, so an address the function cannot
    // judge is not taken for a global one.
    other.sa_family = AF_UNIX;
    EXPECT_EQ(RichMediaNotificationService::mediaAddressScope(other), local);
}

TEST(MediaDownloadPolicy, ATrustedCertificatesFileMustHoldACertificateAndLoadWhole)
{
    Testing::TemporaryDirectory folder("orvane-media-policy");
    Testing::TestCertificate certificate;
    certificate.writeCertificate(folder.path() / "trusted.pem");
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the checks read them.
    std::ofstream(folder.path() / "key-then-certificate.pem")
        << certificate.privateKeyPEM() << certificate.certificatePEM();
    // Has a first line but no end, and no certificate before it, so it is reported as holding
    // none. The same kind of cut after a good certificate is reported as an unreadable block.
    std::ofstream(folder.path() / "garbage.pem") << "-----BEGIN CERTIFICATE-----\nnot base64\n";
    std::ofstream(folder.path() / "key.pem") << certificate.privateKeyPEM();
    // The TLS library refuses the whole file for one block it cannot read; another kind of block it
    // passes over.
    std::ofstream(folder.path() / "certificate-then-broken.pem")
        << certificate.certificatePEM()
        << "-----BEGIN CERTIFICATE-----\nAAAAnotreally==\n-----END CERTIFICATE-----\n";
    std::ofstream(folder.path() / "certificate-then-cut.pem")
        << certificate.certificatePEM() << "-----BEGIN CERTIFICATE-----\nMIIB\n";
    std::ofstream(folder.path() / "certificate-then-other.pem")
        << certificate.certificatePEM()
        << "-----BEGIN NOTHING KNOWN-----\nAAAA\n-----END NOTHING KNOWN-----\n";
    // Opening the stream is enough to create a file of zero length.
    std::ofstream empty(folder.path() / "empty.pem");
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so the check has
    // to look at the kind of file before it reads.
    ASSERT_EQ(mkfifo((folder.path() / "fifo.pem").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        { "trusted.pem", std::nullopt },
        { "key-then-certificate.pem", std::nullopt },
        { "certificate-then-other.pem", std::nullopt },
        { "certificate-then-broken.pem",
            "cannot be loaded as trusted certificates (a PEM block in it cannot be read)" },
        { "certificate-then-cut.pem",
            "cannot be loaded as trusted certificates (a PEM block in it cannot be read)" },
        { "garbage.pem", "holds no PEM certificate" },
        { "key.pem", "holds no PEM certificate" },
        { "empty.pem", "holds no PEM certificate" },
        { "fifo.pem", "is a FIFO, not a regular file" },
        { "missing.pem", "cannot be read (it does not exist)" },
        { "", "is a directory, not a regular file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty name leaves the folder's own path, which is how the directory case is made.
        EXPECT_EQ(MediaDownloadPolicy::trustedCertificatesProblem(folder.path() / c.name), c.problem);
    }
}
