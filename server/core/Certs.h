#pragma once
// The server's own TLS material: on first start a local CA and a certificate for
// "localhost", 127.0.0.1 and the address the server listens on, signed by it, kept in the
// data folder. The CA's private key
// is never written: a new server certificate comes with a new CA.

#include <filesystem>
#include <string>

namespace wrs {

struct TlsFiles {
  std::filesystem::path caFile;    // ca.pem: what a client trusts
  std::filesystem::path certFile;  // server.pem
  std::filesystem::path keyFile;   // server.key, mode 0600
};

// Makes ca.pem, server.pem and server.key when missing, unreadable, mismatched, expiring
// within 30 days or not valid for `address` (an IP address); otherwise keeps them.
// Throws on failure.
TlsFiles EnsureCertificates(const std::filesystem::path& dataDir, const std::string& address = "127.0.0.1");

}  // namespace wrs
