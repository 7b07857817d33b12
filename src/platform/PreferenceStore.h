#pragma once

#include <cstdint>
#include <string>

namespace wr::platform {

// The persistent key-value store of the game's preferences. A key holds one value of one
// type; writing another type replaces it. Reading an absent key (or one of another type)
// gives the type's default. Keys are case-sensitive.
class PreferenceStore {
public:
  virtual ~PreferenceStore() = default;

  virtual void SetInt(const std::string& key, std::int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  virtual std::int32_t GetInt(const std::string& key) const = 0;    // 0 when absent
  virtual float GetFloat(const std::string& key) const = 0;         // 0.0f when absent
  virtual std::string GetString(const std::string& key) const = 0;  // "" when absent

  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteAll() = 0;

  // A value is stored under `key` but cannot be read: a secret whose key is missing,
  // damaged or another one. HasKey is false for it; nothing overwrites or deletes it.
  virtual bool Unreadable(const std::string& key) const = 0;
  // Keeps every unreadable value apart, where it stays, and makes the store able to keep
  // secrets again (a new key when none can be found).
  virtual void SetAsideUnreadable() = 0;
};

}  // namespace wr::platform
