#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wr::platform {

// Authenticated encryption of small secrets with AES-256-GCM (OpenSSL EVP). A sealed value
// is version byte | 12-byte random nonce | ciphertext | 16-byte tag; the associated data
// (e.g. the preference key's name) must match when opening.
class SecretBox {
public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;
  using Key = std::array<unsigned char, kKeySize>;

  explicit SecretBox(const Key& key);
  ~SecretBox();
  SecretBox(const SecretBox&) = default;
  SecretBox& operator=(const SecretBox&) = default;

  // Encrypts with a fresh random nonce. Throws std::runtime_error when OpenSSL fails.
  std::string Seal(std::string_view plain, std::string_view associated) const;
  // Decrypts and authenticates; nullopt for anything tampered, truncated or sealed under
  // another key or associated data.
  std::optional<std::string> Open(std::string_view sealed, std::string_view associated) const;

private:
  Key key_;
};

}  // namespace wr::platform
