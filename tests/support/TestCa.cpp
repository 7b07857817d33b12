/*
 * Makes a self-signed certificate authority and server certificates with OpenSSL, as PEM text. The
 * constructor creates the CA's key and certificate, Issue signs a new leaf with them, and
 * WriteCaFile saves the certificate for clients to trust. Both kinds start in NewCert, then get
 * issuer and extensions, and are signed last, because the signature covers all that went before. A
 * failed OpenSSL call becomes a runtime_error through Check.
 */
#include "support/TestCa.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <fstream>
#include <stdexcept>

namespace wr::testing {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("TestCa: ") + what + " failed");
}

std::shared_ptr<EVP_PKEY> NewKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  Check(key != nullptr, "EVP_EC_gen");
  // The deleter is stored here, so the header needs only a forward declaration of the key type.
  return {key, EVP_PKEY_free};
}

// `value` is in OpenSSL's configuration syntax. The context names both certificates because key
// identifiers are derived from them: "hash" needs the public key of `cert` set beforehand, and
// "keyid:always" copies the subject key identifier of `issuer`, which must have one. For a
// self-signed certificate both are the same.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "X509V3_EXT_conf_nid");
  const int added = X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so the extension is freed here in either case, before Check can
  // throw.
  X509_EXTENSION_free(ext);
  Check(added == 1, "X509_add_ext");
}

// A certificate with a random serial, the subject CN, the validity window and the public key;
// extensions and signature are added by the caller.
std::shared_ptr<X509> NewCert(const std::string& commonName, long notBefore, long notAfter, EVP_PKEY* publicKey) {
  std::shared_ptr<X509> cert(X509_new(), X509_free);
  Check(cert != nullptr, "X509_new");
  X509* x = cert.get();
  Check(X509_set_version(x, X509_VERSION_3) == 1, "X509_set_version");

  // Issuer and serial together identify a certificate, so those from one CA need different
  // serials; 16 random bytes make a clash negligible.
  unsigned char serial[16];
  Check(RAND_bytes(serial, sizeof serial) == 1, "RAND_bytes");
  serial[0] &= 0x7f;  // positive
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(bn != nullptr, "BN_bin2bn");
  // The result is kept until `bn` is freed, so a failed conversion does not leak it.
  const bool serialSet = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x)) != nullptr;
  BN_free(bn);
  Check(serialSet, "BN_to_ASN1_INTEGER");

  // The offsets count seconds from now: -60 is a minute ago, 3600 an hour ahead.
  Check(X509_gmtime_adj(X509_getm_notBefore(x), notBefore) != nullptr, "notBefore");
  Check(X509_gmtime_adj(X509_getm_notAfter(x), notAfter) != nullptr, "notAfter");

  X509_NAME* name = X509_get_subject_name(x);
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
        "subject CN");
  Check(X509_set_pubkey(x, publicKey) == 1, "X509_set_pubkey");
  return cert;
}

std::string CertToPem(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  Check(bio && PEM_write_bio_X509(bio.get(), cert) == 1, "PEM_write_bio_X509");
  char* data = nullptr;
  // The BIO owns the bytes that `data` points to, so they are copied out before it is freed on
  // return.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string KeyToPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  // With no cipher given, the key is written unencrypted and loads without a passphrase.
  Check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "PEM_write_bio_PrivateKey");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

bool IsIpAddress(const std::string& host) {
  // Sixteen bytes fit an IPv6 address, the longer of the two; only the success of parsing matters.
  unsigned char buffer[16];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

TestCa::TestCa(std::string commonName) : key_(NewKey()) {
  constexpr long kDay = 24L * 3600L;
  // The window opens two days back, so a leaf that began two hours ago still lies within the CA's
  // own validity.
  cert_ = NewCert(commonName, -2 * kDay, 3650 * kDay, key_.get());
  X509* x = cert_.get();
  Check(X509_set_issuer_name(x, X509_get_subject_name(x)) == 1, "X509_set_issuer_name");
  AddExtension(x, x, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(x, x, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Issue depends on this: a leaf's authority key identifier is copied from it.
  AddExtension(x, x, NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's size, so success is any positive number, not 1.
  Check(X509_sign(x, key_.get(), EVP_sha256()) > 0, "X509_sign (CA)");
  certPem_ = CertToPem(x);
}

KeyPair TestCa::Issue(const std::string& host, long notBeforeOffset, long notAfterOffset) const {
  std::shared_ptr<EVP_PKEY> leafKey = NewKey();
  std::shared_ptr<X509> leaf = NewCert(host, notBeforeOffset, notAfterOffset, leafKey.get());
  X509* x = leaf.get();
  // Verifiers find the issuer by this name, so it must equal the CA's subject.
  Check(X509_set_issuer_name(x, X509_get_subject_name(cert_.get())) == 1, "X509_set_issuer_name");

  std::string altNames;
  if (IsIpAddress(host)) {
    altNames = "IP:" + host;
  } else {
    altNames = "DNS:" + host;
    if (host == "localhost") altNames += ",IP:127.0.0.1";
  }
  AddExtension(x, cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(x, cert_.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  AddExtension(x, cert_.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(x, cert_.get(), NID_subject_alt_name, altNames.c_str());
  AddExtension(x, cert_.get(), NID_subject_key_identifier, "hash");
  AddExtension(x, cert_.get(), NID_authority_key_identifier, "keyid:always");
  // Signed with the CA's key; the leaf's own private key is only handed to the caller.
  Check(X509_sign(x, key_.get(), EVP_sha256()) > 0, "X509_sign (leaf)");
  return KeyPair{CertToPem(x), KeyToPem(leafKey.get())};
}

std::filesystem::path TestCa::WriteCaFile(const std::filesystem::path& dir) const {
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "ca.pem";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << certPem_;
  // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in the
  // check below.
  out.close();
  if (!out) throw std::runtime_error("TestCa: cannot write " + file.string());
  return file;
}

}  // namespace wr::testing
