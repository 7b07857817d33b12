/*
 * Checks the test certificate authority with OpenSSL itself. Certificates travel as PEM text from
 * TestCa through ReadCert into Verify, which builds a new trust store on each call, so no verdict
 * depends on an earlier one. The cases vary the issuer, the host name, the validity window and the
 * IP address. The last test checks that a temporary folder goes away with its contents.
 */
#include "support/TempDir.h"
#include "support/TestCa.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using wr::testing::TestCa;

std::unique_ptr<X509, decltype(&X509_free)> ReadCert(const std::string& pem) {
  // The BIO reads from the string's own memory, so pem must outlive the read. Text that does not
  // parse gives a null pointer, which the callers test for.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  return {PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free};
}

// Verifies `leafPem` against `caPem` as a TLS server certificate; returns the verify error code.
int Verify(const std::string& caPem, const std::string& leafPem, const char* host = nullptr) {
  auto ca = ReadCert(caPem);
  auto leaf = ReadCert(leafPem);
  EXPECT_TRUE(ca && leaf);
  // -1 equals neither X509_V_OK nor an error the tests expect, and returning here keeps null
  // pointers out of the calls below.
  if (!ca || !leaf) return -1;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  // The store takes its own reference, so ca still frees the one it holds.
  X509_STORE_add_cert(store.get(), ca.get());
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), nullptr);
  X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
  // Without a host the name is not checked, so a case can look at the issuer or the dates alone.
  if (host != nullptr) X509_VERIFY_PARAM_set1_host(X509_STORE_CTX_get0_param(ctx.get()), host, 0);
  return X509_verify_cert(ctx.get()) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(ctx.get());
}

TEST(TestCaTest, LeafVerifiesAgainstItsCaOnly) {
  const TestCa ca;
  const TestCa other("another CA");
  const auto leaf = ca.Issue();
  EXPECT_EQ(Verify(ca.CertPem(), leaf.certPem, "localhost"), X509_V_OK);
  EXPECT_NE(Verify(other.CertPem(), leaf.certPem), X509_V_OK);
  EXPECT_NE(leaf.keyPem.find("PRIVATE KEY"), std::string::npos);
}

TEST(TestCaTest, HostNamesAndValidity) {
  const TestCa ca;
  EXPECT_EQ(Verify(ca.CertPem(), ca.Issue("localhost").certPem, "localhost"), X509_V_OK);
  EXPECT_EQ(Verify(ca.CertPem(), ca.Issue("game.test").certPem, "game.test"), X509_V_OK);
  EXPECT_EQ(Verify(ca.CertPem(), ca.Issue("game.test").certPem, "other.test"), X509_V_ERR_HOSTNAME_MISMATCH);
  // Both offsets negative puts the whole validity window in the past; both positive, as in the
  // next case, puts it in the future.
  EXPECT_EQ(Verify(ca.CertPem(), ca.Issue("localhost", -7200, -3600).certPem), X509_V_ERR_CERT_HAS_EXPIRED);
  EXPECT_EQ(Verify(ca.CertPem(), ca.Issue("localhost", 3600, 7200).certPem), X509_V_ERR_CERT_NOT_YET_VALID);
}

TEST(TestCaTest, IpAddressLeafAndCaFile) {
  const TestCa ca;
  auto leaf = ReadCert(ca.Issue("127.0.0.1").certPem);
  ASSERT_TRUE(leaf);
  EXPECT_EQ(X509_check_ip_asc(leaf.get(), "127.0.0.1", 0), 1);
  auto local = ReadCert(ca.Issue("localhost").certPem);
  EXPECT_EQ(X509_check_ip_asc(local.get(), "127.0.0.1", 0), 1);

  const wr::testing::TempDir dir;
  const auto file = ca.WriteCaFile(dir.path());
  EXPECT_EQ(file, dir.path() / "ca.pem");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), ca.CertPem());
}

TEST(TempDirTest, RemovedWithContents) {
  // Declared outside the block, so the path can still be checked after the folder's destructor has
  // run.
  std::filesystem::path kept;
  {
    const wr::testing::TempDir dir;
    kept = dir.path();
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    std::filesystem::create_directories(kept / "a" / "b");
    std::ofstream(kept / "a" / "b" / "f.txt") << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
