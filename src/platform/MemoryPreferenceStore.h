/*
 * Implements the preference interface over an ordered map whose values are tagged with their type.
 */
#pragma once

#include "platform/PreferenceStore.h"

#include <map>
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

private:
  // The variant holds one alternative at a time, so assigning a float over an int32 drops the
  // int32. This gives the interface's rule of one value of one type per key.
  std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
};

}  // namespace wr::platform
