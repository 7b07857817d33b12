#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace wr::testing {

struct KeyPair {
  std::string certPem;
  std::string keyPem;
};

// A certificate authority made at test time (EC P-256), for TLS tests on loopback.
class TestCa {
public:
  explicit TestCa(std::string commonName = "wordrace test CA");

  const std::string& CertPem() const { return certPem_; }

  // A leaf certificate for `host` (subjectAltName DNS:host, plus IP:127.0.0.1 when host is
  // "localhost" or an IP address), valid from now + notBeforeOffset to now + notAfterOffset
  // seconds. An expired one: Issue("localhost", -7200, -3600).
  KeyPair Issue(const std::string& host = "localhost", long notBeforeOffset = -60, long notAfterOffset = 3600) const;

  // Writes the CA certificate to dir/ca.pem and returns that path.
  std::filesystem::path WriteCaFile(const std::filesystem::path& dir) const;

private:
  std::shared_ptr<EVP_PKEY> key_;
  std::shared_ptr<X509> cert_;
  std::string certPem_;
};

}  // namespace wr::testing
