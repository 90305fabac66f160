#pragma once

#include "Platform/Swift/CHandle.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace Swift {

// OpenSSL's objects (see CHandle.h). A BIO is freed with the chain it heads.
using BIOHandle = CHandle<BIO, BIO_free_all>;
using X509Handle = CHandle<X509, X509_free>;
using X509ExtensionHandle = CHandle<X509_EXTENSION, X509_EXTENSION_free>;
using EVPKeyHandle = CHandle<EVP_PKEY, EVP_PKEY_free>;
using CipherContextHandle = CHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using SSLHandle = CHandle<SSL, SSL_free>;
using SSLContextHandle = CHandle<SSL_CTX, SSL_CTX_free>;

} // namespace Swift
