#pragma once

#include "platform/PreferenceStore.h"

#include <map>
#include <string>
#include <variant>

namespace wr::platform {

// The preference store kept in memory, for tests.
class MemoryPreferenceStore : public PreferenceStore {
public:
  void SetInt(const std::string& key, std::int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  std::int32_t GetInt(const std::string& key) const override;
  float GetFloat(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;

  bool HasKey(const std::string& key) const override;
  void DeleteAll() override;

  bool Unreadable(const std::string& key) const override;
  void SetAsideUnreadable() override;
  // As a store whose key went: the value under `key` reads as absent and is unreadable
  // until it is set aside or written again.
  void MakeUnreadable(const std::string& key);
  // What SetAsideUnreadable (or a write over it) kept apart, by key.
  const std::map<std::string, std::string>& SetAsideValues() const { return aside_; }

private:
  std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
  std::map<std::string, std::string> unreadable_;  // key -> the value it hid
  std::map<std::string, std::string> aside_;
};

}  // namespace wr::platform
