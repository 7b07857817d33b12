#include "platform/SecretBox.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace wr::platform {
namespace {

// First byte of a sealed value. Open refuses any other number, so a new layout needs a new
// version.
constexpr unsigned char kVersion = 1;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx NewCtx() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) throw std::runtime_error("EVP_CIPHER_CTX_new failed");
  return ctx;
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

SecretBox::SecretBox(const Key& key) : key_(key) {}

// OPENSSL_cleanse is used because a plain memset on dying memory may be optimised away. Each copy
// of a box wipes its own key.
SecretBox::~SecretBox() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::string SecretBox::Seal(std::string_view plain, std::string_view associated) const {
  // GCM ciphertext is as long as the plain text. Five bytes of text give 1 + 12 + 5 + 16 = 34,
  // with the nonce at offset 1, the ciphertext at 13 and the tag at 18.
  std::string sealed(1 + kNonceSize + plain.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  out[0] = kVersion;
  unsigned char* nonce = out + 1;
  unsigned char* cipher = nonce + kNonceSize;
  unsigned char* tag = cipher + plain.size();
  // GCM loses its protection if a nonce repeats under one key, so each call draws a new one.
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) { throw std::runtime_error("no random bytes for a nonce"); }
  CipherCtx ctx = NewCtx();
  int length = 0;
  // The order is fixed: choose the cipher, set the nonce length, then give key and nonce. An
  // update with a null output feeds the associated data, which must precede the text. The tag
  // exists only after the final call.
  const bool ok =
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), nonce) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(associated), static_cast<int>(associated.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), cipher, &length, Bytes(plain), static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), cipher + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
  if (!ok) throw std::runtime_error("AES-256-GCM encryption failed");
  return sealed;
}

std::optional<std::string> SecretBox::Open(std::string_view sealed, std::string_view associated) const {
  // The shortest valid value is 1 + 12 + 16 = 29 bytes, an empty text. The check also keeps the
  // subtraction for cipherSize from wrapping around.
  if (sealed.size() < 1 + kNonceSize + kTagSize || Bytes(sealed)[0] != kVersion) { return std::nullopt; }
  const unsigned char* nonce = Bytes(sealed) + 1;
  const unsigned char* cipher = nonce + kNonceSize;
  const std::size_t cipherSize = sealed.size() - 1 - kNonceSize - kTagSize;
  unsigned char tag[kTagSize];
  std::copy(cipher + cipherSize, cipher + cipherSize + kTagSize, tag);

  std::string plain(cipherSize, '\0');
  CipherCtx ctx = NewCtx();
  int length = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  // Mirrors the steps in Seal, except that the expected tag is set before the final call, which is
  // where it is compared.
  const bool ok =
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(associated), static_cast<int>(associated.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), out, &length, cipher, static_cast<int>(cipherSize)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), out + length, &length) == 1;
  if (!ok) {
    // The text was decrypted before the tag was checked, so on failure it is unverified and must
    // not reach the caller.
    OPENSSL_cleanse(plain.data(), plain.size());
    return std::nullopt;
  }
  return plain;
}

}  // namespace wr::platform
