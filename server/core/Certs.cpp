#include "core/Certs.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace wrs {

namespace {

struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

constexpr long kDay = 24 * 3600;

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string("tls setup: ") + what); }

Key NewKey() {
  Key k(EVP_EC_gen("P-256"));
  if (!k) Fail("key generation");
  return k;
}

// The "hash" and "keyid" values are computed from the certificates in ctx, so the subject's public
// key must be set before this runs, and the issuer must already carry its own key identifier.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) Fail("certificate extension");
  // X509_add_ext stores a copy, so ext still belongs to this function and is freed below.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long days, bool ca,
             const std::string& address = {}) {
  Cert c(X509_new());
  if (!c) Fail("certificate");
  X509_set_version(c.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) Fail("random serial");
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c.get()));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c.get()), days * kDay);
  X509_set_pubkey(c.get(), subjectKey);
  X509_NAME* name = X509_get_subject_name(c.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("wordrace development"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : c.get();
  X509_set_issuer_name(c.get(), X509_get_subject_name(signer));
  AddExt(c.get(), signer, NID_subject_key_identifier, "hash");
  if (ca) {
    AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExt(c.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExt(c.get(), signer, NID_authority_key_identifier, "keyid:always");
    AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExt(c.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExt(c.get(), signer, NID_ext_key_usage, "serverAuth");
    std::string names = "DNS:localhost,IP:127.0.0.1";
    if (!address.empty() && address != "127.0.0.1") names += ",IP:" + address;
    AddExt(c.get(), signer, NID_subject_alt_name, names.c_str());
  }
  if (X509_sign(c.get(), issuerKey, EVP_sha256()) <= 0) Fail("signing");
  return c;
}

std::string CertPem(X509* c) {
  Bio b(BIO_new(BIO_s_mem()));
  if (!b || PEM_write_bio_X509(b.get(), c) != 1) Fail("writing certificate");
  char* data = nullptr;
  // data points into the BIO's own buffer, so it is copied into the string before b is released.
  long n = BIO_get_mem_data(b.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

std::string KeyPem(EVP_PKEY* k) {
  Bio b(BIO_new(BIO_s_mem()));
  // The null cipher writes the key unencrypted; the file mode is what restricts access to it.
  if (!b || PEM_write_bio_PrivateKey(b.get(), k, nullptr, nullptr, 0, nullptr, nullptr) != 1) Fail("writing key");
  char* data = nullptr;
  long n = BIO_get_mem_data(b.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

// Writes through a temporary file and a rename, so a killed process never leaves half a file.
void WriteFile(const std::filesystem::path& path, const std::string& content, mode_t mode) {
  auto tmp = path;
  tmp += ".tmp";
  // The mode given to open is narrowed by the umask and ignored for a leftover temporary file,
  // hence the fchmod that follows.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) Fail("open for writing");
  ::fchmod(fd, mode);
  std::size_t done = 0;
  while (done < content.size()) {
    // write may accept only part of the data, so the loop continues from the bytes done so far.
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) {
      ::close(fd);
      Fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  std::filesystem::rename(tmp, path);
}

// A file that can't be opened gives an empty string, which the PEM readers then turn into null.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Cert LoadCert(const std::filesystem::path& path) {
  std::string pem = ReadFile(path);
  // The BIO reads pem's memory in place, so pem must outlive it.
  Bio b(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Cert(b ? PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr) : nullptr);
}

Key LoadKey(const std::filesystem::path& path) {
  std::string pem = ReadFile(path);
  Bio b(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Key(b ? PEM_read_bio_PrivateKey(b.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool StillGood(const TlsFiles& f, const std::string& address) {
  std::error_code ec;
  if (!std::filesystem::exists(f.caFile, ec) || !std::filesystem::exists(f.certFile, ec) ||
      !std::filesystem::exists(f.keyFile, ec))
    return false;
  Cert ca = LoadCert(f.caFile), cert = LoadCert(f.certFile);
  Key key = LoadKey(f.keyFile);
  if (!ca || !cert || !key) return false;
  EVP_PKEY* caKey = X509_get0_pubkey(ca.get());
  if (!caKey || X509_verify(cert.get(), caKey) != 1) return false;
  if (X509_check_private_key(cert.get(), key.get()) != 1) return false;
  if (X509_check_ip_asc(cert.get(), address.c_str(), 0) != 1) return false;
  time_t soon = time(nullptr) + 30 * kDay;
  return X509_cmp_time(X509_get0_notAfter(cert.get()), &soon) > 0 &&
         X509_cmp_time(X509_get0_notAfter(ca.get()), &soon) > 0;
}

}  // namespace

TlsFiles EnsureCertificates(const std::filesystem::path& dataDir, const std::string& address) {
  TlsFiles f{dataDir / "ca.pem", dataDir / "server.pem", dataDir / "server.key"};
  if (StillGood(f, address)) {
    std::filesystem::permissions(f.keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return f;
  }
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "wordrace development CA", nullptr, caKey.get(), 3650, true);
  Key key = NewKey();
  Cert cert = NewCert(key.get(), "localhost", ca.get(), caKey.get(), 397, false, address);
  WriteFile(f.keyFile, KeyPem(key.get()), 0600);
  WriteFile(f.certFile, CertPem(cert.get()), 0644);
  WriteFile(f.caFile, CertPem(ca.get()), 0644);
  return f;
}

}  // namespace wrs
